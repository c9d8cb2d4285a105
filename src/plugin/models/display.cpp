/*
 * Formats JSON values, times and coded values as cell texts for the table views, each helper
 * returning a text and never failing.
 */
#include "plugin/models/display.hpp"

#include <charconv>

#include "plugin/constant/tables.hpp"
#include "support/join.hpp"

namespace quarn::models::display {

std::unique_ptr<sdk::terminal::Table> DetailTable(sdk::terminal::UI& ui) {
  return ui.Table({"", ""});
}

// With no precision, to_chars writes the fewest digits that read back to the same double, and the
// fixed format forbids an exponent; 1e21 prints all 22 digits.
std::string Number(double value) {
  char buf[512];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  if (ec != std::errc()) return utils::ToString(utils::Value(value));  // beyond any JSON number
  return std::string(buf, end);
}

// Floats are tested before is_number, which also holds them, so that 0.5 goes through Number.
std::string Scalar(const utils::Value& value) {
  if (value.is_boolean()) return utils::BToS(value.get<bool>());
  if (value.is_number_float()) return Number(value.get<double>());
  if (value.is_number() || value.is_string()) return utils::ToString(value);
  return "";
}

std::string TimeOrNA(const std::optional<Time>& time) {
  return time ? time->String() : constant::Translated().NA;
}

std::string Join(const std::optional<std::vector<std::string>>& texts, std::string_view separator) {
  return texts ? support::Join(*texts, separator) : "";
}

std::string Lookup(const std::map<std::string, std::string>& map, const std::string& key) {
  auto it = map.find(key);
  return it == map.end() ? key : it->second;
}

std::string Lookup(const std::map<std::int64_t, std::string>& map, std::int64_t key) {
  auto it = map.find(key);
  return it == map.end() ? std::to_string(key) : it->second;
}

}  // namespace quarn::models::display
