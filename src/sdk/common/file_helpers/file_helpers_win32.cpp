#include <windows.h>
// After windows.h, which it needs.
#include <aclapi.h>
#include <sddl.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cwctype>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "sdk/common/file_helpers/file_helpers.hpp"
#include "sdk/common/file_helpers/owner_only_win32.hpp"
#include "support/errno_win32.hpp"
#include "support/wide_win32.hpp"

// The file helpers over the Windows API with UTF-16 paths. An owner-only mode
// (no group or other bits, as the configuration files and their directories
// have) becomes a protected access list that grants the current user alone.
namespace sdk::file_helpers {
namespace {

using support::win32::Narrow;
using support::win32::Widen;

// Failures read as on POSIX ("No such file or directory"), so both builds
// report them alike and callers test one set of codes.
[[noreturn]] void ThrowLastError(const std::string& what) {
  throw support::win32::LastError(what);
}

struct HandleCloser {
  void operator()(HANDLE h) const {
    if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
  }
};
using Handle = std::unique_ptr<void, HandleCloser>;

struct LocalFreer {
  void operator()(void* p) const { ::LocalFree(p); }
};

HANDLE Native(std::intptr_t h) {
  return reinterpret_cast<HANDLE>(h);
}

// A regular file's size; nothing for a pipe, a console or another device.
std::optional<std::size_t> DiskFileSize(HANDLE h) {
  LARGE_INTEGER size;
  if (::GetFileType(h) != FILE_TYPE_DISK || !::GetFileSizeEx(h, &size) || size.QuadPart < 0)
    return std::nullopt;
  return static_cast<std::size_t>(size.QuadPart);
}

bool IsOwnerOnly(mode_t mode) {
  return (mode & 077) == 0;
}

std::wstring TempName(const std::wstring& target) {
  static std::atomic<unsigned> counter{0};
  unsigned long long seed = (static_cast<unsigned long long>(::GetCurrentProcessId()) << 32) ^
                            ::GetTickCount64() ^ (++counter * 0x9e3779b97f4a7c15ULL);
  static const char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::wstring suffix;
  for (int i = 0; i < 6; ++i) {
    suffix += static_cast<wchar_t>(digits[seed % 36]);
    seed /= 36;
  }
  return target + L".tmp-" + suffix;
}

// Marks the open file to be removed when its last handle closes, or takes
// the mark off.
bool SetDeleteOnClose(HANDLE h, bool remove) {
  FILE_DISPOSITION_INFO info{};
  info.DeleteFile = remove ? TRUE : FALSE;
  return ::SetFileInformationByHandle(h, FileDispositionInfo, &info, sizeof info) != 0;
}

// Takes the mark off a file made with FILE_FLAG_DELETE_ON_CLOSE, which the
// call above cannot: Windows 10 1809 and later do so on the file systems
// that support it. False where the mark stays (older systems, FAT, Wine).
bool KeepOnClose(HANDLE h) {
  // Named here: the headers declare them for later Windows versions than the program's least.
  constexpr auto kDispositionInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(21);
  struct {
    DWORD flags;
  } info{0x8};  // FILE_DISPOSITION_FLAG_ON_CLOSE without FILE_DISPOSITION_FLAG_DELETE: keep it
  return ::SetFileInformationByHandle(h, kDispositionInfoEx, &info, sizeof info) != 0;
}

// A new temporary file beside `target`, its handle and name. `flags` adds
// FILE_FLAG_DELETE_ON_CLOSE for a file marked from the moment it exists. A
// new owner-only file is so from the start, so the bytes are never readable
// by others; a replaced file's access list is copied onto it, as its mode is
// on POSIX.
std::pair<HANDLE, std::wstring> MakeTemporaryFile(const std::wstring& target, const std::string& path,
                                                  bool replaces, bool owner_only, DWORD flags) {
  std::unique_ptr<OwnerOnly> security;
  if (owner_only) security = std::make_unique<OwnerOnly>();
  HANDLE h = INVALID_HANDLE_VALUE;
  std::wstring name;
  for (int attempt = 0; attempt < 100 && h == INVALID_HANDLE_VALUE; ++attempt) {
    name = TempName(target);
    h = ::CreateFileW(name.c_str(), GENERIC_WRITE | WRITE_DAC | READ_CONTROL | DELETE, FILE_SHARE_DELETE,
                      security ? security->get() : nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL | flags,
                      nullptr);
    if (h == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) ThrowLastError("open " + path);
  }
  if (h == INVALID_HANDLE_VALUE) throw std::system_error(EEXIST, std::generic_category(), "open " + path);
  if (replaces) {
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR sd = nullptr;
    if (::GetNamedSecurityInfoW(target.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                &dacl, nullptr, &sd) == ERROR_SUCCESS) {
      std::unique_ptr<void, LocalFreer> owned(sd);
      SECURITY_DESCRIPTOR_CONTROL control = 0;
      DWORD revision = 0;
      ::GetSecurityDescriptorControl(sd, &control, &revision);
      SECURITY_INFORMATION what =
          DACL_SECURITY_INFORMATION | ((control & SE_DACL_PROTECTED) ? PROTECTED_DACL_SECURITY_INFORMATION
                                                                     : UNPROTECTED_DACL_SECURITY_INFORMATION);
      ::SetSecurityInfo(h, SE_FILE_OBJECT, what, nullptr, nullptr, dacl, nullptr);
    }
  }
  return {h, name};
}

void WriteAll(HANDLE h, const std::string& bytes, const std::string& target) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(left, 1 << 30));
    DWORD written = 0;
    if (!::WriteFile(h, p, chunk, &written, nullptr)) ThrowLastError("write " + target);
    p += written;
    left -= written;
  }
}

// Temporary files of replacements in progress. The mark on each removes it
// when the process ends; this covers the moment between taking the mark off
// and the rename, when Ctrl-C or Ctrl-Break ends the process.
constexpr int kPendingSlots = 16;
std::mutex pendingMutex;
std::wstring pending[kPendingSlots];

BOOL WINAPI RemovePending(DWORD) {
  std::lock_guard lock(pendingMutex);
  for (auto& path : pending)
    if (!path.empty()) ::DeleteFileW(path.c_str());
  return FALSE;  // the next handler, finally the default one, ends the process
}

int RegisterPending(const std::string& path) {
  static std::once_flag once;
  std::call_once(once, [] { ::SetConsoleCtrlHandler(RemovePending, TRUE); });
  std::lock_guard lock(pendingMutex);
  for (int i = 0; i < kPendingSlots; ++i) {
    if (pending[i].empty()) {
      pending[i] = Widen(path);
      return i;
    }
  }
  return -1;
}

void UnregisterPending(int slot) {
  if (slot < 0) return;
  std::lock_guard lock(pendingMutex);
  pending[slot].clear();
}

// The DOS device names, which name a device in every directory and with any
// extension ("NUL", "c:\x\con.txt").
bool IsDeviceName(std::wstring name) {
  if (auto dot = name.find(L'.'); dot != std::wstring::npos) name.erase(dot);
  while (!name.empty() && (name.back() == L' ' || name.back() == L':')) name.pop_back();
  for (auto& c : name) c = static_cast<wchar_t>(std::towupper(c));
  if (name == L"NUL" || name == L"CON" || name == L"PRN" || name == L"AUX" || name == L"CONIN$" ||
      name == L"CONOUT$")
    return true;
  return name.size() == 4 && (name.starts_with(L"COM") || name.starts_with(L"LPT")) && name[3] >= L'1' &&
         name[3] <= L'9';
}

bool IsSeparator(wchar_t c) {
  return c == L'\\' || c == L'/';
}

// Whether the path names a device, a pipe or another thing that is written
// into instead of replaced: the device namespace (\\.\pipe\x, \\.\NUL,
// \\.\C: the volume itself) or a DOS device name. A drive or a share after
// either namespace prefix (\\.\C:\x and \\?\C:\x as C:\x, \\.\UNC\server\share\x
// and \\?\UNC\server\share\x as \\server\share\x) names a file there, and
// its names are taken as they are: there "nul.txt" is a file. A share's
// names are taken as they are too (\\server\share\nul.txt is a file):
// Windows gives DOS device names their meaning in paths on this machine
// alone (nul.txt, C:\x\nul.txt) and hands a share's names to its server.
bool IsDevicePath(const std::string& path) {
  std::wstring wide = Widen(path);
  auto at = [&wide](std::size_t i) { return i < wide.size() ? wide[i] : L'\0'; };
  auto upper = [&at](std::size_t i) { return static_cast<wchar_t>(std::towupper(at(i))); };
  if (IsSeparator(at(0)) && IsSeparator(at(1))) {
    bool prefixed = (at(2) == L'.' || at(2) == L'?') && IsSeparator(at(3));
    if (!prefixed) return false;
    bool drive = upper(4) >= L'A' && upper(4) <= L'Z' && at(5) == L':' && IsSeparator(at(6));
    bool share = upper(4) == L'U' && upper(5) == L'N' && upper(6) == L'C' && IsSeparator(at(7));
    if (drive || share) return false;
    if (at(2) == L'.') return true;
  }
  return IsDeviceName(std::filesystem::path(wide).filename().wstring());
}

// What the path names once every link on the way is followed, in the
// long-path form (\\?\C:\x, \\?\UNC\server\share\x); nothing when Windows
// cannot tell.
std::optional<std::wstring> FinalPath(const std::wstring& path) {
  // No access asked: what the file is, not what it holds. Directories open
  // only with backup semantics.
  Handle h(::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (h.get() == INVALID_HANDLE_VALUE) return std::nullopt;
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = ::GetFinalPathNameByHandleW(h.get(), name.data(), static_cast<DWORD>(name.size()),
                                          FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n == 0) return std::nullopt;
    if (n < name.size()) {
      name.resize(n);
      return name;
    }
    // Too small: n is the room needed, its terminating null included.
    if (n == name.size()) return std::nullopt;
    name.resize(n);
  }
}

// The file that a symbolic link (or a chain of them, relative or not) at
// `path` finally names, as a user writes it where it is short enough
// (C:\x, \\server\share\x); nothing when `path` itself is no link. A link
// in a directory above changes nothing: through it the same directory is reached.
std::optional<std::wstring> LinkedFile(const std::wstring& path) {
  auto file = FinalPath(path);
  if (!file) return std::nullopt;
  std::filesystem::path given(path);
  std::filesystem::path parent = given.parent_path();
  auto dir = FinalPath(parent.empty() ? L"." : parent.wstring());
  if (!dir || dir->empty()) return std::nullopt;
  std::wstring here = *dir;
  if (!IsSeparator(here.back())) here += L'\\';
  here += given.filename().wstring();
  // File names compare as the file system does, without case.
  if (::CompareStringOrdinal(here.c_str(), static_cast<int>(here.size()), file->c_str(),
                             static_cast<int>(file->size()), TRUE) == CSTR_EQUAL)
    return std::nullopt;
  if (file->size() < MAX_PATH) {
    if (file->starts_with(L"\\\\?\\UNC\\")) return L"\\\\" + file->substr(8);
    if (file->starts_with(L"\\\\?\\") && file->size() >= 7 && (*file)[5] == L':') return file->substr(4);
  }
  return file;
}

// Whether the handle is a file on a disk (not a pipe, a console, a device or
// a volume opened whole).
bool IsDiskFile(HANDLE h) {
  FILE_STANDARD_INFO info{};
  return ::GetFileType(h) == FILE_TYPE_DISK &&
         ::GetFileInformationByHandleEx(h, FileStandardInfo, &info, sizeof info) && !info.Directory;
}

}  // namespace

OwnerOnly::OwnerOnly() {
  HANDLE token = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) ThrowLastError("OpenProcessToken");
  Handle owned(token);
  DWORD size = 0;
  ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::unique_ptr<char[]> info(new char[size]);
  if (!::GetTokenInformation(token, TokenUser, info.get(), size, &size))
    ThrowLastError("GetTokenInformation");
  LPWSTR sid = nullptr;
  if (!::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(info.get())->User.Sid, &sid))
    ThrowLastError("ConvertSidToStringSid");
  std::unique_ptr<void, LocalFreer> sidText(sid);
  // Protected (P), one allow entry: file all access (FA) for the user,
  // passed on to what a directory holds (OICI).
  std::wstring sddl = L"D:P(A;OICI;FA;;;" + std::wstring(sid) + L")";
  PSECURITY_DESCRIPTOR sd = nullptr;
  if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &sd, nullptr))
    ThrowLastError("ConvertStringSecurityDescriptorToSecurityDescriptor");
  descriptor_.reset(sd);
  attributes_.nLength = sizeof attributes_;
  attributes_.lpSecurityDescriptor = sd;
  attributes_.bInheritHandle = FALSE;
}

bool FileExists(const std::string& path) {
  return ::GetFileAttributesW(Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool IsRegularFile(const std::string& path) {
  if (IsDevicePath(path)) return false;
  DWORD attributes = ::GetFileAttributesW(Widen(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string ReadFile(const std::string& path) {
  FileReader file(path);
  file.ReadRest();
  return std::move(file.Text());
}

FileReader::FileReader(const std::string& path) : path_(path) {
  // Shared for deletion too, so the file can be replaced while it is read:
  // the rest then still comes from the file that was opened.
  HANDLE h =
      ::CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    int error = support::win32::OpenErrnoOf(::GetLastError(), Widen(path));
    // POSIX opens a directory and fails its read: both builds say so.
    throw std::system_error(error, std::generic_category(), (error == EISDIR ? "read " : "open ") + path);
  }
  handle_ = reinterpret_cast<std::intptr_t>(h);
}

FileReader::~FileReader() {
  if (handle_ != -1) ::CloseHandle(Native(handle_));
}

void FileReader::Read(std::size_t n) {
  // Straight into the text, without a buffer between. A regular file's own
  // size (one byte more, to see its end) bounds the room made, so a small
  // file read in large steps does not zero-fill pages it never uses.
  HANDLE h = Native(handle_);
  if (auto size = DiskFileSize(h)) {
    std::size_t left = *size > text_.size() ? *size - text_.size() : 0;
    n = std::min(n, left + 1);
  }
  std::size_t have = text_.size();
  std::size_t end = have + n;
  text_.resize(end);
  while (have < end && !ended_) {
    DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(end - have, 1 << 30));
    DWORD got = 0;
    if (!::ReadFile(h, text_.data() + have, chunk, &got, nullptr)) {
      DWORD error = ::GetLastError();
      // A pipe whose writer has closed it has ended, as read() says with 0.
      if (error == ERROR_BROKEN_PIPE) {
        ended_ = true;
        break;
      }
      text_.resize(have);
      // A directory opened all the same cannot be read, as on POSIX.
      if (error == ERROR_INVALID_FUNCTION)
        throw std::system_error(EISDIR, std::generic_category(), "read " + path_);
      throw support::win32::SystemError(error, "read " + path_);
    }
    if (got == 0) ended_ = true;
    have += got;
  }
  text_.resize(have);
}

void FileReader::ReadRest(std::size_t limit) {
  constexpr std::size_t kStep = 65536;
  // The size known now is read in one step; a file that grows meanwhile, or
  // one whose size says nothing (a pipe), is read on in steps.
  std::size_t rest = kStep;
  if (auto size = DiskFileSize(Native(handle_)); size && *size > text_.size())
    rest = *size - text_.size() + 1;
  while (!ended_ && text_.size() <= limit) {
    // One byte past the limit tells a text at the limit from a longer one.
    std::size_t room = limit - text_.size();
    Read(room < rest ? room + 1 : rest);
    rest = std::max(rest, kStep);
  }
}

void MakeDirs(const std::string& dir, mode_t mode) {
  if (dir.empty()) return;
  std::unique_ptr<OwnerOnly> security;
  if (IsOwnerOnly(mode)) security = std::make_unique<OwnerOnly>();
  // What is missing is made, from the nearest directory that exists down: a
  // drive, a share, the long-path prefix ("\\?\C:\") and a parent the
  // user may not write to (C:\Users) are never made.
  std::filesystem::path whole(Widen(dir));
  std::vector<std::filesystem::path> missing;
  for (auto p = whole; !p.empty() && ::GetFileAttributesW(p.c_str()) == INVALID_FILE_ATTRIBUTES;
       p = p.parent_path()) {
    missing.push_back(p);
    if (p.parent_path() == p) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (!::CreateDirectoryW(it->c_str(), security ? security->get() : nullptr) &&
        ::GetLastError() != ERROR_ALREADY_EXISTS)
      ThrowLastError("mkdir " + Narrow(it->wstring()));
  }
  DWORD attributes = ::GetFileAttributesW(whole.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) ThrowLastError("stat " + dir);
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
    throw std::system_error(ENOTDIR, std::generic_category(), "mkdir " + dir);
}

ReplacementFile::ReplacementFile(const std::string& path, std::optional<mode_t> mode) : target_(path) {
  DWORD attributes = ::GetFileAttributesW(Widen(path).c_str());
  bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    throw std::system_error(EISDIR, std::generic_category(), "open " + path);
  if (IsDevicePath(path)) {
    // Opened only on Commit, like a FIFO on POSIX; whether it can be opened
    // at all is known now.
    Handle probe(::CreateFileW(Widen(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (probe.get() == INVALID_HANDLE_VALUE) ThrowLastError("open " + path);
    direct_ = true;
    return;
  }
  // Through a link the file it names is replaced, beside itself, and the link stays.
  if (exists)
    if (auto linked = LinkedFile(Widen(path))) target_ = Narrow(*linked);
  mode_ = exists ? 0600 : mode.value_or(0666);
  replaces_ = exists;
  owner_only_ = !exists && mode && IsOwnerOnly(*mode);
  // Marked to go when its handle closes from the moment it exists, so no end
  // of the process leaves it behind: Ctrl-C, Ctrl-Break, a closed console or
  // TerminateProcess, which may come between two calls.
  auto [h, name] = MakeTemporaryFile(Widen(target_), path, replaces_, owner_only_, FILE_FLAG_DELETE_ON_CLOSE);
  handle_ = reinterpret_cast<std::intptr_t>(h);
  temp_ = Narrow(name);
  slot_ = RegisterPending(temp_);
}

ReplacementFile::~ReplacementFile() {
  // An uncommitted temporary file is still marked: closing removes it.
  if (handle_ != -1) ::CloseHandle(Native(handle_));
  if (!committed_ && !temp_.empty()) ::DeleteFileW(Widen(temp_).c_str());
  UnregisterPending(slot_);
}

void ReplacementFile::Commit(const std::string& bytes) {
  if (direct_) {
    Handle out(::CreateFileW(Widen(target_).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (out.get() == INVALID_HANDLE_VALUE) ThrowLastError("open " + target_);
    WriteAll(out.get(), bytes, target_);
    // A file reached through the device namespace ends where the new bytes
    // end: no tail of a longer old file stays behind them.
    if (IsDiskFile(out.get()) && !::SetEndOfFile(out.get())) ThrowLastError("write " + target_);
    HANDLE h = out.release();
    if (!::CloseHandle(h)) ThrowLastError("close " + target_);
    committed_ = true;
    return;
  }
  WriteAll(Native(handle_), bytes, target_);
  if (!::FlushFileBuffers(Native(handle_))) ThrowLastError("sync " + target_);
  if (!KeepOnClose(Native(handle_))) {
    // The mark stays on the file, which goes when it is closed: the bytes go
    // into another one, made without the mark and marked right after, the
    // best such a system allows.
    auto [h, name] = MakeTemporaryFile(Widen(target_), target_, replaces_, owner_only_, 0);
    ::CloseHandle(Native(handle_));
    UnregisterPending(slot_);
    slot_ = -1;
    // From here the destructor removes this one on a failure.
    handle_ = reinterpret_cast<std::intptr_t>(h);
    temp_ = Narrow(name);
    if (!SetDeleteOnClose(h, true)) ThrowLastError("open " + target_);
    slot_ = RegisterPending(temp_);
    WriteAll(h, bytes, target_);
    if (!::FlushFileBuffers(h)) ThrowLastError("sync " + target_);
    if (!SetDeleteOnClose(h, false)) ThrowLastError("write " + target_);
  }
  HANDLE h = Native(handle_);
  handle_ = -1;
  if (!::CloseHandle(h)) ThrowLastError("close " + target_);
  if (!::MoveFileExW(Widen(temp_).c_str(), Widen(target_).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    ThrowLastError("rename " + target_);
  committed_ = true;
  UnregisterPending(slot_);
  slot_ = -1;
  // A new file whose mode lacks the owner's write bit is read-only.
  if ((mode_ & 0200) == 0) ::SetFileAttributesW(Widen(target_).c_str(), FILE_ATTRIBUTE_READONLY);
}

void WriteFileAtomic(const std::string& path, const std::string& bytes, mode_t mode) {
  ReplacementFile file(path, mode);
  file.Commit(bytes);
}

std::string JoinPath(std::initializer_list<std::string> elements) {
  std::filesystem::path joined;
  bool any = false;
  for (const auto& e : elements) {
    if (e.empty()) continue;
    joined /= std::filesystem::path(Widen(e));
    any = true;
  }
  if (!any) return "";
  // The C++ library takes neither the long-path prefix ("\\?\C:\x") nor a
  // share ("\\server\share") for a root, and cleaning would drop one of
  // their leading backslashes: the prefix is kept aside, the rest cleaned.
  std::wstring whole = joined.make_preferred().wstring();
  std::wstring prefix;
  if (whole.starts_with(L"\\\\?\\") || whole.starts_with(L"\\\\.\\")) {
    prefix = whole.substr(0, 4);
  } else if (whole.size() > 2 && whole.starts_with(L"\\\\")) {
    prefix = L"\\";
  }
  std::filesystem::path rest(whole.substr(prefix.size()));
  std::wstring clean = rest.lexically_normal().wstring();
  // Trailing separators go, except the one of a root ("C:\", "\").
  while (clean.size() > 1 && clean.back() == L'\\' && !(clean.size() == 3 && clean[1] == L':'))
    clean.pop_back();
  if (clean.empty() && prefix.empty()) return ".";
  return Narrow(prefix + clean);
}

}  // namespace sdk::file_helpers
