#include <sstream>

#include "plugin/commands/dnsrecord/dnsrecord.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/common/file_helpers/file_helpers.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::dnsrecord {

using i18n::T;
using sdk::terminal::EntityNameColor;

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
  // Only a regular file is replaced; a FIFO or a device is written into, which overrides nothing.
  if (sdk::file_helpers::IsRegularFile(file) &&
      !Prompt(T("File {{.File}} already exist. Are you sure you want to override the file?",
                {{"File", EntityNameColor(file)}}))) {
    command::Exit(0);
  }
  // Made before the download, so a place that cannot be written fails before
  // any request; a failed download leaves an existing file as it was.
  sdk::file_helpers::ReplacementFile destination(file);
  Say(T("Exporting DNS Records for domain '{{.DomainID}}' ...", {{"DomainID", EntityNameColor(zone)}}));
  std::ostringstream zoneFile;
  Client->DnsRecordsExport(GetCrn(), zone, zoneFile);
  destination.Commit(zoneFile.str());
  Ok();
}

}  // namespace quarn::dnsrecord
