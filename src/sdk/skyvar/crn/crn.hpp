#pragma once

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace sdk::crn {

/// "malformed CRN": not ten colon-separated segments starting with "crn".
class MalformedCRN : public std::runtime_error {
 public:
  MalformedCRN() : std::runtime_error("malformed CRN") {}
};

/// "malformed scope in CRN": a scope segment that is not "type/scope".
class MalformedScope : public std::runtime_error {
 public:
  MalformedScope() : std::runtime_error("malformed scope in CRN") {}
};

/// A cloud resource name, crn:version:cname:ctype:service:region:scope:instance:rtype:resource.
struct CRN {
  std::string Scheme;
  std::string Version;
  std::string CName;
  std::string CType;
  std::string ServiceName;
  std::string Region;
  std::string ScopeType;
  std::string Scope;
  std::string ServiceInstance;
  std::string ResourceType;
  std::string Resource;

  /// The colon form; no validation, no escaping.
  std::string String() const;
  /// "ScopeType/Scope" when either is set, else "".
  std::string ScopeSegment() const;

  bool operator==(const CRN&) const = default;
};

/// Parses the colon form; "" gives the empty CRN. Throws MalformedCRN or MalformedScope.
CRN Parse(const std::string& text);

/// JSON form: the colon form as a JSON string.
void to_json(nlohmann::json& j, const CRN& c);
void to_json(nlohmann::ordered_json& j, const CRN& c);
/// From a JSON string (null counts as ""). A value that is not a string throws
/// and leaves `c` unchanged; a malformed text leaves the empty CRN and throws.
void from_json(const nlohmann::json& j, CRN& c);
void from_json(const nlohmann::ordered_json& j, CRN& c);

}  // namespace sdk::crn
