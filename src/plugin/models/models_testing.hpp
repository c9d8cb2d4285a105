#pragma once

// Test helpers: a terminal over string streams with colours off, to read
// what a table view prints.
#include <memory>
#include <sstream>
#include <string>

#include "plugin/models/storer.hpp"
#include "sdk/skyvar/terminal/ui.hpp"
#include "support/json_writer.hpp"
#include "tests/support/scoped_colors.hpp"

namespace quarn::models {

/// What a record's table view prints, colours off.
inline std::string Shown(const Storer& record) {
  testsupport::ScopedColors colors(false);
  std::istringstream in;
  std::ostringstream out;
  auto ui = sdk::terminal::NewUI(in, out);
  record.Show(*ui);
  return out.str();
}

/// What --output JSON prints for a record (without the final line break).
inline std::string PrintedJSON(const Storer& record) {
  return support::json::Indent(record.JSON());
}

}  // namespace quarn::models
