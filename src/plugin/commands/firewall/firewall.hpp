#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plugin/command/base.hpp"
#include "plugin/command/command.hpp"
#include "plugin/describer/describer.hpp"
#include "plugin/utils/utils.hpp"

// The firewall rules of a service instance, of three kinds chosen with
// "-t, --type": access rules (of one domain, or of the whole instance without
// "-d"), user-agent rules and lockdowns (always of one domain); and the
// firewall events of a domain.
namespace quarn::firewall {

// The variant tables, built at their first use (only help and the metadata
// of the firewall commands need them) and only read afterwards.
/// Rule kind -> the help variant of firewall-create.
const command::TypeTable& CreateTypes();
/// Rule kind -> the help variant of firewall-update.
const command::TypeTable& UpdateTypes();
/// The typed help of firewalls: declared, and left empty.
const command::TypeTable& ListTypes();
/// Rule kind -> its description lines only; the "-t" option of firewall,
/// firewall-delete and firewalls.
const command::TypeTable& supportedFirewallTypes();

/// `firewall`: one rule's details. The base of every command of the package,
/// holding "-d, --domain", the kind step and the JSON help fields.
class firewall : public command::BaseCommand {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;

  /// "d, domain" bound to `destination` (none: bound to nothing). Its usage
  /// notes the instance-level rule when the domain is not required.
  cli::Flag FlagDomain(bool required, std::string* destination);
  /// "page", default 0.
  cli::Flag FlagPage(std::int64_t& destination);
  /// "per-page", default 20.
  cli::Flag FlagPerPage(std::int64_t& destination);

  // The fields of the JSON help of the rule kinds.
  static describer::Field FieldMode(bool required, const utils::Values& choices);
  static describer::Field FieldNotes(bool required);
  static describer::Field FieldTarget(const std::vector<std::string>& choices);
  static describer::Field FieldValue(const std::vector<std::string>& lines);
  /// "configuration" with its "target" and "value".
  static describer::Field FieldConfiguration(const std::vector<std::string>& choices,
                                             const std::vector<std::string>& lines);
  /// "configurations", a list of "target" and "value" pairs.
  static describer::Field FieldConfigurations(const std::vector<std::string>& choices,
                                              const std::vector<std::string>& lines);
  static describer::Field FieldPaused();
  static describer::Field FieldDescription();
  static describer::Field FieldURLs();

  /// The value of "-d, --domain".
  std::string domainID;

 protected:
  /// The one positional argument FIREWALL_RULE_ID.
  std::string getFirewallRuleID(const cli::Context& c) const;

  /// The progress lines of one command, one per case of the kind step.
  struct ProgressLines {
    const char* accessDomain;
    const char* accessInstance;
    const char* userAgent;
    const char* lockdown;
  };
  /// The kind step: "-t" is required and matched exactly; a user-agent rule
  /// or lockdown needs "-d"; the matching progress line is said (filled with
  /// the domain, the instance and `ruleID`). Another kind is a plain error.
  void checkType(const ProgressLines& lines, const std::string& ruleID = "");
  /// The usage of "-s, --json-str" of create and update, pointing to their typed help.
  std::string jsonStrUsage(const std::string& command) const;
};

/// `firewall-create`: a new rule from JSON input.
class create : public firewall {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;
};

/// `firewall-update`: changes a rule with JSON input.
class update : public firewall {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;
};

/// `firewall`, through the base's operations.
class show : public firewall {};

/// `firewall-delete`: removes a rule without asking.
class delete_ : public firewall {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;
};

/// `firewalls`: one page of the rules of a kind.
class list : public firewall {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;

 private:
  std::int64_t page = 0;
  std::int64_t perPage = 20;
};

/// `firewall-events`: the first page of a domain's firewall events.
class firewallEvents : public firewall {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;
};

/// The help variant of one rule kind for one command, built at start-up.
command::Type generateAccessCreate();
command::Type generateUACreate();
command::Type generateLDCreate();
command::Type generateAccessUpdate();
command::Type generateUAUpdate();
command::Type generateLDUpdate();

/// Start-up: appends the six commands to command::Commands (firewall-create,
/// firewall-update, firewall, firewall-delete, firewalls, firewall-events).
void Register();

}  // namespace quarn::firewall
