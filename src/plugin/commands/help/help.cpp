#include "plugin/commands/help/help.hpp"

#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"

namespace quarn::help {

std::string_view Help::CommandName() const {
  return "help";
}

command::CommandMetadata Help::GetMetadata() {
  return command::CommandMetadata{
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = std::string(CommandName()),
      // A typed help request ("help firewall-create -t access-rules") must
      // parse; the variant is read from the arguments by the help printer.
      .Flags = {cli::StringFlag{.Name = constant::FLAG_TYPE_NAME,
                                .Usage = i18n::T("Type to get."),
                                .Destination = &Feature,
                                .Hidden = true}},
  };
}

void Help::Run(cli::Context& c) {
  if (c.NArg() > 0) {
    c.GetApp().ShowCommandHelp(c.Args().front());
  } else {
    c.GetApp().ShowAppHelp();
  }
}

void Register() {
  command::Commands.push_back(std::make_unique<Help>());
}

}  // namespace quarn::help
