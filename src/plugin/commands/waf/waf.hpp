#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/command/base.hpp"
#include "plugin/models/waf.hpp"
#include "sdk/skyvar/terminal/ui.hpp"

// The web application firewall of one domain (zone) of a service instance:
// its rule packages, the groups and rules inside a package, and the zone
// setting that turns the firewall on or off.
namespace quarn::waf {

/// The sensitivities an OWASP package takes, in the order help shows them.
extern const std::vector<std::string> supported_waf_package_sensitivity;
/// The default actions an OWASP package takes, in the order help shows them.
extern const std::vector<std::string> supported_waf_package_action_mode;
/// The modes a group takes.
extern const std::vector<std::string> supported_waf_group_mode;
/// The modes a rule takes: on and off for OWASP rules, the rest for the service's own.
extern const std::vector<std::string> supported_waf_rule_mode;

/// `waf-packages`: the domain's packages, as one page.
class WafPackageList : public command::BaseCommand {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;
};

/// `waf-package`: one package's details.
class WafPackageShow : public command::BaseCommand {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;
};

/// `waf-package-set`: the sensitivity and/or the action mode of an OWASP package.
class WafPackageUpdate : public command::BaseCommand {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;

 private:
  std::string sensitivity;
  std::string action_mode;
};

/// `waf-groups`: one page of a package's groups.
class WafGroupList : public command::BaseCommand {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;

 private:
  std::int64_t page = 1;
  std::int64_t perPage = 50;
};

/// `waf-group`: one group's details.
class WafGroupShow : public command::BaseCommand {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;
};

/// `waf-group-mode-set`: turns a group on or off.
class WafGroupUpdate : public command::BaseCommand {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;
};

/// `waf-rules`: one page of a package's rules.
class WafRuleList : public command::BaseCommand {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;

 private:
  std::int64_t page = 1;
  std::int64_t perPage = 50;
};

/// `waf-rule`: one rule's details.
class WafRuleShow : public command::BaseCommand {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;
};

/// `waf-rule-mode-set`: sets a rule's mode.
class WafRuleUpdate : public command::BaseCommand {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;
};

/// `waf-setting`: whether the domain's firewall is on.
class WafSettingShow : public command::BaseCommand {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;
};

/// `waf-setting-update`: turns the domain's firewall on or off.
class WafSettingUpdate : public command::BaseCommand {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;
};

/// The positional arguments of a command that names them all when one is
/// missing: exactly `names.size()` of them, none empty (an empty id would
/// address the whole collection). Too many is a usage error with `tooMany`;
/// too few, errors::InputMissing with the names joined by ", ".
std::vector<std::string> CountedArgs(const cli::Context& c, const std::vector<std::string>& names,
                                     const std::string& tooMany);

/// The two-row table of the setting commands: ID, and Mode as On or Off
/// (any other value an empty cell).
void ShowSetting(sdk::terminal::UI& ui, const models::WafSetting& setting);

/// Appends the eleven commands to command::Commands: waf-packages,
/// waf-package, waf-package-set, waf-groups, waf-group, waf-group-mode-set,
/// waf-rules, waf-rule, waf-rule-mode-set, waf-setting, waf-setting-update.
void Register();

}  // namespace quarn::waf
