/*
 * Looks up an embedded asset's text by name, and lists the names of the embedded assets.
 */
#include "plugin/i18n/resources/resources.hpp"

namespace quarn::resources {

std::string Asset(std::string_view name) {
  return support::FindAsset(detail::EmbeddedFiles(), name);
}
std::vector<std::string> AssetNames() {
  return support::AssetNames(detail::EmbeddedFiles());
}

}  // namespace quarn::resources
