/*
 * Holds the helpers the page-rule commands share and registers the five commands in the order
 * listed.
 */
#include <memory>

#include "plugin/commands/pagerule/pagerule.hpp"
#include "plugin/constant/names.hpp"
#include "plugin/i18n/i18n.hpp"
#include "plugin/models/page_rule.hpp"

namespace quarn::pagerule {

std::string JsonDesc(const command::BaseCommand& cmd) {
  // A default-constructed PageRule is passed along with the heading text to build the JSON help.
  return cmd.GetJsonDesc(models::PageRule{}, i18n::T("The JSON data describing a page rule."));
}

std::pair<std::string, std::string> GetPageRuleArgs(const command::BaseCommand& cmd, const cli::Context& c) {
  return cmd.GetArgWithDomainID(constant::ARGS_PAGE_RULE, c);
}

void Register() {
  command::Commands.push_back(std::make_unique<PageRuleCreate>());
  command::Commands.push_back(std::make_unique<PageRuleDelete>());
  command::Commands.push_back(std::make_unique<PageRuleUpdate>());
  command::Commands.push_back(std::make_unique<PageRuleShow>());
  command::Commands.push_back(std::make_unique<PageRuleList>());
}

}  // namespace quarn::pagerule
