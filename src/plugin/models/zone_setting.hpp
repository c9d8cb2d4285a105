#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>

#include "plugin/models/json_fields.hpp"
#include "plugin/models/list.hpp"
#include "plugin/models/response.hpp"
#include "plugin/models/time.hpp"
#include "sdk/skyvar/terminal/ui.hpp"

// Zone settings: a name and a value that is a text, a number or, for three
// settings, an object that is typed into a record of its own and printed as a
// small nested table.
namespace quarn::models {

/// A typed setting value that prints itself on a writer.
template <class T>
concept DomainSettingValueDisplayer = requires(const T& v, std::ostream& w) {
  v.Show(w);
};

/// The value of "minify".
struct MinifyValues {
  std::string Css;
  std::string Html;
  std::string Js;

  /// Rows CSS, HTML, JS under two empty headers (fixed English labels).
  void Show(std::ostream& w) const;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    return Record<MinifyValues>("MinifyValues", Field("css", &MinifyValues::Css, kOmitEmpty),
                                Field("html", &MinifyValues::Html, kOmitEmpty),
                                Field("js", &MinifyValues::Js, kOmitEmpty));
  }
};

struct STSValues {
  bool Enabled = false;
  bool Include = false;
  bool Preload = false;
  bool Nosniff = false;
  std::int64_t MaxAge = 0;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    return Record<STSValues>("STSValues", Field("enabled", &STSValues::Enabled),
                             Field("include_subdomains", &STSValues::Include),
                             Field("preload", &STSValues::Preload), Field("nosniff", &STSValues::Nosniff),
                             Field("max_age", &STSValues::MaxAge));
  }
};

/// The value of "security_header".
struct SecurityHeaderValue {
  STSValues SHV;

  /// A "strict_transport_security:" row, then its five members indented.
  void Show(std::ostream& w) const;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    return Record<SecurityHeaderValue>("SecurityHeaderValue",
                                       Field("strict_transport_security", &SecurityHeaderValue::SHV));
  }
};

/// The value of "mobile_redirect".
struct MobileRedirectValue {
  std::string Status;
  std::string MobileSubdomain;
  bool StripUri = false;

  /// Rows Status, Mobile Subdomain (N/A when empty), Strip Uri under three empty headers.
  void Show(std::ostream& w) const;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    return Record<MobileRedirectValue>("MobileRedirectValue", Field("status", &MobileRedirectValue::Status),
                                       Field("mobile_subdomain", &MobileRedirectValue::MobileSubdomain),
                                       Field("strip_uri", &MobileRedirectValue::StripUri));
  }
};

/// A setting's value: as decoded, or typed by DomainSettingsResponse::ResultConvert.
using DomainSettingValue = std::variant<utils::Value, MinifyValues, SecurityHeaderValue, MobileRedirectValue>;

/// Read as decoded; written as the JSON of whichever form it holds.
void ReadJSON(const utils::Value& j, DomainSettingValue& v, json_fields::Reader& rd);
utils::Value WriteJSON(const DomainSettingValue& v);

struct DomainSetting {
  DomainSettingValue Value;
  /// The setting's name.
  std::string ID;
  std::optional<Time> ModifiedOn;
  bool Editable = false;

  /// Writes the value as text: a number rounded half to even to a whole
  /// number, a whole number in decimal, a text unchanged, a typed value as its
  /// nested table. Throws std::runtime_error T("Unknow value type {{.Type}}")
  /// for anything else (null, a boolean, an untyped object or list).
  void ShowValue(std::ostream& w) const;

  /// Detail table: ID, Editable, Modified On (time or N/A), Value (the
  /// ShowValue text; empty when it cannot be written).
  void Show(sdk::terminal::UI& ui) const;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using D = DomainSetting;
    return Record<D>("DomainSetting", Field("value", &D::Value), Field("id", &D::ID),
                     Field("modified_on", &D::ModifiedOn), Field("editable", &D::Editable));
  }
};

/// Settings gathered one by one; an absent entry is written as null and shown as no row.
struct DomainSettings : List<std::optional<DomainSetting>> {
  using List::List;

  /// List table ID, Value, Editable, Modified On; one row per present entry.
  void Show(sdk::terminal::UI& ui) const;
};

using DomainSettingResponse = Envelope<DomainSetting>;

struct DomainSettingsResponse : Envelope<DomainSetting> {
  /// Types the result's value for `feature` (exact names): "minify",
  /// "security_header" and "mobile_redirect" become their records (members
  /// missing or of another kind left empty; a value that is not an object
  /// gives an empty record); the other known settings keep the value as
  /// decoded. Throws std::runtime_error T("Unknow domain feature
  /// {{.Feature}}") for any other name, the value unchanged.
  void ResultConvert(std::string_view feature);
};

}  // namespace quarn::models
