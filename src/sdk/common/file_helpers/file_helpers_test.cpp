/*
 * Tests FileReader and ReplacementFile behaviour that every platform shares, each test in a fresh
 * temporary directory. Entries counts what a directory holds, which shows whether a temporary file
 * was left behind. The cases cover reading in steps, bounded buffer room, growth after opening,
 * the read limit, error codes for a missing file and a directory, and cleanup without Commit.
 */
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

// Counts only direct entries, not subdirectories' contents.
std::size_t Entries(const std::string& dir) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

TEST(FileReader, ReadsAWholeFileInAnyStepAndSeesItsEnd) {
  testsupport::TempDir dir;
  // 70000 is larger than the 65536 step, so even the largest step needs more than one read. The
  // cycling letters make any misplaced byte show.
  for (std::size_t size : {0u, 5u, 70000u}) {
    std::string content(size, 'x');
    for (std::size_t i = 0; i < size; ++i) content[i] = static_cast<char>('a' + i % 26);
    std::ofstream(dir / "f", std::ios::binary) << content;
    for (std::size_t step : {1u, 4096u, 65536u}) {
      FileReader reader(dir / "f");
      std::size_t steps = 0;
      while (!reader.Whole() && steps++ < size + 2) reader.Read(step);
      EXPECT_TRUE(reader.Whole()) << size << " in steps of " << step;
      EXPECT_EQ(reader.Text(), content) << size << " in steps of " << step;
    }
  }
}

TEST(FileReader, MakesNoMoreRoomThanASmallFileNeeds) {
  testsupport::TempDir dir;
  std::ofstream(dir / "small") << "{\"a\":1}";
  FileReader reader(dir / "small");
  // Read clamps 65536 to the file's 7 bytes plus one, so the text never grows toward 64 KiB.
  reader.Read(65536);
  EXPECT_EQ(reader.Text(), "{\"a\":1}");
  EXPECT_LT(reader.Text().capacity(), 4096u);
}

TEST(FileReader, ReadsOnWhatWasWrittenAfterTheFirstStep) {
  testsupport::TempDir dir;
  std::ofstream(dir / "growing") << "first ";
  FileReader reader(dir / "growing");
  // This takes "fir". The appended bytes are then visible through the same open descriptor.
  reader.Read(3);
  std::ofstream(dir / "growing", std::ios::app) << "and more";
  reader.ReadRest();
  EXPECT_EQ(reader.Text(), "first and more");
}

TEST(FileReader, ReadsTheRestOnlyUpToALimit) {
  testsupport::TempDir dir;
  constexpr std::size_t kLimit = 100000;
  // Traced for a size equal to kLimit: after 10 bytes, ReadRest asks for 99991 bytes, gets 99990,
  // and then sees the end, so Whole is true. One byte more and the read fills exactly kLimit+1
  // without seeing the end.
  for (std::size_t size : {kLimit - 1, kLimit, kLimit + 1, 3 * kLimit}) {
    std::ofstream(dir / "f", std::ios::binary | std::ios::trunc) << std::string(size, '7');
    FileReader reader(dir / "f");
    reader.Read(10);
    reader.ReadRest(kLimit);
    EXPECT_EQ(reader.Whole(), size <= kLimit) << size;
    EXPECT_EQ(reader.Text().size(), std::min(size, kLimit + 1)) << size;
  }
}

TEST(FileReader, AMissingFileIsNoSuchFileOnEveryPlatform) {
  // Callers tell a missing file from a damaged one by this code alone.
  testsupport::TempDir dir;
  try {
    FileReader reader(dir / "missing");
    ADD_FAILURE() << "opened a missing file";
  } catch (const std::system_error& e) {
    // Compared with the portable error condition, not a platform code.
    EXPECT_EQ(e.code(), std::errc::no_such_file_or_directory) << e.what();
  }
}

TEST(FileReader, ADirectoryIsReadAsOnPosixOnEveryPlatform) {
  // Windows refuses to open a directory as a file ("access denied"); both
  // builds say what POSIX says.
  testsupport::TempDir dir;
  try {
    ReadFile(dir.path());
    ADD_FAILURE() << "read a directory";
  } catch (const std::system_error& e) {
    EXPECT_EQ(e.code(), std::errc::is_a_directory) << e.what();
    // The "read" prefix shows that opening the directory succeeds and the failure comes from the
    // read.
    EXPECT_STREQ(e.what(), ("read " + dir.path() + ": Is a directory").c_str());
  }
}

TEST(ReplacementFile, UncommittedLeavesTargetAndNoTemporary) {
  testsupport::TempDir dir;
  std::ofstream(dir / "zone.txt") << "old";
  {
    ReplacementFile f(dir / "zone.txt");
    // Construction already made the temporary file beside the target, giving two entries.
    EXPECT_EQ(Entries(dir.path()), 2u);
  }
  EXPECT_EQ(ReadFile(dir / "zone.txt"), "old");
  EXPECT_EQ(Entries(dir.path()), 1u);
}

TEST(ReplacementFile, RefusesADirectoryAndAMissingDirectory) {
  testsupport::TempDir dir;
  std::filesystem::create_directory(dir / "d");
  EXPECT_THROW(ReplacementFile(dir / "d"), std::system_error);
  // With no directory the temporary file cannot be created, so construction throws. The next check
  // confirms nothing was created.
  EXPECT_THROW(ReplacementFile(dir / "missing/f"), std::system_error);
  EXPECT_EQ(Entries(dir.path()), 1u);
}

}  // namespace
}  // namespace sdk::file_helpers
