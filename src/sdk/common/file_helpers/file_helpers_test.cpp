#include "sdk/common/file_helpers/file_helpers.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "tests/support/temp_dir.hpp"

namespace sdk::file_helpers {
namespace {

std::size_t Entries(const std::string& dir) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

TEST(ReplacementFile, UncommittedLeavesTargetAndNoTemporary) {
  testsupport::TempDir dir;
  std::ofstream(dir / "zone.txt") << "old";
  {
    ReplacementFile f(dir / "zone.txt");
    EXPECT_EQ(Entries(dir.path()), 2u);
  }
  EXPECT_EQ(ReadFile(dir / "zone.txt"), "old");
  EXPECT_EQ(Entries(dir.path()), 1u);
}

TEST(ReplacementFile, RefusesADirectoryAndAMissingDirectory) {
  testsupport::TempDir dir;
  std::filesystem::create_directory(dir / "d");
  EXPECT_THROW(ReplacementFile(dir / "d"), std::system_error);
  EXPECT_THROW(ReplacementFile(dir / "missing/f"), std::system_error);
  EXPECT_EQ(Entries(dir.path()), 1u);
}

}  // namespace
}  // namespace sdk::file_helpers
