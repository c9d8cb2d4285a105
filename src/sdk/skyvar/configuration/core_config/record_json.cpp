/*
 * Turns configuration-file text into JSON, decodes it into model records with strict kind checks,
 * and builds the JSON forms that are written back. ParseConfigText yields the tree. Each record's
 * Decode first requires an object, then pulls its known members through DecodeMember, which passes
 * the scalar Decode overloads a Where extended by the member key. Every failure surfaces as
 * DecodeError naming the file description, the member path and the expected and found kinds, never
 * the value itself. Encode goes the other way, building an object from the record's fields.
 */
#include "sdk/skyvar/configuration/core_config/record_json.hpp"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "support/json_reader.hpp"

namespace sdk::core_config {
namespace {

using nlohmann::json;

// Names the JSON kind of a value for error messages without showing the value. Signed and unsigned
// integers both fall to plain "number". A whole float of magnitude at least 9.2e18, such as 1e19,
// is reported as out of range. Values such as 2.5 or 2e3 get the fraction-or-exponent wording.
const char* KindOf(const json& v) {
  switch (v.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "boolean";
    case json::value_t::string:
      return "string";
    case json::value_t::array:
      return "array";
    case json::value_t::object:
      return "object";
    case json::value_t::number_float: {
      double d = v.get<double>();
      // A literal too large for 64 bits is read as a floating-point number.
      if (std::trunc(d) == d && std::fabs(d) >= 9.2e18) return "number out of range";
      return "number with a fraction or an exponent";
    }
    default:
      return "number";
  }
}

}  // namespace

// At the top the path is empty, so the key alone becomes the path; Member("A") then Member("B")
// gives "A.B".
Where Where::Member(std::string_view key) const {
  return {what, path.empty() ? std::string(key) : path + "." + std::string(key)};
}

// The index goes in brackets with no dot, so path "PluginRepos" with index 1 gives
// "PluginRepos[1]"; at the top the result is "[1]".
Where Where::Element(std::size_t index) const {
  return {what, fmt::format("{}[{}]", path, index)};
}

// There are two message forms: at the top there is no path to quote, so only the expected and
// found kinds are named.
void Where::WrongType(std::string_view expected, const json& found) const {
  if (path.empty())
    throw DecodeError(
        fmt::format("cannot decode the {}: expected {}, found {}", what, expected, KindOf(found)));
  throw DecodeError(fmt::format("cannot decode the {}: wrong type at \"{}\": expected {}, found {}", what,
                                path, expected, KindOf(found)));
}

json ParseConfigText(std::string_view bytes, std::string_view what) {
  // Text that is empty or holds only spaces, tabs and line breaks returns JSON null without
  // calling the reader.
  if (bytes.find_first_not_of(" \t\r\n") == std::string_view::npos) return nullptr;
  try {
    // The reader's errors give the place and never quote the text, which may hold tokens.
    return support::json::ParseSorted(bytes);
  } catch (const support::json::SyntaxError& e) {
    // The reader's message is wrapped with the file description, so callers catch a single
    // exception type.
    throw DecodeError(fmt::format("cannot decode the {}: {}", what, e.what()));
  }
}

void ExpectObject(const json& v, const Where& at) {
  if (!v.is_object()) at.WrongType("object", v);
}

void Decode(const json& v, std::string& out, const Where& at) {
  if (!v.is_string()) at.WrongType("string", v);
  out = v.get<std::string>();
}

void Decode(const json& v, bool& out, const Where& at) {
  if (!v.is_boolean()) at.WrongType("boolean", v);
  out = v.get<bool>();
}

void Decode(const json& v, std::int64_t& out, const Where& at) {
  // Unsigned is checked first because the library stores a non-negative literal as unsigned. A
  // value above the int64 maximum gets its own out-of-range message rather than a kind mismatch.
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      throw DecodeError(fmt::format("cannot decode the {}: number out of range at \"{}\"", at.what, at.path));
    out = static_cast<std::int64_t>(u);
    return;
  }
  // is_number_integer holds for both signed and unsigned, so only negative integers reach the read
  // below. Floats, including whole ones like 3.0, fail here as the wrong kind.
  if (!v.is_number_integer()) at.WrongType("whole number", v);
  out = v.get<std::int64_t>();
}

void Decode(const json& v, std::uint64_t& out, const Where& at) {
  if (v.is_number_unsigned()) {
    out = v.get<std::uint64_t>();
    return;
  }
  // Only a negative integer gets here, since unsigned values returned above; it gets its own
  // message rather than a kind mismatch.
  if (v.is_number_integer())
    throw DecodeError(fmt::format("cannot decode the {}: negative number at \"{}\"", at.what, at.path));
  at.WrongType("whole number", v);
}

void Decode(const json& v, std::chrono::nanoseconds& out, const Where& at) {
  // Goes through the int64 decoder so the same whole-number and range rules apply; 1500000000
  // becomes 1.5 seconds.
  std::int64_t count = 0;
  Decode(v, count, at);
  out = std::chrono::nanoseconds(count);
}

void Decode(const json& v, models::Account& out, const Where& at) {
  // Members decode in turn, so a fault in a later member throws after earlier fields of out have
  // already been written.
  ExpectObject(v, at);
  DecodeMember(v, "GUID", out.GUID, at);
  DecodeMember(v, "Name", out.Name, at);
  DecodeMember(v, "Owner", out.Owner, at);
}

void Decode(const json& v, models::ResourceGroup& out, const Where& at) {
  ExpectObject(v, at);
  DecodeMember(v, "GUID", out.GUID, at);
  DecodeMember(v, "Name", out.Name, at);
  DecodeMember(v, "State", out.State, at);
  DecodeMember(v, "Default", out.Default, at);
  DecodeMember(v, "QuotaID", out.QuotaID, at);
}

void Decode(const json& v, models::PluginRepo& out, const Where& at) {
  ExpectObject(v, at);
  DecodeMember(v, "Name", out.Name, at);
  DecodeMember(v, "URL", out.URL, at);
}

void Decode(const json& v, models::QuotaFields& out, const Where& at) {
  ExpectObject(v, at);
  // These keys are lower-case, unlike the other records, and match the names Encode writes for a
  // quota.
  DecodeMember(v, "guid", out.GUID, at);
  DecodeMember(v, "name", out.Name, at);
  DecodeMember(v, "memory_limit", out.MemoryLimitInMB, at);
  DecodeMember(v, "instance_memory_limit", out.InstanceMemoryLimitInMB, at);
  DecodeMember(v, "total_routes", out.RoutesLimit, at);
  DecodeMember(v, "total_services", out.ServicesLimit, at);
  DecodeMember(v, "non_basic_services_allowed", out.NonBasicServicesAllowed, at);
  DecodeMember(v, "app_instance_limit", out.AppInstanceLimit, at);
}

void Decode(const json& v, models::OrganizationFields& out, const Where& at) {
  ExpectObject(v, at);
  DecodeMember(v, "GUID", out.GUID, at);
  DecodeMember(v, "Name", out.Name, at);
  DecodeMember(v, "QuotaDefinition", out.QuotaDefinition, at);
}

void Decode(const json& v, models::SpaceFields& out, const Where& at) {
  ExpectObject(v, at);
  DecodeMember(v, "GUID", out.GUID, at);
  DecodeMember(v, "Name", out.Name, at);
  DecodeMember(v, "AllowSSH", out.AllowSSH, at);
}

support::json::Value Encode(const models::Account& account) {
  return {{"GUID", account.GUID}, {"Name", account.Name}, {"Owner", account.Owner}};
}

support::json::Value Encode(const models::ResourceGroup& group) {
  return {{"GUID", group.GUID},
          {"Name", group.Name},
          {"State", group.State},
          {"Default", group.Default},
          {"QuotaID", group.QuotaID}};
}

support::json::Value Encode(const models::PluginRepo& repo) {
  return {{"Name", repo.Name}, {"URL", repo.URL}};
}

support::json::Value Encode(const models::QuotaFields& quota) {
  support::json::Value out = support::json::Value::object();
  // An empty GUID is left out of the object; decoding that object later leaves GUID as it was.
  if (!quota.GUID.empty()) out["guid"] = quota.GUID;
  out["name"] = quota.Name;
  out["memory_limit"] = quota.MemoryLimitInMB;
  out["instance_memory_limit"] = quota.InstanceMemoryLimitInMB;
  out["total_routes"] = quota.RoutesLimit;
  out["total_services"] = quota.ServicesLimit;
  out["non_basic_services_allowed"] = quota.NonBasicServicesAllowed;
  out["app_instance_limit"] = quota.AppInstanceLimit;
  return out;
}

support::json::Value Encode(const models::OrganizationFields& org) {
  // The quota nests as its own object, so its lower-case keys sit under QuotaDefinition.
  return {{"GUID", org.GUID}, {"Name", org.Name}, {"QuotaDefinition", Encode(org.QuotaDefinition)}};
}

support::json::Value Encode(const models::SpaceFields& space) {
  return {{"GUID", space.GUID}, {"Name", space.Name}, {"AllowSSH", space.AllowSSH}};
}

support::json::Value Encode(const std::optional<std::vector<models::PluginRepo>>& repos) {
  // An absent list encodes as null, which DecodeMember skips when reading back, leaving the field
  // as it was.
  if (!repos) return nullptr;
  support::json::Value out = support::json::Value::array();
  for (const auto& r : *repos) out.push_back(Encode(r));
  return out;
}

}  // namespace sdk::core_config
