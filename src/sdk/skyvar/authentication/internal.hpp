#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

// Pieces the two token clients share.
namespace sdk::authentication::internal {

/// "Basic " and the Base64 form (with padding) of "id:secret".
std::string BasicAuth(std::string_view id, std::string_view secret);

/// A text member of a decoded body, matched exactly or else ignoring case;
/// "" when absent or null. Throws std::invalid_argument when it is not text.
std::string StringMember(const nlohmann::json& object, std::string_view key);

}  // namespace sdk::authentication::internal
