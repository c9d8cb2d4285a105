#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sdk::http {

/// The canonical form of a header name: the first letter and every letter
/// after a hyphen upper case, the others lower case ("x-auth-user-token" ->
/// "X-Auth-User-Token"). A name holding a character that no header name may
/// hold is returned unchanged.
std::string CanonicalHeaderKey(std::string_view name);

/// Header fields by canonical name, each with its values in the order added;
/// iteration is in ascending name order.
class Header {
 public:
  using Fields = std::map<std::string, std::vector<std::string>>;

  /// Appends a value to the field.
  void Add(std::string_view name, std::string value);
  /// Replaces every value of the field by `value`.
  void Set(std::string_view name, std::string value);
  /// The first value of the field, "" when absent.
  std::string Get(std::string_view name) const;
  /// Every value of the field, none when absent.
  std::vector<std::string> Values(std::string_view name) const;
  /// Removes the field.
  void Del(std::string_view name);
  bool Has(std::string_view name) const;
  bool empty() const { return fields_.empty(); }

  Fields::const_iterator begin() const { return fields_.begin(); }
  Fields::const_iterator end() const { return fields_.end(); }

  bool operator==(const Header&) const = default;

 private:
  Fields fields_;
};

}  // namespace sdk::http
