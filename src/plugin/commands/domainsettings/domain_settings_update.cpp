/*
 * Turns the text of --value into the JSON body that domain-settings-update sends, and runs that
 * command. The three key=value features go through RecordValue, which splits the text with
 * KeyValues, reads truth values with Truth and reads max_age with Whole. Every other feature goes
 * through ScalarValue, which makes max_upload and challenge_ttl 32-bit numbers and passes all else
 * through as text. Run checks the feature and that a value was given, builds the record before
 * printing, and wraps the result as {"value": ...}.
 */
#include <charconv>
#include <cstdint>
#include <map>
#include <stdexcept>

#include "plugin/commands/domainsettings/domainsettings.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/errors/errors.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"
#include "support/json_writer.hpp"

namespace quarn::domainsettings {
namespace {

using i18n::T;

// "key=value,key=value" with every key one of `keys`; a later piece wins.
// Anything else would be dropped silently and the setting sent without it,
// so it is refused.
std::map<std::string, std::string> KeyValues(const std::string& feature, const std::string& text,
                                             const std::vector<std::string>& keys) {
  std::map<std::string, std::string> values;
  std::size_t start = 0;
  while (true) {
    // Each pass takes the text up to the next comma, or to the end on the last pass; an empty
    // piece, as from "a=1,,b=2" or a trailing comma, has no '=' and is refused below.
    std::size_t comma = text.find(',', start);
    std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    std::size_t eq = piece.find('=');
    // Each piece needs exactly one '=': "css=on=off" is refused whole rather than split at its
    // first '='.
    if (eq == std::string::npos || piece.find('=', eq + 1) != std::string::npos)
      throw errors::InvalidValue(piece, feature, T("Give the value as key=value pairs separated by commas."));
    std::string key = piece.substr(0, eq);
    // Keys match exactly, case and blanks included, so "CSS" and "css " are unknown keys.
    if (std::find(keys.begin(), keys.end(), key) == keys.end())
      throw errors::InvalidString(key, feature, keys);
    // Only the part before '=' is checked; the value may be empty, so "html=" maps html to "".
    values[key] = piece.substr(eq + 1);
    if (comma == std::string::npos) return values;
    start = comma + 1;
  }
}

// The spellings of true and false the service's own tools accept; any other
// text is refused rather than read as false.
bool Truth(const std::map<std::string, std::string>& values, const std::string& key) {
  auto it = values.find(key);
  // A missing key reads as false, but a key given with an empty value, such as "strip_uri=", falls
  // through to the throw.
  if (it == values.end()) return false;
  const std::string& t = it->second;
  if (t == "1" || t == "t" || t == "T" || t == "TRUE" || t == "true" || t == "True") return true;
  if (t == "0" || t == "f" || t == "F" || t == "FALSE" || t == "false" || t == "False") return false;
  throw errors::InvalidString(t, key, {"true", "false"});
}

// A decimal whole number with an optional sign that fits T; nullopt otherwise.
template <class T>
std::optional<T> Whole(const std::string& text, bool& outOfRange) {
  // Cleared first so the flag only reports this call's result.
  outOfRange = false;
  // One sign at most; from_chars reads a "-" itself but no "+".
  std::string_view number = text;
  std::string_view digits = number;
  // For "+42" both views become "42". For "-42", number keeps "-42" for from_chars while digits
  // holds "42" for the check. A second sign, as in "+-1", stays in digits and fails the check.
  if (number.starts_with('+')) {
    number.remove_prefix(1);
    digits = number;
  } else if (number.starts_with('-')) {
    digits.remove_prefix(1);
  }
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  T value{};
  auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  // The digits are checked above, so the only failure left is a value outside T, e.g. "3000000000"
  // for a 32-bit int; the flag lets callers tell that apart from bad syntax.
  if (ec == std::errc::result_out_of_range) {
    outOfRange = true;
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<utils::Value> RecordValue(const std::string& feature, const std::string& text) {
  if (feature == "minify") {
    auto values = KeyValues(feature, text, {"css", "html", "js"});
    utils::Value value = utils::Value::object();
    // Keys are written in this fixed order and a key with an empty value is left out, so
    // "js=on,css=off,html=" gives {"css":"off","js":"on"}.
    for (const char* key : {"css", "html", "js"})
      if (auto it = values.find(key); it != values.end() && !it->second.empty()) value[key] = it->second;
    return value;
  }
  if (feature == "mobile_redirect") {
    auto values = KeyValues(feature, text, {"status", "mobile_subdomain", "strip_uri"});
    // operator[] yields "" for a missing status or mobile_subdomain, so both keys are always
    // present; strip_uri is always a bool.
    return utils::Value{{"status", values["status"]},
                        {"mobile_subdomain", values["mobile_subdomain"]},
                        {"strip_uri", Truth(values, "strip_uri")}};
  }
  if (feature == "security_header") {
    auto values =
        KeyValues(feature, text, {"enabled", "include_subdomains", "preload", "nosniff", "max_age"});
    std::int64_t maxAge = 0;
    if (auto it = values.find("max_age"); it != values.end()) {
      bool outOfRange = false;
      // Out-of-range and bad syntax get the same message here; max_age is a signed 64-bit number,
      // so "-5" passes.
      auto n = Whole<std::int64_t>(it->second, outOfRange);
      if (!n) throw errors::InvalidValue(it->second, "max_age", T("Give a whole number of seconds."));
      maxAge = *n;
    }
    return utils::Value{{"strict_transport_security",
                         {{"enabled", Truth(values, "enabled")},
                          {"include_subdomains", Truth(values, "include_subdomains")},
                          {"preload", Truth(values, "preload")},
                          {"nosniff", Truth(values, "nosniff")},
                          {"max_age", maxAge}}}};
  }
  // nullopt tells the caller to use ScalarValue instead.
  return std::nullopt;
}

utils::Value ScalarValue(const std::string& feature, const std::string& text) {
  if (feature != "max_upload" && feature != "challenge_ttl") return text;
  bool outOfRange = false;
  // Accepts -2147483648 to 2147483647; anything else throws with the text and whether it was out
  // of range or badly written.
  auto n = Whole<std::int32_t>(text, outOfRange);
  if (!n)
    throw std::runtime_error(fmt::format("converting \"{}\" to a 32-bit whole number: {}", text,
                                         outOfRange ? "value out of range" : "invalid syntax"));
  return *n;
}

std::string_view domainSettingsUpdate::CommandName() const {
  return "domain-settings-update";
}

command::CommandMetadata domainSettingsUpdate::GetMetadata() {
  return command::CommandMetadata{
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = std::string(CommandName()),
      .ArgsUsage = constant::Translated().ARGS_USAGE_DOMAIN,
      .Description = T("Update a feature for the domain."),
      .Usage =
          std::vector<std::string>{constant::ARGS_DOMAIN, "(-f, --feature FEATURE)", constant::USAGE_VALUE,
                                   constant::USAGE_INSTANCE, constant::USAGE_OUTPUT},
      .Flags =
          {
              cli::StringFlag{.Name = "f, feature",
                              .Usage = GetSortedFeatureUsage(T("The Domain feature to get"),
                                                             Features().SUPPORTED_DOAMIN_FEATURES),
                              .Destination = &feature},
              generateOptionValue(),
              FlagInstance(),
              FlagOutput(),
          },
  };
}

void domainSettingsUpdate::Run(cli::Context& c) {
  ParseOptionsInstanceAndOutput();
  std::string domainID = GetDomainID(c);
  if (feature.empty()) throw errors::InputMissing("-f FEATURE");
  if (!Features().SUPPORTED_DOAMIN_FEATURES.contains(feature))
    throw errors::InvalidParameter(T("Unknown domain-settings-update feature."));
  // An empty value is refused before RecordValue, so KeyValues never sees an empty text from here.
  if (value.empty()) throw errors::InputMissing("-v VALUE");
  // A key=value value that cannot be read is a usage error, before anything is printed.
  std::optional<utils::Value> record = RecordValue(feature, value);
  Say(T("Updating '{{.Feature}}' for domain '{{.DomainID}}' to '{{.Value}}'...",
        {{"Feature", feature}, {"DomainID", sdk::terminal::EntityNameColor(domainID)}, {"Value", value}}));
  // ScalarValue is only evaluated when record is empty, and its runtime_error comes after the line
  // above has been printed, unlike the RecordValue errors.
  utils::Value body{{"value", record ? *record : ScalarValue(feature, value)}};
  models::DomainSettingsResponse answer;
  Client->DomainSettingsUpdate(GetCrn(), domainID, feature, support::json::Compact(body), answer);
  Ok();
  Show(answer.Result);
}

}  // namespace quarn::domainsettings
