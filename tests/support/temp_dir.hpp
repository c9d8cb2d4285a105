#pragma once

#include <filesystem>
#include <string>

#include "tests/support/system.hpp"

namespace testsupport {

/// A fresh directory under the system's temporary directory, removed with its contents.
class TempDir {
 public:
  TempDir() : path_(MakeTempDir("quarn-test-")) {}
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  /// A path inside, joined and separated as the platform does ("a/b" -> "a\\b" on Windows).
  std::string operator/(const std::string& rel) const {
    return (std::filesystem::path(path_) / rel).make_preferred().string();
  }

 private:
  std::string path_;
};

}  // namespace testsupport
