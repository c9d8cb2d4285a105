#include "plugin/commands/registry.hpp"

#include "plugin/commands/analytics/analytics.hpp"
#include "plugin/commands/cache/cache.hpp"
#include "plugin/commands/certificate/certificate.hpp"
#include "plugin/commands/dnsrecord/dnsrecord.hpp"
#include "plugin/commands/domain/domain.hpp"
#include "plugin/commands/domainsettings/domainsettings.hpp"
#include "plugin/commands/firewall/firewall.hpp"
#include "plugin/commands/glb/glb.hpp"
#include "plugin/commands/help/help.hpp"
#include "plugin/commands/instance/instance.hpp"
#include "plugin/commands/log/log.hpp"
#include "plugin/commands/origin_certificates/origin_certificates.hpp"
#include "plugin/commands/overview/overview.hpp"
#include "plugin/commands/pagerule/pagerule.hpp"
#include "plugin/commands/range_app/range_app.hpp"
#include "plugin/commands/ratelimit/ratelimit.hpp"
#include "plugin/commands/routing/routing.hpp"
#include "plugin/commands/tls/tls.hpp"
#include "plugin/commands/waf/waf.hpp"
#include "plugin/constant/names.hpp"

namespace quarn::commands {
namespace {

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  if (from.empty()) return text;
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

void RegisterCommands() {
  // The package order: analytics, cache, certificate, dnsrecord, domain,
  // domainsettings, firewall, glb (its monitor commands first), instance,
  // log, origin_certificates, overview, pagerule, range_app, ratelimit,
  // routing, tls, waf, then help. Each package's Register() goes at its place.
  analytics::Register();
  cache::Register();
  certificate::Register();
  dnsrecord::Register();
  domain::Register();
  domainsettings::Register();
  firewall::Register();
  glb::Register();
  instance::Register();
  log::Register();
  origin_certificates::Register();
  overview::Register();
  pagerule::Register();
  range_app::Register();
  ratelimit::Register();
  routing::Register();
  tls::Register();
  waf::Register();
  help::Register();
}

const AlterMap& HelpVariants() {
  // Typed help variants, built at the first help that may show one. The
  // list's table stays empty, so "firewalls" always shows its ordinary help.
  static const AlterMap variants = {
      {constant::COMMAND_FIREWALL_CREATE, firewall::CreateTypes()},
      {constant::COMMAND_FIREWALL_UPDATE, firewall::UpdateTypes()},
      {constant::COMMAND_FIREWALL_LIST, firewall::ListTypes()},
  };
  return variants;
}

cli::Command HelpAlter(const AlterMap& variants, const cli::Command& command, const std::string& variant) {
  auto table = variants.find(command.Name);
  if (table == variants.end()) return command;
  auto type = table->second.find(variant);
  if (type == table->second.end()) return command;
  cli::Command alter = type->second.ToCliCommand();
  alter.HelpName = ReplaceAll(command.HelpName, command.Name, command.Name + " -t " + variant);
  return alter;
}

cli::Command HelpAlter(const cli::Command& command, const std::string& variant) {
  return HelpAlter(HelpVariants(), command, variant);
}

}  // namespace quarn::commands
