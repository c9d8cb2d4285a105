#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/embedded.hpp"

namespace sdk::resources {

namespace detail {
/// The runtime's built-in files (generated at build time).
const std::vector<support::EmbeddedFile>& EmbeddedFiles();
/// The same catalogs as entries compiled into the program.
const std::vector<support::CompiledCatalog>& CompiledCatalogs();
}  // namespace detail

/// The unpacked bytes of a built-in file; see support::FindAsset for the errors.
std::string Asset(std::string_view name);
/// The names of the built-in files.
std::vector<std::string> AssetNames();

}  // namespace sdk::resources
