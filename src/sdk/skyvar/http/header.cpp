/*
 * Brings header names to one canonical spelling and keys every field by it, so Add and Set store
 * under the same key that Get, Values, Del and Has look up, whatever case the caller writes.
 */
#include "sdk/skyvar/http/header.hpp"

namespace sdk::http {
namespace {

// The characters of an HTTP token (RFC 7230), the only ones a header name holds.
bool IsTokenChar(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

}  // namespace

std::string CanonicalHeaderKey(std::string_view name) {
  std::string out(name);
  // One character outside the token set, such as the space in "bad name", leaves the whole name as
  // written.
  for (char c : out)
    if (!IsTokenChar(c)) return out;
  bool upper = true;
  for (auto& c : out) {
    if (upper && c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
    else if (!upper && c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
    // Only the first letter and a letter right after a hyphen become upper case:
    // "www-AUTHENTICATE" gives "Www-Authenticate".
    upper = c == '-';
  }
  return out;
}

void Header::Add(std::string_view name, std::string value) {
  fields_[CanonicalHeaderKey(name)].push_back(std::move(value));
}

void Header::Set(std::string_view name, std::string value) {
  fields_[CanonicalHeaderKey(name)] = {std::move(value)};
}

std::string Header::Get(std::string_view name) const {
  auto it = fields_.find(CanonicalHeaderKey(name));
  if (it == fields_.end() || it->second.empty()) return "";
  return it->second.front();
}

std::vector<std::string> Header::Values(std::string_view name) const {
  auto it = fields_.find(CanonicalHeaderKey(name));
  return it == fields_.end() ? std::vector<std::string>{} : it->second;
}

void Header::Del(std::string_view name) {
  fields_.erase(CanonicalHeaderKey(name));
}

bool Header::Has(std::string_view name) const {
  return fields_.count(CanonicalHeaderKey(name)) > 0;
}

}  // namespace sdk::http
