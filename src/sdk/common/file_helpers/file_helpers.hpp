#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

namespace sdk::file_helpers {

/// Whether the path can be examined (file or directory); false on any failure.
bool FileExists(const std::string& path);

/// Whether the path names a regular file (through links); false on any failure.
bool IsRegularFile(const std::string& path);

/// The whole file; throws std::system_error (ENOENT for a missing file).
std::string ReadFile(const std::string& path);

/// A file read from its start only as far as its reader needs: a large file
/// whose beginning holds what is wanted is not read (nor held) whole. The file
/// stays open, so the rest comes from the same file even when another is put
/// in its place meanwhile.
class FileReader {
 public:
  /// Opens the file; throws std::system_error (ENOENT for a missing file).
  explicit FileReader(const std::string& path);
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;
  ~FileReader();

  /// Appends up to `n` more bytes to Text(). Throws std::system_error.
  void Read(std::size_t n);
  /// Appends the rest of the file to Text(), or stops once Text() holds more
  /// than `limit` bytes (then Whole() is false): a device or a pipe that never
  /// ends is read no further. Throws std::system_error.
  void ReadRest(std::size_t limit = static_cast<std::size_t>(-1));
  /// The bytes read so far.
  const std::string& Text() const { return text_; }
  std::string& Text() { return text_; }
  /// Whether Text() holds the whole file.
  bool Whole() const { return ended_; }

 private:
  std::string path_;
  int fd_ = -1;
  std::intptr_t handle_ = -1;  // the file on Windows
  std::string text_;
  bool ended_ = false;
};

/// A file replaced only whole: the new bytes go to a temporary file beside the
/// target, which takes the target's place on Commit, so readers see the old
/// file or the new one, never a part. Made before slow work (a download), it
/// also fails early when the place cannot be written. Destroyed without a
/// successful Commit, or when the process is ended by an interrupt, a hang-up
/// or a termination signal, it removes the temporary file and leaves the
/// target as it was. Through a link, the file the link points to is replaced;
/// an existing file keeps its owner and permission (on Windows its access list).
///
/// A target that is not a regular file (a FIFO, a terminal, /dev/stdout, a
/// process substitution: anything that exists and is no regular file, and
/// every path under /dev/ or /proc/; on Windows a DOS device name such as NUL
/// on a path of this machine, not on a share (\\server\share\nul.txt is a
/// file), or a path in the device namespace such as \\.\pipe\name, but not
/// a drive or a share in it, \\.\C:\x or \\.\UNC\server\share\x, which is the
/// file C:\x or \\server\share\x) is not replaced: Commit
/// opens it then and writes the bytes into it; on Windows a file on a disk
/// reached that way is cut where the bytes end. On Windows the temporary file
/// is marked to be removed when its handle closes, so a process ended any way
/// (Ctrl-C, Ctrl-Break, TerminateProcess) leaves none.
class ReplacementFile {
 public:
  /// `mode`: the permission of a new file; without it a new file gets 0666
  /// less the umask. The directory must exist; a directory as target is
  /// refused. Throws std::system_error.
  explicit ReplacementFile(const std::string& path, std::optional<mode_t> mode = std::nullopt);
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;
  ~ReplacementFile();

  /// Writes `bytes`, flushes them and puts the file in the target's place.
  /// Throws std::system_error.
  void Commit(const std::string& bytes);

 private:
  std::string target_;
  std::string temp_;
  mode_t mode_ = 0;
  int fd_ = -1;
  std::intptr_t handle_ = -1;  // the temporary file on Windows
  bool committed_ = false;
#ifndef _WIN32
  // The replaced file's owner, kept on the new one (on Windows the access
  // list, copied when the temporary file is made, carries it).
  std::optional<std::pair<uid_t, gid_t>> owner_;
#else
  // How a temporary file is made: with the replaced file's access list, or
  // owner-only from the start.
  bool replaces_ = false;
  bool owner_only_ = false;
#endif
  // Written into instead of replaced.
  bool direct_ = false;
  int slot_ = -1;
};

/// Replaces `path` whole with `bytes` (see ReplacementFile); a new file gets
/// permission `mode`, an existing one keeps its own.
void WriteFileAtomic(const std::string& path, const std::string& bytes, mode_t mode = 0600);

/// Creates `dir` and its missing parents with permission `mode`; an existing
/// directory is no error. Throws std::system_error.
void MakeDirs(const std::string& dir, mode_t mode = 0700);

/// The path elements joined with "/", empty elements dropped, cleaned
/// lexically ("." and ".." resolved, no doubled separators).
std::string JoinPath(std::initializer_list<std::string> elements);

}  // namespace sdk::file_helpers
