#pragma once

#include <string>
#include <string_view>

// Claims read from the payload of an access token (the middle of its three
// dot-separated parts). Nothing here checks a signature: the claims only
// describe the logged-in user for display.
namespace sdk::core_config {

/// The account ids of an IAM access token.
struct AccountsInfo {
  std::string AccountID;      ///< "bss"
  std::string OvixAccountID;  ///< "ovix"
  bool operator==(const AccountsInfo&) const = default;
};

/// The claims of an IAM access token.
struct IAMTokenInfo {
  std::string IAMID;        ///< "iam_id"
  std::string UserEmail;    ///< "email"
  AccountsInfo Accounts;    ///< "account"
  std::string Subject;      ///< "sub"
  std::string SubjectType;  ///< "sub_type"
  bool operator==(const IAMTokenInfo&) const = default;
};

/// The claims of a Zudov Foundry UAA access token.
struct UAATokenInfo {
  std::string Username;  ///< "user_name"
  std::string Email;     ///< "email"
  std::string UserGUID;  ///< "user_id"
  bool operator==(const UAATokenInfo&) const = default;
};

/// The claims of `token`; empty, never partly filled, when it cannot be decoded.
IAMTokenInfo NewIAMTokenInfo(std::string_view token);
/// The claims of `token`; empty, never partly filled, when it cannot be decoded.
UAATokenInfo NewUAATokenInfo(std::string_view token);

/// The payload bytes of a token of at least three dot-separated parts, its
/// missing "=" padding restored. Throws std::runtime_error.
std::string decodeAccessToken(std::string_view token);

/// Decodes padded base64 in the URL- and filename-safe alphabet. Throws
/// std::runtime_error naming the offset of the first bad character.
std::string base64Decode(std::string_view encodedData);

}  // namespace sdk::core_config
