/*
 * Handles zone settings whose value comes back as arbitrary JSON. DomainSettingValue is a variant,
 * and ReadJSON always stores the raw utils::Value. ResultConvert must then run with the feature
 * name: it re-decodes minify, security_header and mobile_redirect into typed values, leaves the
 * plain features raw, and throws for any other name. ShowValue prints a raw number or string
 * directly and gives typed values their own nested table. ValueCell turns that output into a cell
 * of the outer table.
 */
#include "plugin/models/zone_setting.hpp"

#include <array>
#include <sstream>
#include <stdexcept>

#include "plugin/constant/names.hpp"
#include "plugin/constant/tables.hpp"
#include "plugin/i18n/i18n.hpp"
#include "plugin/models/display.hpp"
#include "plugin/utils/utils.hpp"
#include "sdk/skyvar/terminal/table.hpp"
#include "support/json_writer.hpp"

namespace quarn::models {
namespace {

// The settings whose value is shown as decoded.
constexpr std::array<std::string_view, 26> kPlainFeatures = {
    "waf",
    "ipv6",
    "http2",
    "max_upload",
    "websockets",
    "pseudo_ipv4",
    "sha1_support",
    "browser_check",
    "challenge_ttl",
    "ip_geolocation",
    "min_tls_version",
    "tls_client_auth",
    "always_use_https",
    "cname_flattening",
    "prefetch_preload",
    "hotlink_protection",
    "response_buffering",
    "opportunistic_onion",
    "server_side_exclude",
    "true_client_ip_header",
    "image_load_optimization",
    "image_size_optimization",
    "automatic_https_rewrites",
    "opportunistic_encryption",
    "script_load_optimization",
    "origin_error_page_pass_thru",
};

// Converts the held alternative by writing it back to JSON and reading that JSON into a
// default-constructed T with FromJSONLenient.
template <class T>
T Typed(const DomainSettingValue& value) {
  T out;
  FromJSONLenient(WriteJSON(value), out);
  return out;
}

// A runtime_error from ShowValue, thrown for a raw value that is neither number nor string, turns
// into an empty cell instead of aborting the whole table.
std::string ValueCell(const DomainSetting& setting) {
  std::ostringstream buf;
  try {
    setting.ShowValue(buf);
  } catch (const std::runtime_error&) {
    return "";
  }
  std::string text = buf.str();
  // A nested table ends with a line break that would add an empty line to the outer table.
  if (text.ends_with('\n')) text.pop_back();
  return text;
}

}  // namespace

void MinifyValues::Show(std::ostream& w) const {
  // Nested table with blank headers, printed into the stream that ValueCell captures.
  auto table = sdk::terminal::NewTable(w, {"", ""});
  table->Add("CSS", Css);
  table->Add("HTML", Html);
  table->Add("JS", Js);
  table->Print();
}

void SecurityHeaderValue::Show(std::ostream& w) const {
  const auto& s = constant::SPACE4;
  auto table = sdk::terminal::NewTable(w, {"", ""});
  table->Add("strict_transport_security:", "");
  table->Add(s + "Enabled", utils::BToS(SHV.Enabled));
  table->Add(s + "IncludeSubdomains", utils::BToS(SHV.Include));
  table->Add(s + "Preload", utils::BToS(SHV.Preload));
  table->Add(s + "Nosniff", utils::BToS(SHV.Nosniff));
  table->Add(s + "MaxAge", std::to_string(SHV.MaxAge));
  table->Print();
}

void MobileRedirectValue::Show(std::ostream& w) const {
  auto table = sdk::terminal::NewTable(w, {"", "", ""});
  table->Add("Status", Status);
  // An empty subdomain shows as the translated N/A.
  table->Add("Mobile Subdomain", MobileSubdomain.empty() ? constant::Translated().NA : MobileSubdomain);
  table->Add("Strip Uri", utils::BToS(StripUri));
  table->Print();
}

// The reader is not used; every input, whatever its kind, becomes the raw alternative until
// ResultConvert runs.
void ReadJSON(const utils::Value& j, DomainSettingValue& v, json_fields::Reader&) {
  v.emplace<utils::Value>(j);
}

// Writes whichever alternative is held, so a converted typed value serializes through its own JSON
// fields.
utils::Value WriteJSON(const DomainSettingValue& v) {
  return std::visit([](const auto& x) { return ToJSON(x); }, v);
}

void DomainSetting::ShowValue(std::ostream& w) const {
  // Booleans, objects, arrays and null fail this check and throw. An unconverted minify object
  // therefore shows as an empty cell.
  if (const auto* v = std::get_if<utils::Value>(&Value)) {
    if (!v->is_number() && !v->is_string())
      throw std::runtime_error(
          i18n::T("Unknow value type {{.Type}}", {{"Type", support::json::Compact(*v)}}));
    w << utils::ToString(*v);
    return;
  }
  // The raw case has returned above. Typed alternatives that meet DomainSettingValueDisplayer
  // print their nested table, and any other alternative prints nothing.
  std::visit(
      [&](const auto& typed) {
        if constexpr (DomainSettingValueDisplayer<std::decay_t<decltype(typed)>>) typed.Show(w);
      },
      Value);
}

void DomainSetting::Show(sdk::terminal::UI& ui) const {
  const auto& c = constant::Translated();
  auto table = display::DetailTable(ui);
  table->Add(c.ID, ID);
  table->Add(c.EDITABLE, utils::BToS(Editable));
  table->Add(c.MODIFIED_ON, display::TimeOrNA(ModifiedOn));
  table->Add(c.VALUE, ValueCell(*this));
  table->Print();
}

void DomainSettings::Show(sdk::terminal::UI& ui) const {
  const auto& c = constant::Translated();
  auto table = ui.Table({c.ID, c.VALUE, c.EDITABLE, c.MODIFIED_ON});
  for (const auto& s : *this)
    if (s) table->Add(s->ID, ValueCell(*s), utils::BToS(s->Editable), display::TimeOrNA(s->ModifiedOn));
  table->Print();
}

// Must run on the decoded response before Show for the structured features; otherwise their raw
// objects throw in ShowValue and display blank.
void DomainSettingsResponse::ResultConvert(std::string_view feature) {
  if (feature == "minify") {
    Result.Value.emplace<MinifyValues>(Typed<MinifyValues>(Result.Value));
  } else if (feature == "security_header") {
    Result.Value.emplace<SecurityHeaderValue>(Typed<SecurityHeaderValue>(Result.Value));
  } else if (feature == "mobile_redirect") {
    Result.Value.emplace<MobileRedirectValue>(Typed<MobileRedirectValue>(Result.Value));
  } else if (std::find(kPlainFeatures.begin(), kPlainFeatures.end(), feature) == kPlainFeatures.end()) {
    throw std::runtime_error(i18n::T("Unknow domain feature {{.Feature}}", {{"Feature", feature}}));
  }
}

}  // namespace quarn::models
