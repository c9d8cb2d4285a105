/*
 * Registers the domain commands. It first stores the translated domain-list texts that
 * NewDomainsCommand reads, then appends one new instance of each of seven domain commands to
 * command::Commands.
 */
#include "plugin/commands/domain/domain.hpp"
#include "plugin/i18n/i18n.hpp"

namespace quarn::domain {

std::string _DOMAINS_SHORT;
std::string _PER_PAGE_USAGE;

void Register() {
  // T runs once here, so these texts stay in the language that was in effect at registration.
  _DOMAINS_SHORT = i18n::T("List domains for a given service instance.");
  _PER_PAGE_USAGE = i18n::T("Number of domains per page.");

  // The seven commands are appended after the texts are set, in the order add, pause, resume,
  // show, list, remove, activation check.
  command::Commands.push_back(std::make_unique<domainAdd>());
  command::Commands.push_back(std::make_unique<DomainPause>());
  command::Commands.push_back(std::make_unique<DomainResume>());
  command::Commands.push_back(std::make_unique<Domain>());
  command::Commands.push_back(std::make_unique<Domains>());
  command::Commands.push_back(std::make_unique<domainRemove>());
  command::Commands.push_back(std::make_unique<DomainActivationCheck>());
}

}  // namespace quarn::domain
