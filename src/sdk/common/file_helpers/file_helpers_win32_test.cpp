#include <windows.h>
// After windows.h, which they need.
#include <aclapi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "sdk/common/file_helpers/file_helpers.hpp"
#include "support/wide_win32.hpp"
#include "tests/support/temp_dir.hpp"

namespace sdk::file_helpers {
namespace {

using support::win32::Widen;

struct LocalFreer {
  void operator()(void* p) const { ::LocalFree(p); }
};

// The entries of the path's access list and whether it is protected from
// inheriting the parent's entries.
struct Access {
  bool isProtected = false;
  DWORD entries = 0;
  bool onlyCurrentUser = false;
};

Access AccessOf(const std::string& path) {
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR sd = nullptr;
  Access a;
  if (::GetNamedSecurityInfoW(Widen(path).c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, &dacl, nullptr, &sd) != ERROR_SUCCESS)
    return a;
  std::unique_ptr<void, LocalFreer> owned(sd);
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  ::GetSecurityDescriptorControl(sd, &control, &revision);
  a.isProtected = (control & SE_DACL_PROTECTED) != 0;
  if (dacl == nullptr) return a;
  a.entries = dacl->AceCount;
  HANDLE token = nullptr;
  ::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token);
  char info[512];
  DWORD size = sizeof info;
  ::GetTokenInformation(token, TokenUser, info, size, &size);
  ::CloseHandle(token);
  PSID user = reinterpret_cast<TOKEN_USER*>(info)->User.Sid;
  a.onlyCurrentUser = a.entries > 0;
  for (DWORD i = 0; i < a.entries; ++i) {
    ACCESS_ALLOWED_ACE* ace = nullptr;
    ::GetAce(dacl, i, reinterpret_cast<void**>(&ace));
    if (ace->Header.AceType != ACCESS_ALLOWED_ACE_TYPE || !::EqualSid(&ace->SidStart, user))
      a.onlyCurrentUser = false;
  }
  return a;
}

int FilesIn(const std::string& dir) {
  int n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Widen(dir))) {
    (void)entry;
    ++n;
  }
  return n;
}

TEST(FileHelpersWindowsTest, ReplacesTheWholeFileAndLimitsItToTheUser) {
  testsupport::TempDir dir;
  std::string path = dir.path() + "\\config.json";
  WriteFileAtomic(path, "{\n  \"a\": 1\n}\n");
  WriteFileAtomic(path, "second\n");
  EXPECT_EQ(ReadFile(path), "second\n");  // bytes as written: no carriage returns
  EXPECT_EQ(FilesIn(dir.path()), 1) << "no temporary file is left";
  Access a = AccessOf(path);
  EXPECT_TRUE(a.isProtected);
  EXPECT_EQ(a.entries, 1u);
  EXPECT_TRUE(a.onlyCurrentUser);
}

TEST(FileHelpersWindowsTest, AnUncommittedReplacementLeavesTheFileAsItWas) {
  testsupport::TempDir dir;
  std::string path = dir.path() + "\\zone.txt";
  WriteFileAtomic(path, "old");
  { ReplacementFile file(path); }
  EXPECT_EQ(ReadFile(path), "old");
  EXPECT_EQ(FilesIn(dir.path()), 1);
}

TEST(FileHelpersWindowsTest, NonAsciiPathsAndMissingFiles) {
  testsupport::TempDir dir;
  std::string path = dir.path() + "\\zöne-日本.txt";
  WriteFileAtomic(path, "x", 0644);
  EXPECT_TRUE(FileExists(path));
  EXPECT_EQ(ReadFile(path), "x");
  try {
    ReadFile(dir.path() + "\\none");
    FAIL() << "no error";
  } catch (const std::system_error& e) {
    EXPECT_EQ(e.code(), std::errc::no_such_file_or_directory);
  }
  EXPECT_THROW(ReplacementFile(dir.path()), std::system_error);  // a directory
}

TEST(FileHelpersWindowsTest, MakeDirsCreatesOwnerOnlyDirectories) {
  testsupport::TempDir dir;
  std::string deep = dir.path() + "\\a\\b\\c";
  MakeDirs(deep);
  MakeDirs(deep);  // existing: no error
  EXPECT_TRUE(std::filesystem::is_directory(Widen(deep)));
  EXPECT_TRUE(AccessOf(dir.path() + "\\a").onlyCurrentUser);
  WriteFileAtomic(deep + "\\f", "x");
  EXPECT_THROW(MakeDirs(deep + "\\f"), std::system_error);
}

TEST(FileHelpersWindowsTest, JoinPathUsesBackslashes) {
  EXPECT_EQ(JoinPath({"C:\\Users\\u", ".orvanecloud", "config.json"}),
            "C:\\Users\\u\\.orvanecloud\\config.json");
  EXPECT_EQ(JoinPath({"C:/a/", "", "b/../c"}), "C:\\a\\c");
  EXPECT_EQ(JoinPath({"", ".skyvar"}), ".skyvar");
  EXPECT_EQ(JoinPath({}), "");
}

}  // namespace
}  // namespace sdk::file_helpers
