#include "plugin/models/json_fields.hpp"

#include <fmt/format.h>

#include "support/json_reader.hpp"
#include "support/json_writer.hpp"

namespace quarn::models {
namespace {

std::string MismatchText(const std::string& found, const std::string& type, const std::string& record,
                         const std::string& path) {
  if (record.empty()) return fmt::format("json: cannot unmarshal {} into value of type {}", found, type);
  return fmt::format("json: cannot unmarshal {} into field {}.{} of type {}", found, record, path, type);
}

}  // namespace

DecodeError::DecodeError(std::string found, std::string type)
    : DecodeError(MismatchText(found, type, "", ""), found, type, "", "") {}

DecodeError::DecodeError(std::string message, std::string found, std::string type, std::string record,
                         std::string path)
    : std::runtime_error(message),
      found_(std::move(found)),
      type_(std::move(type)),
      record_(std::move(record)),
      path_(std::move(path)) {}

DecodeError DecodeError::Text(std::string message) {
  return DecodeError(std::move(message), "", "", "", "");
}

DecodeError DecodeError::In(std::string_view record, std::string_view key) const {
  if (type_.empty()) return *this;  // a failure with a text of its own keeps it
  std::string path = path_.empty() ? std::string(key) : std::string(key) + "." + path_;
  return DecodeError(MismatchText(found_, type_, std::string(record), path), found_, type_,
                     std::string(record), path);
}

namespace json_fields {
namespace detail {

std::string Describe(const Value& j) {
  switch (j.type()) {
    case Value::value_t::string:
      return "string";
    case Value::value_t::boolean:
      return "bool";
    case Value::value_t::array:
      return "array";
    case Value::value_t::object:
      return "object";
    case Value::value_t::number_integer:
    case Value::value_t::number_unsigned:
    case Value::value_t::number_float:
      return "number " + support::json::Compact(j);
    default:
      return "null";
  }
}

bool EqualFold(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::optional<std::int64_t> WholeNumber(const Value& j) {
  if (j.is_number_unsigned()) {
    auto u = j.get<std::uint64_t>();
    if (std::in_range<std::int64_t>(u)) return static_cast<std::int64_t>(u);
    return std::nullopt;
  }
  if (j.is_number_integer()) return j.get<std::int64_t>();
  return std::nullopt;
}

}  // namespace detail

Value Parse(std::string_view text) {
  try {
    return support::json::Parse(text);
  } catch (const support::json::SyntaxError& e) {
    throw DecodeError::Text(e.what());
  }
}

}  // namespace json_fields
}  // namespace quarn::models
