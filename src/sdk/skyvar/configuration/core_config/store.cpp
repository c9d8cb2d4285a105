/*
 * Converts a store's key map to file text, as JSON indented by two spaces, and back from the
 * file's top-level object.
 */
#include "sdk/skyvar/configuration/core_config/store.hpp"

#include "sdk/skyvar/configuration/core_config/record_json.hpp"
#include "support/json_writer.hpp"

namespace sdk::core_config {

std::string raw::Marshal() const {
  return support::json::Indent(keys, 2);
}

void raw::Unmarshal(std::string_view bytes) {
  nlohmann::json doc = ParseConfigText(bytes, "configuration");
  // A null parse result leaves an empty key map.
  if (doc.is_null()) {
    keys = nlohmann::json::object();
    return;
  }
  ExpectObject(doc, {"configuration", ""});
  keys = std::move(doc);
}

}  // namespace sdk::core_config
