/*
 * Runs the `glb` command, which fetches one load balancer of a DNS zone and prints it, and holds
 * the load-balancer helpers its subclasses share. Each run resolves the instance CRN and reads the
 * zone and load balancer ids. It then asks the client, which fills a list of pools whose health it
 * could not learn. The result and that list go to showWithPoolHealth, which alone decides between
 * success, warnings and failure.
 */
#include "plugin/commands/glb/glb.hpp"

#include <iostream>
#include <stdexcept>

#include "plugin/constant/constant.hpp"
#include "plugin/constant/tables.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/skyvar/terminal/color.hpp"
#include "sdk/skyvar/terminal/ui.hpp"

namespace quarn::glb {

using i18n::T;
using sdk::terminal::EntityNameColor;

std::string_view glb::CommandName() const {
  return "glb";
}

command::CommandMetadata glb::GetMetadata() {
  const auto& t = constant::Translated();
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = std::string(CommandName()),
      .ArgsUsage = std::vector<std::string>{t.ARGS_USAGE_DOMAIN, t.ARGS_USAGE_GLB},
      .Description = T("Show a global load balancer under a given DNS domain."),
      .Usage = std::vector<std::string>{constant::ARGS_DOMAIN, constant::ARGS_GLB, constant::USAGE_OPTIONS},
      .Flags = GetOptionsInstanceAndOutput(),
  };
}

void glb::Run(cli::Context& c) {
  // Any --output value means JSON here; the format is not checked.
  SetCrn();
  auto [zone, id] = getGlbID(c);
  Say(T("Getting GLB '{{.GLB}}' in domain '{{.Domain}}' for service instance '{{.Instance}}' ...",
        {{"GLB", EntityNameColor(id)},
         {"Domain", EntityNameColor(zone)},
         {"Instance", EntityNameColor(Instance)}}));
  // Starts empty; GlbShow appends each pool whose health it could not fetch.
  api::QuarnClient::UnknownPools unknown;
  auto answer = Client->GlbShow(GetCrn(), zone, id, unknown);
  // `written` stays false because this is a read, so a pool of unknown health fails the run.
  showWithPoolHealth(answer.Result, unknown);
}

std::pair<std::string, std::string> glb::getGlbID(const cli::Context& c) const {
  return GetArgWithDomainID(constant::ARGS_GLB, c);
}

std::string glb::getDesc() const {
  return GetJsonDesc(models::LoadBalancer{}, T("The JSON data describing a global load balancer."));
}

void glb::showWithPoolHealth(const models::Storer& result, const api::QuarnClient::UnknownPools& unknown,
                             bool written) {
  // Named on standard error in either mode, so that standard output holds
  // only the result.
  auto warnings = sdk::terminal::NewUI(std::cin, std::cerr);
  // Warns once per unknown pool, in the order the client gave them; an empty list warns nothing.
  auto named = [&] {
    for (const auto& pool : unknown)
      warnings->Warn(T("The health of pool '{{.Pool}}' is unknown: {{.Error}}",
                       {{"Pool", pool.ID}, {"Error", pool.Error}}));
  };
  // A write the service took is done whatever its pools' health: failing it
  // would have a script send it again.
  if (unknown.empty() || written) {
    // On this path the warnings come after the result; on the failing path below they come before
    // it.
    Ok();
    Show(result);
    named();
    return;
  }
  named();
  std::string pools;
  for (const auto& pool : unknown)
    pools += (pools.empty() ? "" : constant::Translated().SYMBOL_COMMA) + pool.ID;
  Show(result);
  // A non-empty Output means JSON, so the run exits with status 1 without the summary and standard
  // output holds only the JSON result.
  if (!Output.empty()) command::Exit(1);
  throw std::runtime_error(T("The health of these pools is unknown: {{.Pools}}.", {{"Pools", pools}}));
}

}  // namespace quarn::glb
