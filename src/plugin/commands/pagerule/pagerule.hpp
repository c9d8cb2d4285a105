#pragma once

#include <string>
#include <utility>

#include "plugin/command/base.hpp"

// The page rules of one domain (zone) of a service instance: create one from
// JSON input, replace, show and delete it, and list the domain's rules. The
// JSON text goes to the service as typed; the commands do not inspect it.
namespace quarn::pagerule {

/// `page-rule-create`: a new rule from JSON input.
class PageRuleCreate : public command::BaseCommand {
 public:
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;

 private:
  /// The usage text of "--json-str": the page rule's JSON help.
  std::string getDesc() const;
};

/// `page-rule-delete`: removes a rule without asking.
class PageRuleDelete : public command::BaseCommand {
 public:
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;
};

/// `page-rule-update`: replaces a rule with JSON input.
class PageRuleUpdate : public command::BaseCommand {
 public:
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;

 private:
  /// The same help as PageRuleCreate's.
  std::string getDesc() const;
};

/// `page-rule`: one rule's details.
class PageRuleShow : public command::BaseCommand {
 public:
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;
};

/// `page-rules`: the domain's rules.
class PageRuleList : public command::BaseCommand {
 public:
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;
};

/// The JSON help of create and update.
std::string JsonDesc(const command::BaseCommand& cmd);
/// The domain id and the rule id, the only two positional arguments.
std::pair<std::string, std::string> GetPageRuleArgs(const command::BaseCommand& cmd, const cli::Context& c);

/// Appends the five commands to command::Commands: page-rule-create,
/// page-rule-delete, page-rule-update, page-rule, page-rules.
void Register();

}  // namespace quarn::pagerule
