#pragma once

#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/skyvar/models/models.hpp"
#include "support/json_writer.hpp"

// Strict decoding of configuration records and their JSON forms. The rules
// follow what the host writes: a member of the wrong JSON kind fails, whole
// numbers refuse fractions and exponents, null leaves a field as it is and
// unknown members are ignored.
namespace sdk::core_config {

/// Contents of a configuration file that cannot be decoded. The text gives the
/// position and kind of the fault only: the files hold tokens, so no part of
/// their contents may reach an error message (or a terminal, or a log).
class DecodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Where a decoder stands: the file's description and the member path.
struct Where {
  std::string what;  ///< e.g. "host configuration"
  std::string path;  ///< e.g. "PluginRepos[1].Name"; empty at the top

  Where Member(std::string_view key) const;
  Where Element(std::size_t index) const;
  /// Throws DecodeError naming this place, the expected kind and the found kind.
  [[noreturn]] void WrongType(std::string_view expected, const nlohmann::json& found) const;
};

/// Parses the text of a configuration file. Blank text reads as null: an empty
/// file is what a host may leave behind, and it holds nothing to keep. Throws
/// DecodeError with the line and column of a syntax fault.
nlohmann::json ParseConfigText(std::string_view bytes, std::string_view what);

/// Throws DecodeError unless `v` is a JSON object.
void ExpectObject(const nlohmann::json& v, const Where& at);

void Decode(const nlohmann::json& v, std::string& out, const Where& at);
void Decode(const nlohmann::json& v, bool& out, const Where& at);
void Decode(const nlohmann::json& v, std::int64_t& out, const Where& at);
void Decode(const nlohmann::json& v, std::uint64_t& out, const Where& at);
/// A duration is a signed count of nanoseconds.
void Decode(const nlohmann::json& v, std::chrono::nanoseconds& out, const Where& at);
void Decode(const nlohmann::json& v, models::Account& out, const Where& at);
void Decode(const nlohmann::json& v, models::ResourceGroup& out, const Where& at);
void Decode(const nlohmann::json& v, models::PluginRepo& out, const Where& at);
void Decode(const nlohmann::json& v, models::QuotaFields& out, const Where& at);
void Decode(const nlohmann::json& v, models::OrganizationFields& out, const Where& at);
void Decode(const nlohmann::json& v, models::SpaceFields& out, const Where& at);

/// Member `key` of `object` into `out`; a missing member or null leaves `out` as it is.
template <class T>
void DecodeMember(const nlohmann::json& object, const std::string& key, T& out, const Where& at) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return;
  Decode(*it, out, at.Member(key));
}

/// A list; each element starts from a fresh value.
template <class T>
void Decode(const nlohmann::json& v, std::optional<std::vector<T>>& out, const Where& at) {
  if (!v.is_array()) at.WrongType("array", v);
  std::vector<T> list;
  list.reserve(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    T element{};
    if (!v[i].is_null()) Decode(v[i], element, at.Element(i));
    list.push_back(std::move(element));
  }
  out = std::move(list);
}

/// JSON forms, members in declared order.
support::json::Value Encode(const models::Account& account);
support::json::Value Encode(const models::ResourceGroup& group);
support::json::Value Encode(const models::PluginRepo& repo);
support::json::Value Encode(const models::QuotaFields& quota);
support::json::Value Encode(const models::OrganizationFields& org);
support::json::Value Encode(const models::SpaceFields& space);
/// An absent list is null, an empty one [].
support::json::Value Encode(const std::optional<std::vector<models::PluginRepo>>& repos);

}  // namespace sdk::core_config
