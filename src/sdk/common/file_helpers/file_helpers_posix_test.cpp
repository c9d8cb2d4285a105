#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "sdk/common/file_helpers/file_helpers.hpp"
#include "tests/support/temp_dir.hpp"

// Owners, permission bits, devices and links as POSIX has them; the Windows
// build has its own tests of access lists and devices.
namespace sdk::file_helpers {
namespace {

mode_t Mode(const std::string& path) {
  struct stat st;
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

TEST(FileReader, AnEndlessDeviceIsReadOnlyUpToTheLimit) {
  FileReader reader("/dev/zero");
  reader.ReadRest(1 << 20);
  EXPECT_FALSE(reader.Whole());
  EXPECT_EQ(reader.Text().size(), (1u << 20) + 1);
}

TEST(ReplacementFile, KeepsAnExistingOwnerAndPermission) {
  testsupport::TempDir dir;
  std::ofstream(dir / "kept") << "x";
  ::chmod((dir / "kept").c_str(), 0640);
  // A group of its own where the test may give one (as root), so a kept group shows.
  bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown((dir / "kept").c_str(), 4321, 4322), 0);
  }
  ReplacementFile(dir / "kept").Commit("y");
  EXPECT_EQ(Mode(dir / "kept"), 0640u);
  // The permission given is for a new file; a replaced one keeps its own.
  WriteFileAtomic(dir / "kept", "z", 0600);
  EXPECT_EQ(Mode(dir / "kept"), 0640u);
  EXPECT_EQ(ReadFile(dir / "kept"), "z");
  struct stat st;
  ASSERT_EQ(::stat((dir / "kept").c_str(), &st), 0);
  if (root) {
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4322u);
  }
  WriteFileAtomic(dir / "new", "n", 0600);
  EXPECT_EQ(Mode(dir / "new"), 0600u);
}

TEST(ReplacementFile, WritesIntoWhatIsNoRegularFile) {
  ReplacementFile null("/dev/null");
  null.Commit("gone");
  ReplacementFile full("/dev/full");
  EXPECT_THROW(full.Commit("x"), std::system_error) << "a failed write is an error";
  EXPECT_THROW(ReplacementFile("/dev/no-such-device"), std::system_error);
}

TEST(ReplacementFile, ReplacesWhatALinkPointsTo) {
  testsupport::TempDir dir;
  std::filesystem::create_directory(dir / "real");
  std::ofstream(dir / "real/config.json") << "old";
  std::filesystem::create_symlink(dir / "real/config.json", dir / "link.json");
  WriteFileAtomic(dir / "link.json", "new");
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.json"));
  EXPECT_EQ(ReadFile(dir / "real/config.json"), "new");
}

}  // namespace
}  // namespace sdk::file_helpers
