#pragma once

#include <string>
#include <utility>

#include "plugin/command/base.hpp"
#include "plugin/describer/describer.hpp"
#include "plugin/utils/utils.hpp"

// The rate-limiting rules of one domain (zone) of a service instance, an
// enterprise-plan feature: create, update, show, delete and list them. A rule
// travels as the user's JSON text, which the program never judges; its
// fields are described only in the help of create and update.
namespace quarn::ratelimit {

/// The valid values of a rule's request methods, header operators and action modes.
extern const utils::Values METHOD_CHOICES;
extern const utils::Values ACTION_CHOICES;
extern const utils::Values OPERATOR_CHOICES;

/// The JSON sample of the create and update help.
extern const std::string ratelimitRuleJsonSample;

/// `ratelimit-rule`: one rule's details. Its shared operations serve the
/// other rule commands.
class ratelimitRule : public command::BaseCommand {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;

 protected:
  /// The domain id and the rule id, the only two positional arguments.
  std::pair<std::string, std::string> getRatelimitRuleID(const cli::Context& c) const;
};

/// `ratelimit-rule-create`: a new rule from JSON input.
class ratelimitRuleCreate : public ratelimitRule, public describer::BaseDescriberV2 {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;

 protected:
  /// The usage text of "--json-str": the fields now in Fields, and the sample.
  std::string jsonStrUsage();

  // One field of the rule's JSON each; a parent holds its sub-fields.
  describer::Field fieldMatch() const;
  describer::Field fieldRequest() const;
  describer::Field fieldMethods() const;
  describer::Field fieldSchemes() const;
  describer::Field fieldURL() const;
  describer::Field fieldResponse() const;
  describer::Field fieldStatus() const;
  describer::Field fieldHeaders() const;
  describer::Field fieldName() const;
  describer::Field fieldOP() const;
  describer::Field fieldValue() const;
  describer::Field fieldThreshold() const;
  describer::Field fieldPeriod() const;
  describer::Field fieldAction() const;
  describer::Field fieldMode() const;
  describer::Field fieldTimeout() const;
  describer::Field fieldActionResponse() const;
  describer::Field fieldContentType() const;
  describer::Field fieldBody() const;
  describer::Field fieldID(bool required) const;
  describer::Field fieldDisabled() const;
  describer::Field fieldDescription() const;
  describer::Field fieldBypass() const;
  describer::Field fieldBypassName() const;
  describer::Field fieldBypassValue() const;
};

/// `ratelimit-rule-update`: replaces a rule with JSON input.
class ratelimitRuleUpdate : public ratelimitRuleCreate {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;
};

/// `ratelimit-rule-delete`: removes a rule without asking.
class ratelimitRuleDelete : public ratelimitRule {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;
};

/// `ratelimit-rules`: every rule of a domain, read page by page.
class ratelimitRules : public command::BaseCommand {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;
};

/// Appends ratelimit-rule-create, ratelimit-rule-delete,
/// ratelimit-rule-update, ratelimit-rule and ratelimit-rules to command::Commands.
void Register();

}  // namespace quarn::ratelimit
