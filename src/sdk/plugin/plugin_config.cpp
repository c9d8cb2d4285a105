/*
 * Reads and writes a plug-in's JSON settings and converts stored values to the types callers ask
 * for. pd holds the key map: it merges parsed file text into the map with every number turned into
 * a double, and writes the map back out indented. pluginConfig owns one pd and a DiskPersistor,
 * loads the file on the first operation and saves the whole map after each Set or Erase under an
 * exclusive lock. Typed getters read a copy through Get and hand it to a converter. They return
 * the default for a missing or null key, the converted value, or throw
 * PluginConfigInvalidTypeError naming the value's kind.
 */
#include "sdk/plugin/plugin_config.hpp"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>

#include "sdk/abort.hpp"
#include "sdk/i18n/i18n.hpp"
#include "sdk/skyvar/configuration/core_config/record_json.hpp"
#include "support/ascii.hpp"
#include "support/json_writer.hpp"

namespace sdk::plugin {
namespace {

using nlohmann::json;

// The names the host's tools give these kinds in their messages.
const char* KindName(const json& v) {
  switch (v.type()) {
    case json::value_t::string:
      return "string";
    case json::value_t::boolean:
      return "bool";
    case json::value_t::array:
      return "[]interface {}";
    case json::value_t::object:
      return "map[string]interface {}";
    case json::value_t::null:
      return "<nil>";
    default:
      // Stored numbers are always doubles after Normalize, so every number, whatever its JSON
      // number kind, is reported as "float64".
      return "float64";
  }
}

// Numbers as the 64-bit floating-point values they are saved as.
json Normalize(json v) {
  // An integer such as 7 becomes 7.0, so a value read from the file and one passed to Set compare
  // and convert the same way.
  if (v.is_number()) return v.get<double>();
  if (v.is_structured())
    for (auto& e : v) e = Normalize(std::move(e));
  return v;
}

// Without a precision, fixed to_chars gives the shortest text that reads back to the same double,
// with no exponent: 1e21 becomes "1000000000000000000000" and 2.5 becomes "2.5". The buffer holds
// the longest such forms, about 310 characters for the largest double and about 326 for the
// smallest subnormal.
std::string ShortestFixed(double d) {
  char buf[512];
  auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
  return std::string(buf, res.ptr);
}

using support::Lower;

std::optional<std::int64_t> ParseInt(std::string_view s) {
  bool negative = false;
  // The sign is taken off first so that the base prefix can be checked on the digits that follow
  // it.
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  // "0x1F" is read in base 16 as 31. A bare "0x" leaves nothing and is rejected at the empty check
  // below.
  if (s.size() > 1 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  } else if (s.size() > 1 && s[0] == '0') {
    base = 8;
    s.remove_prefix(1);
  }
  std::uint64_t magnitude = 0;
  if (s.empty()) return std::nullopt;
  // Unsigned from_chars takes no sign, so a second sign, as in "+-5", fails here.
  auto res = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
  if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return std::nullopt;
  constexpr std::uint64_t kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (negative) {
    // The magnitude is read unsigned so that "-9223372036854775808" fits: 2^63 is one more than
    // kMax and maps to the minimum directly, because negating it as an int64 would overflow.
    if (magnitude > kMax + 1) return std::nullopt;
    return magnitude == kMax + 1 ? std::numeric_limits<std::int64_t>::min()
                                 : -static_cast<std::int64_t>(magnitude);
  }
  // "9223372036854775808" without a minus sign is 2^63, one past the maximum, and is rejected.
  if (magnitude > kMax) return std::nullopt;
  return static_cast<std::int64_t>(magnitude);
}

std::optional<double> ParseFloat(std::string_view s) {
  std::string lower = Lower(s);
  std::string_view rest = lower;
  double sign = 1;
  if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
    sign = rest[0] == '-' ? -1 : 1;
    rest.remove_prefix(1);
  }
  // The match runs on lowercased text, so "-Inf" and "+INFINITY" are accepted.
  if (rest == "inf" || rest == "infinity") return sign * std::numeric_limits<double>::infinity();
  // This compares the whole text, sign included, so only an unsigned "nan" in any case is accepted
  // and "-nan" is rejected.
  if (lower == "nan") return std::numeric_limits<double>::quiet_NaN();
  // Only a plain decimal form from here: from_chars alone would also take
  // "nan(...)" and similar.
  if (rest.empty() || !(std::isdigit(static_cast<unsigned char>(rest[0])) || rest[0] == '.'))
    return std::nullopt;
  double value = 0;
  // The general format takes exponents, so "1e3" is 1000. An out-of-range "1e999" sets ec and is
  // rejected. "0x10" stops after the "0", so the end check fails.
  auto res = std::from_chars(rest.data(), rest.data() + rest.size(), value, std::chars_format::general);
  if (res.ec != std::errc() || res.ptr != rest.data() + rest.size()) return std::nullopt;
  // The sign is applied afterwards, so "-0" gives negative zero.
  return sign * value;
}

std::optional<std::string> ToText(const json& v) {
  switch (v.type()) {
    case json::value_t::string:
      return v.get<std::string>();
    case json::value_t::boolean:
      return v.get<bool>() ? "true" : "false";
    case json::value_t::null:
      // Null reads as empty text, which lets list and map getters accept null members, as in ["a",
      // null] giving "a" and "".
      return "";
    case json::value_t::array:
    case json::value_t::object:
      // Arrays and objects have no text form, so the typed getter reports the value's kind
      // instead.
      return std::nullopt;
    default:
      return ShortestFixed(v.get<double>());
  }
}

std::optional<bool> ToBool(const json& v) {
  if (v.is_boolean()) return v.get<bool>();
  if (!v.is_string()) return std::nullopt;
  const auto& s = v.get_ref<const std::string&>();
  // Only these exact spellings count; "yes", "TrUe" and numbers such as 1 are rejected.
  for (const char* t : {"1", "t", "T", "TRUE", "true", "True"})
    if (s == t) return true;
  for (const char* f : {"0", "f", "F", "FALSE", "false", "False"})
    if (s == f) return false;
  return std::nullopt;
}

std::optional<std::int64_t> ToInt(const json& v) {
  if (v.is_number()) {
    // Truncation goes toward zero: 3.9 becomes 3 and -2.9 becomes -2.
    double d = std::trunc(v.get<double>());
    // A number outside the 64-bit range has no whole-number form.
    if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) return std::nullopt;
    return static_cast<std::int64_t>(d);
  }
  // Text is parsed as a whole number only, so "3.9" is rejected even though the number 3.9 would
  // be accepted.
  if (v.is_string()) return ParseInt(v.get_ref<const std::string&>());
  return std::nullopt;
}

std::optional<double> ToFloat(const json& v) {
  if (v.is_number()) return v.get<double>();
  if (v.is_string()) return ParseFloat(v.get_ref<const std::string&>());
  return std::nullopt;
}

template <class T>
std::optional<std::vector<T>> ToList(const json& v, std::optional<T> (*element)(const json&)) {
  // An empty array gives an empty vector, not an absent result.
  if (!v.is_array()) return std::nullopt;
  std::vector<T> out;
  for (const auto& e : v) {
    auto converted = element(e);
    // A single element that does not convert fails the whole list, so [1, null] is no int list,
    // because ToInt rejects null.
    if (!converted) return std::nullopt;
    out.push_back(std::move(*converted));
  }
  return out;
}

}  // namespace

// The base class is built before the members, so KindName reads value before it is moved into
// Value.
PluginConfigInvalidTypeError::PluginConfigInvalidTypeError(std::string key, std::string expectedType,
                                                           json value)
    : std::runtime_error(
          fmt::format("plugin config: invalid type of value for key '{}', expected type {}, but got {}", key,
                      expectedType, KindName(value))),
      Key(std::move(key)),
      ExpectedType(std::move(expectedType)),
      Value(std::move(value)) {}

std::string pd::Marshal() const {
  return support::json::Indent(values, 2);
}

void pd::Unmarshal(std::string_view bytes) {
  json doc = core_config::ParseConfigText(bytes, "plug-in configuration");
  // Per the header, blank text parses to null, and then the current keys are kept unchanged.
  if (doc.is_null()) return;
  core_config::ExpectObject(doc, {"plug-in configuration", ""});
  // This merges into the existing map: keys in the file replace or add entries, and all others
  // stay.
  for (auto& [key, value] : doc.items()) values[key] = Normalize(std::move(value));
}

void pluginConfig::init() const {
  std::string failure;
  // The lambda catches every exception, so call_once always completes and marks the flag. Only the
  // caller that ran Load sees the failure; concurrent and later callers find failure empty and go
  // on with whatever data_ holds.
  std::call_once(initOnce_, [&] {
    try {
      persistor_.Load(data_);
    } catch (const std::exception& e) {
      failure = e.what();
      // Saves are atomic renames: never replace a file we could not read.
      loadFailed_ = persistor_.Exists();
      // An empty failure means success to the check below, so an exception with no text still
      // needs a message to abort.
      if (failure.empty()) failure = "plug-in configuration could not be loaded";
    }
  });
  // The Abort is thrown outside call_once; throwing inside would leave the flag unset and load
  // again on the next call.
  if (!failure.empty()) throw Abort(failure);
}

void pluginConfig::save() const {
  try {
    // This is thrown inside the try so that it gets the same translated prefix as a persistor
    // error.
    if (loadFailed_) throw std::runtime_error("its file could not be loaded and is left as it is");
    persistor_.Save(data_);
  } catch (const std::exception& e) {
    throw std::runtime_error(i18n::T("Unable to save plugin config: ") + e.what());
  }
}

std::optional<json> pluginConfig::Get(const std::string& key) const {
  // A shared lock lets reads run together while excluding Set and Erase; init takes its own
  // once-only path for the load.
  std::shared_lock lock(lock_);
  init();
  auto it = data_.values.find(key);
  if (it == data_.values.end() || it->is_null()) return std::nullopt;
  // A copy is returned, so the caller keeps a stable value after the lock is released.
  return *it;
}

bool pluginConfig::Exists(const std::string& key) const {
  return Get(key).has_value();
}

json pluginConfig::GetWithDefault(const std::string& key, const json& defaultVal) const {
  return Get(key).value_or(defaultVal);
}

void pluginConfig::Set(const std::string& key, const json& value) {
  std::unique_lock lock(lock_);
  init();
  // The map changes before the save, so if the save throws, the new value stays in memory and
  // later reads return it.
  data_.values[key] = Normalize(value);
  // Saving while still holding the exclusive lock writes each file from one consistent map, and
  // saves never interleave.
  save();
}

void pluginConfig::Erase(const std::string& key) {
  std::unique_lock lock(lock_);
  init();
  // Erasing a missing key changes nothing, but the file is still saved.
  data_.values.erase(key);
  save();
}

namespace {

// Every typed getter: the default when absent, the converted value, or the
// default's place taken by an error naming the key and the expected type.
template <class T, class Convert>
T Typed(const PluginConfig& config, const std::string& key, T defaultVal, const char* expected,
        Convert convert) {
  // The lock is held only inside Get; the conversion runs on the returned copy.
  auto value = config.Get(key);
  if (!value) return defaultVal;
  if (auto converted = convert(*value)) return std::move(*converted);
  // The error carries the stored value as held, so numbers appear as doubles.
  throw PluginConfigInvalidTypeError(key, expected, std::move(*value));
}

}  // namespace

std::string pluginConfig::GetString(const std::string& key) const {
  return GetStringWithDefault(key, "");
}
std::string pluginConfig::GetStringWithDefault(const std::string& key, const std::string& defaultVal) const {
  return Typed(*this, key, defaultVal, "string", ToText);
}
bool pluginConfig::GetBool(const std::string& key) const {
  return GetBoolWithDefault(key, false);
}
bool pluginConfig::GetBoolWithDefault(const std::string& key, bool defaultVal) const {
  return Typed(*this, key, defaultVal, "bool", ToBool);
}
std::int64_t pluginConfig::GetInt(const std::string& key) const {
  return GetIntWithDefault(key, 0);
}
std::int64_t pluginConfig::GetIntWithDefault(const std::string& key, std::int64_t defaultVal) const {
  return Typed(*this, key, defaultVal, "int", ToInt);
}
double pluginConfig::GetFloat(const std::string& key) const {
  return GetFloatWithDefault(key, 0);
}
double pluginConfig::GetFloatWithDefault(const std::string& key, double defaultVal) const {
  return Typed(*this, key, defaultVal, "float", ToFloat);
}

std::vector<json> pluginConfig::GetSlice(const std::string& key) const {
  // The elements are returned unconverted with nulls kept, so [null, 1] gives two elements.
  return Typed(*this, key, std::vector<json>{}, "[]interface{}",
               [](const json& v) -> std::optional<std::vector<json>> {
                 if (!v.is_array()) return std::nullopt;
                 return v.get<std::vector<json>>();
               });
}
std::vector<std::string> pluginConfig::GetStringSlice(const std::string& key) const {
  return Typed(*this, key, std::vector<std::string>{}, "[]string",
               [](const json& v) { return ToList<std::string>(v, ToText); });
}
std::vector<std::int64_t> pluginConfig::GetIntSlice(const std::string& key) const {
  return Typed(*this, key, std::vector<std::int64_t>{}, "[]int",
               [](const json& v) { return ToList<std::int64_t>(v, ToInt); });
}
std::vector<double> pluginConfig::GetFloatSlice(const std::string& key) const {
  return Typed(*this, key, std::vector<double>{}, "[]float64",
               [](const json& v) { return ToList<double>(v, ToFloat); });
}

std::map<std::string, json> pluginConfig::GetStringMap(const std::string& key) const {
  return Typed(*this, key, std::map<std::string, json>{}, "map[string]interface{}",
               [](const json& v) -> std::optional<std::map<std::string, json>> {
                 if (!v.is_object()) return std::nullopt;
                 return v.get<std::map<std::string, json>>();
               });
}
std::map<std::string, std::string> pluginConfig::GetStringMapString(const std::string& key) const {
  return Typed(*this, key, std::map<std::string, std::string>{}, "map[string]string",
               [](const json& v) -> std::optional<std::map<std::string, std::string>> {
                 if (!v.is_object()) return std::nullopt;
                 std::map<std::string, std::string> out;
                 // Each member goes through ToText, so {"a": 1, "b": null} gives "1" and "". A
                 // single array or object member fails the whole map.
                 for (const auto& [k, member] : v.items()) {
                   auto text = ToText(member);
                   if (!text) return std::nullopt;
                   out[k] = std::move(*text);
                 }
                 return out;
               });
}

}  // namespace sdk::plugin
