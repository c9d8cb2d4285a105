#include <memory>
#include <sstream>

#include "plugin/commands/dnsrecord/dnsrecord.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/errors/errors.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/common/file_helpers/file_helpers.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::dnsrecord {

using i18n::T;
using sdk::terminal::EntityNameColor;

std::string_view dnsRecordImports::CommandName() const {
  return "dns-records-import";
}

command::CommandMetadata dnsRecordImports::GetMetadata() {
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = std::string(CommandName()),
      .ArgsUsage = std::vector<std::string>{constant::Translated().ARGS_USAGE_DOMAIN},
      .Description = T("Upload your BIND config."),
      .Usage = std::vector<std::string>{constant::ARGS_DOMAIN, "(--file FILE)", constant::USAGE_OPTIONS},
      .Flags = {cli::StringFlag{.Name = "file", .Usage = T("BIND config to upload."), .Destination = &file},
                FlagInstance(), FlagOutput()},
  };
}

void dnsRecordImports::Run(cli::Context& c) {
  ParseOptionsInstanceAndOutput();
  auto zone = GetDomainID(c);
  if (file.empty()) throw errors::InputMissing("--file");
  Say(T("Uploading '{{.File}}' for domain '{{.DomainID}}'...",
        {{"File", EntityNameColor(file)}, {"DomainID", EntityNameColor(zone)}}));
  // Read here, so a file that cannot be read is the system's error and no request goes out.
  auto zoneFile = std::make_shared<std::istringstream>(sdk::file_helpers::ReadFile(file));
  auto answer = Client->DnsRecordsImport(GetCrn(), zone, file, std::move(zoneFile));
  Ok();
  try {
    Show(answer.Result);
  } catch (const std::exception&) {
    // The service has taken the file; failing to print its report does not undo that.
  }
}

}  // namespace quarn::dnsrecord
