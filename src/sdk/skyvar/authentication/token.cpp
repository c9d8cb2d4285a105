/*
 * Forms the header text from type and access token. When both are empty or blank, the trim leaves
 * empty text.
 */
#include "sdk/skyvar/authentication/token.hpp"

namespace sdk::authentication {

std::string Token::TokenText() const {
  std::string text = TokenType + " " + AccessToken;
  auto first = text.find_first_not_of(" \t\r\n\f\v");
  if (first == std::string::npos) return "";
  auto last = text.find_last_not_of(" \t\r\n\f\v");
  return text.substr(first, last - first + 1);
}

}  // namespace sdk::authentication
