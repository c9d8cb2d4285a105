#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/models/time.hpp"
#include "plugin/utils/utils.hpp"
#include "sdk/skyvar/terminal/table.hpp"
#include "sdk/skyvar/terminal/ui.hpp"

// Cell texts shared by the table views, so that every view shows numbers,
// booleans, times and missing values the same way.
namespace quarn::models::display {

/// A detail table: two empty headers, rows of [label, value].
std::unique_ptr<sdk::terminal::Table> DetailTable(sdk::terminal::UI& ui);

/// The shortest decimal form without exponent: 3600, 0.5, 20.5.
std::string Number(double value);

/// A scalar JSON value as a cell: utils::BToS for a boolean, a number in
/// decimal (Number for a fraction), a text unchanged; "" for null, a list or an object.
std::string Scalar(const utils::Value& value);

/// The time as Time::String, or constant NA (T("N/A")) when absent.
std::string TimeOrNA(const std::optional<Time>& time);

/// The texts joined with `separator`; "" for an absent list.
std::string Join(const std::optional<std::vector<std::string>>& texts, std::string_view separator);

/// The label `map` gives `key`, else the key's own text (a number in
/// decimal): a value the program has no label for is shown as the service
/// sent it, never as an empty cell.
std::string Lookup(const std::map<std::string, std::string>& map, const std::string& key);
std::string Lookup(const std::map<std::int64_t, std::string>& map, std::int64_t key);

}  // namespace quarn::models::display
