#pragma once

#include <string>

namespace sdk::authentication {

/// The tokens a token service hands out.
struct Token {
  std::string AccessToken;
  std::string RefreshToken;
  std::string TokenType;

  /// The header form: the type, a blank and the access token, trimmed at
  /// both ends (so an empty type gives the bare access token).
  std::string TokenText() const;
};

}  // namespace sdk::authentication
