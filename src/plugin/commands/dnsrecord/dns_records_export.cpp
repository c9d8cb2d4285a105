#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "plugin/commands/dnsrecord/dnsrecord.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/common/file_helpers/file_helpers.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::dnsrecord {
namespace {

using i18n::T;
using sdk::terminal::EntityNameColor;

[[noreturn]] void ThrowErrno(int err, const std::string& what) {
  throw std::system_error(err, std::generic_category(), what);
}

// A file replaced only whole: the zone file goes to a temporary file in the
// target's directory, made before the download (so a place that cannot be
// written fails before any request), which takes the target's place once the
// download is complete. A failed export thus leaves an existing file as it was
// and no partial file behind.
class ReplacementFile {
 public:
  explicit ReplacementFile(const std::string& path) : target(path) {
    std::error_code ec;
    // Through a link, the file it points to is the one to replace.
    if (std::filesystem::is_symlink(target, ec)) {
      auto resolved = std::filesystem::canonical(target, ec);
      if (!ec) target = resolved.string();
    }
    struct stat st;
    if (::stat(target.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) ThrowErrno(EISDIR, "open " + path);
      mode = st.st_mode & 07777;
    } else {
      mode_t mask = ::umask(0);
      ::umask(mask);
      mode = 0666 & ~mask;
    }
    std::string name = target + ".tmp-XXXXXX";
    fd = ::mkstemp(name.data());
    if (fd < 0) ThrowErrno(errno, "open " + path);
    temp = name;
  }

  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  ~ReplacementFile() {
    if (fd >= 0) ::close(fd);
    if (!committed) ::unlink(temp.c_str());
  }

  /// Writes `bytes` and puts the file in the target's place.
  void Commit(const std::string& bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
      ssize_t n = ::write(fd, p, left);
      if (n < 0) {
        if (errno == EINTR) continue;
        ThrowErrno(errno, "write " + target);
      }
      p += n;
      left -= static_cast<std::size_t>(n);
    }
    if (::fchmod(fd, mode) != 0) ThrowErrno(errno, "chmod " + target);
    if (::fsync(fd) != 0) ThrowErrno(errno, "sync " + target);
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) ThrowErrno(errno, "close " + target);
    if (::rename(temp.c_str(), target.c_str()) != 0) ThrowErrno(errno, "rename " + target);
    committed = true;
  }

 private:
  std::string target;
  std::string temp;
  mode_t mode = 0;
  int fd = -1;
  bool committed = false;
};

}  // namespace

command::CommandMetadata dnsRecordExports::GetMetadata() {
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = "dns-records-export",
      .ArgsUsage = std::vector<std::string>{constant::Translated().ARGS_USAGE_DOMAIN},
      .Description = T("Export BIND config."),
      .Usage = std::vector<std::string>{constant::ARGS_DOMAIN, "[--file FILE]", constant::USAGE_INSTANCE},
      .Flags = {cli::StringFlag{.Name = "file",
                                .Usage = T("The BIND config saves exported DNS records."),
                                .Destination = &file},
                FlagInstance()},
  };
}

void dnsRecordExports::Run(cli::Context& c) {
  ParseOptionsInstanceAndOutput();
  auto zone = GetDomainID(c);
  if (file.empty()) {
    // Standard output receives the zone file alone: no progress line, no "OK".
    Output = "TO SCREEN";
    Client->DnsRecordsExport(GetCrn(), zone, UI->Writer());
    return;
  }
  if (sdk::file_helpers::FileExists(file) &&
      !Prompt(T("File {{.File}} already exist. Are you sure you want to override the file?",
                {{"File", EntityNameColor(file)}}))) {
    command::Exit(0);
  }
  ReplacementFile destination(file);
  Say(T("Exporting DNS Records for domain '{{.DomainID}}' ...", {{"DomainID", EntityNameColor(zone)}}));
  std::ostringstream zoneFile;
  Client->DnsRecordsExport(GetCrn(), zone, zoneFile);
  destination.Commit(zoneFile.str());
  Ok();
}

}  // namespace quarn::dnsrecord
