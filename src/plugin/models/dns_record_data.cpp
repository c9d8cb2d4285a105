/*
 * Implements the LOC, SRV and CAA data blocks. Each exposes its members as command-line options
 * bound to its own fields, maps JSON keys to translated display labels, and checks one field value
 * against fixed rules. Labels come from LabelOf over a per-call list of key and message-id pairs.
 * Verify dispatches on the field name to CheckRange, CheckOneOf or CheckMatch, which return
 * normally on success and throw errors::InvalidUsageError through FailUsage otherwise. Options
 * hands out raw pointers into the block, so the block must outlive the options it returned.
 */
#include "plugin/models/dns_record_data.hpp"

#include <fmt/format.h>

#include <regex>
#include <utility>

#include "plugin/errors/errors.hpp"
#include "plugin/i18n/i18n.hpp"

namespace quarn::models {
namespace {

using i18n::N;

struct Label {
  std::string_view member;
  const char* id;
};

// A linear scan that translates on a match. An unknown key returns "", which lets DataLabel fall
// back to the raw key.
std::string LabelOf(std::initializer_list<Label> labels, std::string_view member) {
  for (const auto& l : labels)
    if (l.member == member) return i18n::T(l.id);
  return "";
}

// Marked noreturn so the check helpers can end on this call without a return.
[[noreturn]] void FailUsage(std::string message) {
  throw errors::InvalidUsageError(std::move(message));
}

// Whole numbers are checked as unsigned values: a negative one is out of any range.
void CheckRange(const utils::Value& v, std::uint64_t max, const std::string& message) {
  // Bounds are inclusive: 0 and max pass, so 90 passes for LatDegrees and 91 fails. A fraction
  // such as 45.5 or a text such as "45" is not whole and fails.
  bool whole = v.is_number_integer() || v.is_number_unsigned();
  if (!whole || v.get<std::uint64_t>() > max) FailUsage(message);
}

void CheckOneOf(const utils::Value& v, std::initializer_list<std::string_view> allowed,
                const std::string& message) {
  // The match is exact and case-sensitive. A non-string value, or "n" for LatDirection, falls
  // through to FailUsage.
  if (v.is_string())
    for (auto a : allowed)
      if (v.get_ref<const std::string&>() == a) return;
  FailUsage(message);
}

void CheckMatch(const utils::Value& v, const std::regex& re, const std::string& message) {
  // Uses regex_search, so the ^ and $ anchors inside each pattern force a whole-text match. A
  // non-string value fails before any matching.
  if (!v.is_string() || !std::regex_search(v.get_ref<const std::string&>(), re)) FailUsage(message);
}

// Lets one Verify branch cover several field names that share a rule.
bool OneOf(std::string_view field, std::initializer_list<std::string_view> names) {
  for (auto n : names)
    if (field == n) return true;
  return false;
}

// Upper-cases ASCII letters only; every other byte passes unchanged.
std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

}  // namespace

// Each Target points at this object's member, so writing through an option edits the block. The
// usage texts stay untranslated.
std::vector<DataOption> LocData::Options() {
  return {
      {"lat_degrees", "Degrees of latitude.", &LatDegrees},
      {"lat_minutes", "Minutes of latitude", &LatMinutes},
      {"lat_seconds", "Seconds of latitude.", &LatSeconds},
      {"lat_direction", "Latitude direction", &LatDirection},
      {"long_degrees", "Degrees of longitude.", &LongDegrees},
      {"long_minutes", "Minutes of longitude.", &LongMinutes},
      {"long_seconds", "Seconds of longitude.", &LongSeconds},
      {"long_direction", "Longitude direction.", &LongDirection},
      {"altitude", "Altitude of location in meters.", &Altitude},
      {"size", "Size of location in meters.", &Size},
      {"precision_horz", "Horizontal precision of location.", &PrecisionHorz},
      {"precision_vert", "Vertical precision of location.", &PrecisionVert},
  };
}

std::string LocData::ToI18n(std::string_view member) const {
  return LabelOf({{"lat_degrees", N("Lat_degrees")},
                  {"lat_minutes", N("Lat_minutes")},
                  {"lat_seconds", N("Lat_seconds")},
                  {"lat_direction", N("Lat_direction")},
                  {"long_degrees", N("Long_degrees")},
                  {"long_minutes", N("Long_minutes")},
                  {"long_seconds", N("Long_seconds")},
                  {"long_direction", N("Long_direction")},
                  {"altitude", N("Altitude")},
                  {"size", N("Size")},
                  {"precision_horz", N("Precision_horz")},
                  {"precision_vert", N("Precision_vert")}},
                 member);
}

// Verify compares directions case-sensitively, so lower-case input such as "n" passes only after
// this call.
void LocData::ToUpper() {
  LatDirection = Upper(LatDirection);
  LongDirection = Upper(LongDirection);
}

// Fields are matched by member name ("LatDegrees"), not by the JSON keys that Options and ToI18n
// use. An unmatched name passes without a check.
void LocData::Verify(std::string_view field, const utils::Value& v) const {
  if (field == "LatDegrees") {
    CheckRange(v, 90, "LatDegrees must between 0 and 90.");
  } else if (field == "LongDegrees") {
    CheckRange(v, 180, "LongDegrees must between 0 and 180.");
  } else if (OneOf(field, {"LatMinutes", "LatSeconds", "LongMinutes", "LongSeconds"})) {
    // The field name is quoted into the message, as in "'LatMinutes' must between 0 and 59.".
    CheckRange(v, 59, fmt::format("'{}' must between 0 and 59.", field));
  } else if (field == "LatDirection") {
    CheckOneOf(v, {"N", "S"}, "LatDirection must be N or S.");
  } else if (field == "LongDirection") {
    CheckOneOf(v, {"E", "W"}, "LongDirection must be E or W.");
  } else if (field == "Altitude") {
    // Altitude alone takes fractions and negatives, so it is read as a double with both bounds
    // inclusive. A text value fails is_number.
    if (!v.is_number() || v.get<double>() < -100000 || v.get<double>() > 42849672.95)
      FailUsage("Altitude must between -100000 and 42849672.95.");
  } else if (OneOf(field, {"Size", "PrecisionHorz", "PrecisionVert"})) {
    CheckRange(v, 90000000, fmt::format("'{}' must between 0 and 90000000.", field));
  }
}

std::vector<DataOption> SrvData::Options() {
  return {
      {"service", "A service type, prefixed with an underscore.", &Service},
      {"proto", "A valid protocol.", &Proto},
      {"priority", "Priority.", &Priority},
      {"weight", "The record weight.", &Weight},
      {"port", "The port of the service.", &Port},
      {"target", "A valid hostname.", &Target},
  };
}

std::string SrvData::ToI18n(std::string_view member) const {
  return LabelOf({{"service", N("Service")},
                  {"proto", N("Proto")},
                  {"name", N("Name")},
                  {"priority", N("Priority")},
                  {"weight", N("Weight")},
                  {"port", N("Port")},
                  {"target", N("Target")}},
                 member);
}

void SrvData::Verify(std::string_view field, const utils::Value& v) const {
  // Compiled once on the first call. The hostname pattern needs at least one dot-ended label
  // before a final label of 2 to 20 characters, so "localhost" fails. The service pattern allows
  // lower-case letters, digits and hyphens only, with an optional leading underscore, so "_FTP"
  // fails.
  static const std::regex kHostname(R"(^([a-zA-Z0-9_\-]+\.)+[\-a-zA-Z0-9]{2,20}(\.)?$)");
  static const std::regex kService(R"(^_?([-a-z0-9]+\.)*([-a-z0-9]+)$)");
  if (OneOf(field, {"Port", "Weight", "Priority"})) {
    CheckRange(v, 65535, fmt::format("'{}' must between 0 and 65535.", field));
  } else if (field == "Proto") {
    // Lower-case only: "_TCP" fails.
    CheckOneOf(v, {"_udp", "_tcp", "_tls"}, "Valid values for proto are: _udp, _tcp, _tls.");
  } else if (field == "Target") {
    CheckMatch(v, kHostname, fmt::format("'{}' must be a valid hostname.", field));
  } else if (field == "Service") {
    CheckMatch(v, kService, "Service type prefixed with an underscore.");
  }
}

std::vector<DataOption> CaaData::Options() {
  // Only tag and value become options; flags gets none.
  return {{"tag", "Tag.", &Tag}, {"value", "Value.", &Value}};
}

std::string CaaData::ToI18n(std::string_view member) const {
  // flags has a label though no option, so a flags member sent by the service still shows as
  // Flags.
  return LabelOf({{"tag", N("Tag")}, {"flags", N("Flags")}, {"value", N("Value")}}, member);
}

void CaaData::Verify(std::string_view field, const utils::Value& v) const {
  // Only the tag is checked; value and flags accept anything.
  if (field == "Tag")
    CheckOneOf(v, {"issue", "issuewild", "iodef"}, "Tag must be one of: issue, issuewild, iodef");
}

}  // namespace quarn::models
