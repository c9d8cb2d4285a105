/*
 * Runs `glb-pool-update`, which replaces a pool in one of two ways. It either sends the JSON given
 * by --json-str or --json-file, or fetches the pool from the service and applies the repeatable
 * origin options to it through EditOrigins. Both routes end in one JsonStr, sent by a single
 * GlbPoolUpdate call, followed by "OK" and the answer.
 */
#include "plugin/api/fetched.hpp"
#include "plugin/commands/glb/glb.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/errors/errors.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"
#include "support/json_writer.hpp"

namespace quarn::glb {

using i18n::T;
using sdk::terminal::EntityNameColor;

std::string_view glbPoolUpdate::CommandName() const {
  return "glb-pool-update";
}

command::CommandMetadata glbPoolUpdate::GetMetadata() {
  // The four origin options have no Destination, so their repeated values are read through the
  // context in Run.
  std::vector<cli::Flag> flags = {
      GenerateOptionJsonStr(getDesc()),
      GenerateOptionJsonFile(),
      cli::StringSliceFlag{
          .Name = "enable-origin",
          .Usage = T("Enable the origin within the Pool. The value can be ORIGIN_NAME or ORIGIN_ADDRESS.")},
      cli::StringSliceFlag{
          .Name = "disable-origin",
          .Usage = T("Disable the origin within the Pool. The value can be ORIGIN_NAME or ORIGIN_ADDRESS.")},
      cli::StringSliceFlag{
          .Name = "add-origin",
          .Usage = T("Add an origin into the Pool. ORIGIN_NAME and ORIGIN_ADDRESS are required.") +
                   constant::FLAG_PREFIX +
                   T("  Eg: --add-origin name=example,address=1.2.3.4,enabled=true,weight=0.5")},
      cli::StringSliceFlag{
          .Name = "remove-origin",
          .Usage = T("Remove an origin from the Pool. The value can be ORIGIN_NAME or ORIGIN_ADDRESS.")},
      FlagInstance(),
      FlagOutput(),
  };
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = std::string(CommandName()),
      .ArgsUsage = std::vector<std::string>{constant::Translated().ARGS_USAGE_GLB_POOL},
      .Description = T("Update the details of a given GLB pool."),
      .Usage =
          std::vector<std::string>{
              constant::ARGS_GLB_POOL,
              "[-s, --json-str JSON_STR | -j, --json-file JSON_FILE]",
              "[--enable-origin ORIGIN_NAME --enable-origin ORIGIN_NAME ...]",
              "[--disable-origin ORIGIN_NAME --disable-origin ORIGIN_NAME ...]",
              "[--add-origin ORIGIN_PARAMETER --add-origin ORIGIN_PARAMETER ...]",
              "[--remove-origin ORIGIN_NAME --remove-origin ORIGIN_NAME ...] ",
              constant::USAGE_INSTANCE,
              constant::USAGE_OUTPUT,
          },
      .Flags = std::move(flags),
  };
}

void glbPoolUpdate::Run(cli::Context& c) {
  // Passes false where the create commands pass true, so the JSON input may be absent and origin
  // options can stand in for it.
  ParseCommonInputsOptions(false);
  auto id = getGlbPoolID(c);
  // Each list keeps the command-line order; EditOrigins applies the lists as enable, disable,
  // remove, then add.
  OriginEdits edits{
      .enable = c.StringSlice("enable-origin"),
      .disable = c.StringSlice("disable-origin"),
      .remove = c.StringSlice("remove-origin"),
      .add = c.StringSlice("add-origin"),
  };
  // JSON input and origin options exclude each other, and JSON given without origin options is
  // sent as it is.
  if (!JsonStr.empty()) {
    if (!edits.empty())
      throw errors::InvalidUsageError(
          T("The JSON input options cannot be used together with the origin options."));
  } else {
    // Edit the pool as the service has it and send it back whole; a failing
    // edit sends nothing.
    auto pool = api::GlbPoolShowJSON(*Client, GetCrn(), id);
    EditOrigins(pool, std::move(edits));
    // The edited pool becomes compact JSON and is sent below just like user input.
    JsonStr = support::json::Compact(pool);
  }
  Say(T("Updating GLB pool '{{.Pool}}' for service instance '{{.Instance}}' ...",
        {{"Pool", EntityNameColor(id)}, {"Instance", EntityNameColor(Instance)}}));
  auto answer = Client->GlbPoolUpdate(GetCrn(), id, JsonStr);
  Ok();
  Show(answer.Result);
}

}  // namespace quarn::glb
