#include <windows.h>
// After windows.h, which they need.
#include <aclapi.h>
#include <gtest/gtest.h>
#include <sddl.h>

#include <cctype>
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

// Listed by Windows itself: the C++ library's listing looks each entry up
// again by a path of its own, which a file named like a device ("nul.txt")
// defeats.
int FilesIn(const std::string& dir) {
  WIN32_FIND_DATAW found;
  HANDLE h = ::FindFirstFileW(Widen(dir + "\\*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return -1;
  int n = 0;
  do {
    std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") ++n;
  } while (::FindNextFileW(h, &found));
  ::FindClose(h);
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

// A drive in the device namespace (\\.\C:\x) names the file C:\x, as the
// long-path form does, in any letter case and with either separator after
// the prefix: it is replaced whole, made new, and its names are taken as
// they are ("nul.txt" there is a file, not the NUL device).
TEST(FileHelpersWindowsTest, ADriveInTheDeviceNamespaceNamesFiles) {
  testsupport::TempDir dir;
  auto slashes = [](std::string path) {
    for (auto& c : path)
      if (c == '\\') c = '/';
    return path;
  };
  std::string small = dir.path();
  small[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(small[0])));
  struct Case {
    const char* what;
    std::string dir;  // dir.path() in the form under test
    char separator;
  } cases[] = {
      {"the device namespace", "\\\\.\\" + dir.path(), '\\'},
      {"a small drive letter and forward slashes", "//./" + slashes(small), '/'},
      {"a forward slash after the drive", "\\\\.\\" + slashes(dir.path()), '/'},
      {"the long-path form", "\\\\?\\" + dir.path(), '\\'},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "home" + std::to_string(++n);
    const std::string plain = dir.path() + "\\" + name;
    const std::string home = c.dir + c.separator + name;
    MakeDirs(home);
    ASSERT_TRUE(FileExists(plain));
    WriteFileAtomic(plain + "\\config.json", std::string(200, 'o'));

    const std::string config = home + c.separator + "config.json";
    EXPECT_TRUE(IsRegularFile(config));
    WriteFileAtomic(config, "{}\n");
    EXPECT_EQ(ReadFile(plain + "\\config.json"), "{}\n") << "replaced whole, not written into";
    WriteFileAtomic(home + c.separator + "cache", "new");
    EXPECT_EQ(ReadFile(plain + "\\cache"), "new");
    WriteFileAtomic(home + c.separator + "nul.txt", "a file");
    EXPECT_EQ(ReadFile(home + c.separator + "nul.txt"), "a file");
    EXPECT_EQ(FilesIn(plain), 3) << "no temporary file is left";
    // By its prefixed name: the C++ library, removing the directory, cannot.
    ::DeleteFileW(Widen("\\\\?\\" + plain + "\\nul.txt").c_str());
  }
}

// A folder reached through a share of this machine: `unc` names it through
// the share (\\127.0.0.1\...), `local` as a drive path. Under Wine a share is
// a folder of the prefix, dosdevices\unc\<server>\<share>, made here for the
// test alone; on Windows it is the drive's administrative share (C$), which
// an administrator reaches. Neither goes to the network.
class LocalShare {
 public:
  LocalShare() {
    if (!testsupport::RunsUnderWine()) {
      local_ = dir_.path();
      std::string unc = "\\\\127.0.0.1\\" + local_.substr(0, 1) + "$" + local_.substr(2);
      if (FileExists(unc)) unc_ = unc;
      return;
    }
    auto prefix = testsupport::GetEnvVar("WINEPREFIX");
    using DosName = WCHAR*(CDECL*)(const char*);
    auto dosName = reinterpret_cast<DosName>(reinterpret_cast<void (*)()>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")));
    if (!prefix || dosName == nullptr) return;
    static int count = 0;
    const std::string name =
        "quarn-share-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(++count);
    WCHAR* folder = dosName((*prefix + "/dosdevices/unc/127.0.0.1/" + name).c_str());
    if (folder == nullptr) return;
    local_ = support::win32::Narrow(folder);
    ::HeapFree(::GetProcessHeap(), 0, folder);
    std::error_code ec;
    if (std::filesystem::create_directories(Widen(local_), ec)) {
      made_ = true;
      unc_ = "\\\\127.0.0.1\\" + name;
    }
  }
  LocalShare(const LocalShare&) = delete;
  LocalShare& operator=(const LocalShare&) = delete;
  ~LocalShare() {
    if (!made_) return;
    // By their prefixed names: on the drive path "nul.txt" is the device.
    WIN32_FIND_DATAW found;
    HANDLE h = ::FindFirstFileW(Widen(local_ + "\\*").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
      do {
        ::DeleteFileW((Widen("\\\\?\\" + local_ + "\\") + found.cFileName).c_str());
      } while (::FindNextFileW(h, &found));
      ::FindClose(h);
    }
    ::RemoveDirectoryW(Widen(local_).c_str());
  }
  /// Empty when this machine offers no share to test with.
  const std::string& unc() const { return unc_; }
  const std::string& local() const { return local_; }

 private:
  testsupport::TempDir dir_;
  std::string unc_, local_;
  bool made_ = false;
};

// On a share a file's name is taken as it is, in each way of naming the
// share: "nul.txt" there is a file like any other, made new, and replaced
// whole through a temporary file beside it once it exists. On the drive
// path of the same folder the name is still the NUL device.
TEST(FileHelpersWindowsTest, NamesOnAShareAreFiles) {
  LocalShare share;
  if (share.unc().empty())
    GTEST_SKIP() << "no share of this machine to reach: under Wine WINEPREFIX names the prefix that "
                    "holds one, on Windows the administrative share \\\\127.0.0.1\\C$ is an "
                    "administrator's";
  const std::string server = share.unc().substr(2);  // 127.0.0.1\share...
  std::string slashes = share.unc();
  for (auto& c : slashes)
    if (c == '\\') c = '/';
  struct Case {
    const char* what;
    std::string file;
  } cases[] = {
      {"the share", share.unc() + "\\nul.txt"},
      {"the long-path form", "\\\\?\\UNC\\" + server + "\\nul.txt"},
      {"the device namespace", "\\\\.\\UNC\\" + server + "\\nul.txt"},
      {"the long-path form in small letters", "\\\\?\\unc\\" + server + "\\NUL.TXT"},
      {"forward slashes", slashes + "/nul.txt"},
  };
  const std::string local = "\\\\?\\" + share.local() + "\\nul.txt";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(IsRegularFile(c.file)) << "not there yet";
    WriteFileAtomic(c.file, "first, the longer one\n");
    EXPECT_EQ(ReadFile(local), "first, the longer one\n") << "made new";
    EXPECT_TRUE(IsRegularFile(c.file));
    {
      ReplacementFile replacement(c.file);
      EXPECT_EQ(FilesIn(share.local()), 2) << "the new bytes go to a temporary file beside it";
      replacement.Commit("second\n");
    }
    EXPECT_EQ(ReadFile(c.file), "second\n");
    EXPECT_EQ(FilesIn(share.local()), 1) << "no temporary file is left";
    ::DeleteFileW(Widen(local).c_str());
  }
  EXPECT_FALSE(IsRegularFile(share.local() + "\\nul.txt"));
  WriteFileAtomic(share.local() + "\\nul.txt", "into the device");
  EXPECT_EQ(FilesIn(share.local()), 0) << "nothing made on the drive path";
}

// Another way into the device namespace that ends at a file on a disk (on
// Windows through the volume's device name, under Wine through its Unix
// root): the file is written into, and ends where the new bytes end.
TEST(FileHelpersWindowsTest, AFileWrittenIntoThroughTheDeviceNamespaceHoldsOnlyTheNewBytes) {
  testsupport::TempDir dir;
  const std::string path = dir.path() + "\\zone.txt";
  WriteFileAtomic(path, "$ORIGIN example.com.\nold IN A 192.0.2.1\nmore IN A 192.0.2.2\n");
  std::wstring route;
  if (testsupport::RunsUnderWine()) {
    // Wine's own export: the Unix path of a Windows one, on the process heap.
    using UnixName = char*(CDECL*)(const wchar_t*);
    auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void (*)()>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    ASSERT_NE(unixName, nullptr);
    char* name = unixName(Widen(path).c_str());
    ASSERT_NE(name, nullptr);
    route = L"\\\\.\\unix" + Widen(name);
    ::HeapFree(::GetProcessHeap(), 0, name);
    for (auto& c : route)
      if (c == L'/') c = L'\\';
  } else {
    HANDLE h = ::CreateFileW(Widen(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    wchar_t nt[MAX_PATH * 2];
    DWORD n = ::GetFinalPathNameByHandleW(h, nt, MAX_PATH * 2, VOLUME_NAME_NT);
    ::CloseHandle(h);
    ASSERT_GT(n, 0u);
    route = L"\\\\.\\GLOBALROOT" + std::wstring(nt, n);
  }
  const std::string device = support::win32::Narrow(route);
  EXPECT_FALSE(IsRegularFile(device)) << "a path in the device namespace other than a drive";

  ReplacementFile file(device);
  file.Commit("$ORIGIN example.com.\n");

  EXPECT_EQ(ReadFile(path), "$ORIGIN example.com.\n");
}

// A symbolic link, relative or not, alone or in a chain, stays a link, and
// the file it finally names is replaced (beside itself) with the new bytes.
TEST(FileHelpersWindowsTest, ALinkIsWrittenThrough) {
  testsupport::TempDir dir;
  const std::string real = dir.path() + "\\real";
  MakeDirs(real);
  auto isLink = [](const std::string& path) {
    DWORD attributes = ::GetFileAttributesW(Widen(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  };
  auto link = [&](const std::string& at, const std::string& to) {
    return ::CreateSymbolicLinkW(Widen(at).c_str(), Widen(to).c_str(),
                                 SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) &&
           isLink(at);
  };
  WriteFileAtomic(real + "\\config.json", std::string(200, 'o'));
  if (!link(dir.path() + "\\absolute.json", real + "\\config.json"))
    GTEST_SKIP() << "no symbolic link could be made: Wine makes none (its CreateSymbolicLinkW does "
                    "nothing; the end-to-end tests give the program links made on Linux), and Windows "
                    "makes them only for an administrator or in developer mode";
  ASSERT_TRUE(link(dir.path() + "\\hop.json", "real\\config.json"));
  ASSERT_TRUE(link(dir.path() + "\\relative.json", "hop.json"));

  for (const char* name : {"absolute.json", "relative.json"}) {
    SCOPED_TRACE(name);
    const std::string path = dir.path() + "\\" + name;
    WriteFileAtomic(path, std::string("{\"via\":\"") + name + "\"}");
    EXPECT_TRUE(isLink(path));
    EXPECT_EQ(ReadFile(real + "\\config.json"), std::string("{\"via\":\"") + name + "\"}");
    EXPECT_EQ(FilesIn(real), 1) << "no temporary file is left";
    EXPECT_EQ(FilesIn(dir.path()), 4);
  }
}

// The child's part of the next tests: starts a replacement, says so, and
// waits to be ended; or begins and gives up replacements one after another,
// so that the end may come at any point of their making.
TEST(FileHelpersWindowsTest, ReplacementInProgressChild) {
  const wchar_t* dir = ::_wgetenv(L"QUARN_REPLACEMENT_CHILD_DIR");
  if (dir == nullptr) GTEST_SKIP() << "run by the tests of a process ended during a replacement";
  std::string path = support::win32::Narrow(dir);
  if (::_wgetenv(L"QUARN_REPLACEMENT_CHILD_AGAIN") != nullptr) {
    WriteFileAtomic(path + "\\ready", "");
    for (;;) ReplacementFile file(path + "\\zone.txt");
  }
  ReplacementFile file(path + "\\zone.txt");
  WriteFileAtomic(path + "\\ready", "");
  ::Sleep(INFINITE);
}

// Runs the child above in `dir` until it says it is ready, then ends it as
// hard as a process can be ended (Ctrl-C and Ctrl-Break end it more gently),
// `delay` later.
void EndReplacingChild(const std::string& dir, bool again, DWORD delay) {
  wchar_t self[MAX_PATH];
  ASSERT_GT(::GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
  std::wstring command =
      L"\"" + std::wstring(self) + L"\" --gtest_filter=FileHelpersWindowsTest.ReplacementInProgressChild";
  BOOL started = FALSE;
  PROCESS_INFORMATION child{};
  {
    // The child runs its one test whole, whichever shard of a sharded run this is.
    testsupport::ScopedEnv env;
    env.Set("QUARN_REPLACEMENT_CHILD_DIR", dir);
    if (again) env.Set("QUARN_REPLACEMENT_CHILD_AGAIN", "1");
    env.Unset("GTEST_TOTAL_SHARDS");
    env.Unset("GTEST_SHARD_INDEX");
    STARTUPINFOW start{};
    start.cb = sizeof start;
    started =
        ::CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &child);
  }
  ASSERT_TRUE(started);
  for (int i = 0; i < 3000 && !FileExists(dir + "\\ready"); ++i) ::Sleep(10);
  EXPECT_TRUE(FileExists(dir + "\\ready"));
  ::Sleep(delay);
  ::TerminateProcess(child.hProcess, 1);
  // Ended once its handles are closed, on Windows and under Wine alike.
  EXPECT_EQ(::WaitForSingleObject(child.hProcess, 10000), WAIT_OBJECT_0);
  ::CloseHandle(child.hThread);
  ::CloseHandle(child.hProcess);
}

TEST(FileHelpersWindowsTest, ReplacementInAProcessEndedLeavesNoTemporaryFile) {
  if (::_wgetenv(L"QUARN_REPLACEMENT_CHILD_DIR") != nullptr) GTEST_SKIP() << "the child";
  testsupport::TempDir dir;
  WriteFileAtomic(dir.path() + "\\zone.txt", "old");
  EndReplacingChild(dir.path(), false, 0);
  EXPECT_EQ(FilesIn(dir.path()), 2) << "no temporary file is left";
  EXPECT_EQ(ReadFile(dir.path() + "\\zone.txt"), "old");
}

TEST(FileHelpersWindowsTest, AProcessEndedWhileItMakesTemporaryFilesLeavesNone) {
  if (::_wgetenv(L"QUARN_REPLACEMENT_CHILD_DIR") != nullptr) GTEST_SKIP() << "the child";
  testsupport::TempDir dir;
  WriteFileAtomic(dir.path() + "\\zone.txt", "old");
  // Ended at moments spread over the making of a file, some of them, if
  // there is a moment when the file exists unmarked, in that moment.
  for (DWORD round = 0; round < 20; ++round) {
    SCOPED_TRACE("ended " + std::to_string(round) + " ms after it was ready");
    EndReplacingChild(dir.path(), true, round);
    ASSERT_EQ(FilesIn(dir.path()), 2) << "no temporary file is left";
    ASSERT_TRUE(::DeleteFileW(support::win32::Widen(dir.path() + "\\ready").c_str()));
  }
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
