/*
 * Looks up the built-in files, generated at build time, by name.
 */
#include "sdk/resources/resources.hpp"

namespace sdk::resources {

std::string Asset(std::string_view name) { return support::FindAsset(detail::EmbeddedFiles(), name); }
std::vector<std::string> AssetNames() { return support::AssetNames(detail::EmbeddedFiles()); }

}  // namespace sdk::resources
