/*
 * Implements instance-set. With --unset it clears the context instance; with exactly one argument
 * it sets the instance to that name; otherwise it shows the current one. Setting and clearing go
 * through CC, then RequireSaved checks the context's save error, so a cache write that failed
 * throws before any "OK" is printed.
 */
#include <stdexcept>

#include "plugin/commands/instance/instance.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::instance {
namespace {

using i18n::T;

// The cache file is all that makes the change outlive this run: a change
// that did not reach it is a failure, not a success to report.
void RequireSaved(const context::QuarnContext& context) {
  // An empty SaveError means the last save reached the cache file.
  if (!context.SaveError().empty())
    throw std::runtime_error(
        T("Unable to write the cache file: {{.Error}}", {{"Error", context.SaveError()}}));
}

}  // namespace

std::string_view contextInstancesSet::CommandName() const {
  return "instance-set";
}

command::CommandMetadata contextInstancesSet::GetMetadata() {
  return command::CommandMetadata{
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = std::string(CommandName()),
      .ArgsUsage =
          T("INSTANCE_NAME is the name of Quarn service instance. If it is presented, set the context "
            "instance to operate, if not, show the current context instance."),
      .Description = T("Set context service instance to operate."),
      .Usage = std::string("[INSTANCE_NAME] [--unset]"),
      .Flags = {cli::BoolFlag{.Name = "unset", .Usage = T("Unset context instance."), .Destination = &unSet}},
  };
}

void contextInstancesSet::Run(cli::Context& c) {
  // There is no JSON mode: every message goes straight to the terminal.
  if (unSet) {
    CC->UnSetContextInstance();
    RequireSaved(*Context);
    // Ok comes only after RequireSaved has passed, so the success lines are never printed for an
    // unsaved change.
    UI->Ok();
    UI->Say(T("Context service instances unset succeeded."));
    return;
  }
  // No argument and two or more arguments both show the current instance instead of reporting a
  // usage error.
  if (c.NArg() != 1) {
    ShowContextInstance();
    return;
  }

  // NArg is 1 here, so front is the only argument.
  const std::string& name = c.Args().front();
  UI->Say(T("Setting context service instance to '{{.Instance}}' ...",
            {{"Instance", sdk::terminal::EntityNameColor(name)}}));
  CC->SetContextInstance(name);
  RequireSaved(*Context);
  UI->Ok();
  UI->Say(T("Context service instance set succeeded."));
}

void contextInstancesSet::ShowContextInstance() {
  models::Instance current;
  try {
    current = CC->GetContextInstance(*PC);
  } catch (const std::exception&) {
    UI->Failed(T("Context service instance is not set yet."));
    command::Exit(1);
  }
  UI->Say(T("Current context service instance is '{{.ServiceName}}'.",
            {{"ServiceName", sdk::terminal::EntityNameColor(current.Name)}}));
}

}  // namespace quarn::instance
