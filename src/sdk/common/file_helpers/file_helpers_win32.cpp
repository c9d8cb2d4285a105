#include <windows.h>
// After windows.h, which it needs.
#include <aclapi.h>
#include <sddl.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <system_error>

#include "sdk/common/file_helpers/file_helpers.hpp"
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
int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    default:
      return EIO;
  }
}

[[noreturn]] void ThrowLastError(const std::string& what) {
  throw std::system_error(ErrnoOf(::GetLastError()), std::generic_category(), what);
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

// A security descriptor that grants the current user full access and nobody
// else anything, inherited by nothing from the parent directory.
class OwnerOnly {
 public:
  OwnerOnly() {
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
  SECURITY_ATTRIBUTES* get() { return &attributes_; }

 private:
  std::unique_ptr<void, LocalFreer> descriptor_;
  SECURITY_ATTRIBUTES attributes_{};
};

HANDLE Native(std::intptr_t h) {
  return reinterpret_cast<HANDLE>(h);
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

}  // namespace

bool FileExists(const std::string& path) {
  return ::GetFileAttributesW(Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string ReadFile(const std::string& path) {
  Handle file(::CreateFileW(Widen(path).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) ThrowLastError("open " + path);
  std::string out;
  char buf[65536];
  for (;;) {
    DWORD n = 0;
    if (!::ReadFile(file.get(), buf, sizeof buf, &n, nullptr)) {
      // A directory opens but cannot be read, as on POSIX.
      if (::GetLastError() == ERROR_INVALID_FUNCTION) ::SetLastError(ERROR_DIRECTORY);
      ThrowLastError("read " + path);
    }
    if (n == 0) break;
    out.append(buf, n);
  }
  return out;
}

void MakeDirs(const std::string& dir, mode_t mode) {
  if (dir.empty()) return;
  std::unique_ptr<OwnerOnly> security;
  if (IsOwnerOnly(mode)) security = std::make_unique<OwnerOnly>();
  std::filesystem::path whole(Widen(dir));
  std::filesystem::path partial = whole.root_path();
  for (const auto& element : whole.relative_path()) {
    partial /= element;
    if (element.empty()) continue;
    if (!::CreateDirectoryW(partial.c_str(), security ? security->get() : nullptr) &&
        ::GetLastError() != ERROR_ALREADY_EXISTS)
      ThrowLastError("mkdir " + Narrow(partial.wstring()));
  }
  DWORD attributes = ::GetFileAttributesW(whole.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) ThrowLastError("stat " + dir);
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
    throw std::system_error(ENOTDIR, std::generic_category(), "mkdir " + dir);
}

ReplacementFile::ReplacementFile(const std::string& path, std::optional<mode_t> mode) : target_(path) {
  std::error_code ec;
  std::filesystem::path target(Widen(path));
  if (std::filesystem::is_symlink(target, ec)) {
    auto resolved = std::filesystem::canonical(target, ec);
    if (!ec) target_ = Narrow(resolved.wstring());
  }
  std::wstring wideTarget = Widen(target_);
  DWORD attributes = ::GetFileAttributesW(wideTarget.c_str());
  bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    throw std::system_error(EISDIR, std::generic_category(), "open " + path);
  mode_ = mode.value_or(0666);

  // Owner-only from the start, so the bytes are never readable by others.
  std::unique_ptr<OwnerOnly> security;
  if (mode && IsOwnerOnly(*mode)) security = std::make_unique<OwnerOnly>();
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::wstring name = TempName(wideTarget);
    HANDLE h =
        ::CreateFileW(name.c_str(), GENERIC_WRITE | WRITE_DAC | READ_CONTROL, 0,
                      security ? security->get() : nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      temp_ = Narrow(name);
      handle_ = reinterpret_cast<std::intptr_t>(h);
      break;
    }
    if (::GetLastError() != ERROR_FILE_EXISTS) ThrowLastError("open " + path);
  }
  if (handle_ == -1) throw std::system_error(EEXIST, std::generic_category(), "open " + path);
  if (exists && !mode) {
    // The replaced file's access list goes to the new file.
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR sd = nullptr;
    if (::GetNamedSecurityInfoW(wideTarget.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                nullptr, &dacl, nullptr, &sd) == ERROR_SUCCESS) {
      std::unique_ptr<void, LocalFreer> owned(sd);
      SECURITY_DESCRIPTOR_CONTROL control = 0;
      DWORD revision = 0;
      ::GetSecurityDescriptorControl(sd, &control, &revision);
      SECURITY_INFORMATION what =
          DACL_SECURITY_INFORMATION | ((control & SE_DACL_PROTECTED) ? PROTECTED_DACL_SECURITY_INFORMATION
                                                                     : UNPROTECTED_DACL_SECURITY_INFORMATION);
      ::SetSecurityInfo(Native(handle_), SE_FILE_OBJECT, what, nullptr, nullptr, dacl, nullptr);
    }
  }
}

ReplacementFile::~ReplacementFile() {
  if (handle_ != -1) ::CloseHandle(Native(handle_));
  if (!committed_ && !temp_.empty()) ::DeleteFileW(Widen(temp_).c_str());
}

void ReplacementFile::Commit(const std::string& bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(left, 1 << 30));
    DWORD written = 0;
    if (!::WriteFile(Native(handle_), p, chunk, &written, nullptr)) ThrowLastError("write " + target_);
    p += written;
    left -= written;
  }
  if (!::FlushFileBuffers(Native(handle_))) ThrowLastError("sync " + target_);
  HANDLE h = Native(handle_);
  handle_ = -1;
  if (!::CloseHandle(h)) ThrowLastError("close " + target_);
  if (!::MoveFileExW(Widen(temp_).c_str(), Widen(target_).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    ThrowLastError("rename " + target_);
  // A mode without the owner's write bit: the file is read-only.
  if ((mode_ & 0200) == 0) ::SetFileAttributesW(Widen(target_).c_str(), FILE_ATTRIBUTE_READONLY);
  committed_ = true;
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
  std::wstring clean = joined.lexically_normal().wstring();
  // Trailing separators go, except the one of a root ("C:\", "\").
  while (clean.size() > 1 && clean.back() == L'\\' && !(clean.size() == 3 && clean[1] == L':'))
    clean.pop_back();
  return clean.empty() ? "." : Narrow(clean);
}

}  // namespace sdk::file_helpers
