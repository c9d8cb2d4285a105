#include <windows.h>
// After windows.h, which they need.
#include <aclapi.h>
#include <gtest/gtest.h>
#include <sddl.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "sdk/common/file_helpers/file_helpers.hpp"
#include "support/wide_win32.hpp"
#include "tests/support/scoped_env.hpp"
#include "tests/support/system.hpp"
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

constexpr char kWineLists[] =
    "Wine keeps no access lists: it shows the Unix mode as one (system, owner, everyone) and "
    "ignores a change to an existing file's list";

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
  EXPECT_EQ(testsupport::FileMode(path), 0600) << "a new file";
  WriteFileAtomic(path, "second\n");
  EXPECT_EQ(ReadFile(path), "second\n");  // bytes as written: no carriage returns
  EXPECT_EQ(FilesIn(dir.path()), 1) << "no temporary file is left";
  // The replaced file's list, copied onto the new one, is what Wine cannot show.
  if (testsupport::RunsUnderWine()) GTEST_SKIP() << kWineLists;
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
  EXPECT_EQ(testsupport::FileMode(dir.path() + "\\a"), 0700);
  WriteFileAtomic(deep + "\\f", "x");
  EXPECT_THROW(MakeDirs(deep + "\\f"), std::system_error);
  // In the long-path form, which names no drive or directory that could be made.
  const std::string longForm = "\\\\?\\" + dir.path() + "\\long\\Jürgen 東京";
  MakeDirs(longForm);
  EXPECT_TRUE(FileExists(dir.path() + "\\long\\Jürgen 東京"));
  if (testsupport::RunsUnderWine()) GTEST_SKIP() << kWineLists;
  EXPECT_TRUE(AccessOf(dir.path() + "\\a").onlyCurrentUser);
}

TEST(FileHelpersWindowsTest, AReplacedFileKeepsItsAccessList) {
  if (testsupport::RunsUnderWine()) GTEST_SKIP() << kWineLists;
  testsupport::TempDir dir;
  std::string path = dir.path() + "\\shared.json";
  WriteFileAtomic(path, "old", 0644);
  // The user and everyone else may read it: a list the host may have chosen.
  HANDLE token = nullptr;
  ASSERT_TRUE(::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token));
  char info[512];
  DWORD size = sizeof info;
  ASSERT_TRUE(::GetTokenInformation(token, TokenUser, info, size, &size));
  ::CloseHandle(token);
  LPWSTR sid = nullptr;
  ASSERT_TRUE(::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(info)->User.Sid, &sid));
  std::wstring sddl = L"D:P(A;;FA;;;" + std::wstring(sid) + L")(A;;FR;;;WD)";
  ::LocalFree(sid);
  PSECURITY_DESCRIPTOR sd = nullptr;
  ASSERT_TRUE(
      ::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &sd, nullptr));
  BOOL present = FALSE, defaulted = FALSE;
  PACL dacl = nullptr;
  ::GetSecurityDescriptorDacl(sd, &present, &dacl, &defaulted);
  ASSERT_EQ(::SetNamedSecurityInfoW(Widen(path).data(), SE_FILE_OBJECT,
                                    DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr,
                                    nullptr, dacl, nullptr),
            static_cast<DWORD>(ERROR_SUCCESS));
  ::LocalFree(sd);

  // The mode given is for a new file; the replaced one keeps its own list.
  WriteFileAtomic(path, "new", 0600);
  EXPECT_EQ(ReadFile(path), "new");
  Access a = AccessOf(path);
  EXPECT_TRUE(a.isProtected);
  EXPECT_EQ(a.entries, 2u);
  EXPECT_FALSE(a.onlyCurrentUser);
  EXPECT_EQ(FilesIn(dir.path()), 1);
}

TEST(FileHelpersWindowsTest, DevicesAreWrittenIntoNotReplaced) {
  testsupport::TempDir dir;
  EXPECT_FALSE(IsRegularFile("NUL"));
  EXPECT_FALSE(IsRegularFile(dir.path() + "\\nul.txt"));
  EXPECT_FALSE(IsRegularFile(dir.path()));
  EXPECT_FALSE(IsRegularFile(dir.path() + "\\none"));
  WriteFileAtomic(dir.path() + "\\f", "x");
  EXPECT_TRUE(IsRegularFile(dir.path() + "\\f"));
  ReplacementFile null("NUL");
  null.Commit("gone");
  ReplacementFile device("\\\\.\\NUL");
  device.Commit("gone");
  EXPECT_THROW(ReplacementFile("\\\\.\\pipe\\quarn-no-such-pipe"), std::system_error);
  EXPECT_EQ(FilesIn(dir.path()), 1);
}

// The child's part of the next test: starts a replacement, says so, and waits to be ended.
TEST(FileHelpersWindowsTest, ReplacementInProgressChild) {
  const wchar_t* dir = ::_wgetenv(L"QUARN_REPLACEMENT_CHILD_DIR");
  if (dir == nullptr) GTEST_SKIP() << "run by ReplacementInAProcessEndedLeavesNoTemporaryFile";
  std::string path = support::win32::Narrow(dir);
  ReplacementFile file(path + "\\zone.txt");
  WriteFileAtomic(path + "\\ready", "");
  ::Sleep(INFINITE);
}

TEST(FileHelpersWindowsTest, ReplacementInAProcessEndedLeavesNoTemporaryFile) {
  if (::_wgetenv(L"QUARN_REPLACEMENT_CHILD_DIR") != nullptr) GTEST_SKIP() << "the child";
  testsupport::TempDir dir;
  WriteFileAtomic(dir.path() + "\\zone.txt", "old");
  wchar_t self[MAX_PATH];
  ASSERT_GT(::GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
  std::wstring command =
      L"\"" + std::wstring(self) + L"\" --gtest_filter=FileHelpersWindowsTest.ReplacementInProgressChild";
  BOOL started = FALSE;
  PROCESS_INFORMATION child{};
  {
    // The child runs its one test whole, whichever shard of a sharded run this is.
    testsupport::ScopedEnv env;
    env.Set("QUARN_REPLACEMENT_CHILD_DIR", dir.path());
    env.Unset("GTEST_TOTAL_SHARDS");
    env.Unset("GTEST_SHARD_INDEX");
    STARTUPINFOW start{};
    start.cb = sizeof start;
    started =
        ::CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &child);
  }
  ASSERT_TRUE(started);
  for (int i = 0; i < 3000 && !FileExists(dir.path() + "\\ready"); ++i) ::Sleep(10);
  EXPECT_TRUE(FileExists(dir.path() + "\\ready"));
  EXPECT_EQ(FilesIn(dir.path()), 3) << "the target, the temporary file, the sign";
  // As hard an end as there is; Ctrl-C and Ctrl-Break end the process more gently.
  ::TerminateProcess(child.hProcess, 1);
  ::WaitForSingleObject(child.hProcess, 10000);
  ::CloseHandle(child.hThread);
  ::CloseHandle(child.hProcess);
  for (int i = 0; i < 100 && FilesIn(dir.path()) > 2; ++i) ::Sleep(10);
  EXPECT_EQ(FilesIn(dir.path()), 2) << "no temporary file is left";
  EXPECT_EQ(ReadFile(dir.path() + "\\zone.txt"), "old");
}

TEST(FileHelpersWindowsTest, JoinPathUsesBackslashes) {
  EXPECT_EQ(JoinPath({"C:\\Users\\u", ".orvanecloud", "config.json"}),
            "C:\\Users\\u\\.orvanecloud\\config.json");
  EXPECT_EQ(JoinPath({"C:/a/", "", "b/../c"}), "C:\\a\\c");
  EXPECT_EQ(JoinPath({"", ".skyvar"}), ".skyvar");
  EXPECT_EQ(JoinPath({}), "");
  // A long-path home and a share keep their leading backslashes.
  EXPECT_EQ(JoinPath({"\\\\?\\C:\\Users\\Jürgen\\", ".skyvar", "config.json"}),
            "\\\\?\\C:\\Users\\Jürgen\\.skyvar\\config.json");
  EXPECT_EQ(JoinPath({"\\\\?\\C:\\a\\..\\b", "c"}), "\\\\?\\C:\\b\\c");
  EXPECT_EQ(JoinPath({"\\\\?\\C:\\", "c"}), "\\\\?\\C:\\c");
  EXPECT_EQ(JoinPath({"\\\\server\\share\\home", ".skyvar"}), "\\\\server\\share\\home\\.skyvar");
}

}  // namespace
}  // namespace sdk::file_helpers
