/*
 * Each call builds its path with Path, where ids go in the braced list and so are encoded as one
 * segment. It then makes a URL with getURL and sends through do_ or the get/patch/delete_ helpers
 * into a response model. Some calls reduce that model to a plain value: a name, a list of messages
 * or a flag.
 */
#include <nlohmann/json.hpp>

#include "plugin/api/path.hpp"
#include "plugin/api/quarn_client.hpp"

// The zones of an instance: add, list, show, pause and resume, remove, and
// the activation check.
namespace quarn::api {

// An empty domainID gives the zones collection; create and list pass "".
std::string QuarnClient::getDomainsURL(std::string_view crn, std::string_view domainID) {
  if (domainID.empty()) return Path("/%s/zones", crn);
  return Path("/%s/zones/%s", crn, {domainID});
}

models::DomainResponse QuarnClient::DomainCreate(std::string_view crn, const std::string& name) {
  // The body is just {"name": name}; the service assigns the id.
  auto request =
      sdk::rest::PostRequest(getURL(getDomainsURL(crn, ""))).Body(nlohmann::ordered_json{{"name", name}});
  models::DomainResponse answer;
  do_(request, answer);
  return answer;
}

// Page and size are sent as decimal text exactly as given, zero and negative values included.
models::DomainsResponse QuarnClient::Domains(std::string_view crn, std::int64_t page, std::int64_t perPage) {
  auto request = sdk::rest::GetRequest(getURL(getDomainsURL(crn, "")))
                     .Query("page", std::to_string(page))
                     .Query("per_page", std::to_string(perPage));
  models::DomainsResponse answer;
  do_(request, answer);
  return answer;
}

models::DomainResponse QuarnClient::DomainShow(std::string_view crn, std::string_view domainID) {
  models::DomainResponse answer;
  get(getDomainsURL(crn, domainID), answer);
  return answer;
}

// A full show request is made just for the name, and its errors, such as a 404, propagate
// unchanged.
std::string QuarnClient::GetDomainName(std::string_view crn, std::string_view domainID) {
  return DomainShow(crn, domainID).Result.Name;
}

models::DomainResponse QuarnClient::DomainUpdate(std::string_view crn, std::string_view domainID,
                                                 bool paused) {
  models::DomainResponse answer;
  // true pauses the zone and false resumes it.
  patch(getDomainsURL(crn, domainID), nlohmann::ordered_json{{"paused", paused}}, answer);
  return answer;
}

std::vector<std::string> QuarnClient::DomainRemove(std::string_view crn, std::string_view domainID) {
  models::DomainRemoveResponse answer;
  delete_(getDomainsURL(crn, domainID), answer);
  // Messages that are absent give an empty vector; the tests show this for a result with no
  // messages and for an empty 200 body.
  return answer.Messages.value_or(std::vector<std::string>{});
}

bool QuarnClient::DomainActivationCheck(std::string_view crn, std::string_view domainID) {
  // No body at all: the service takes the request itself as the order to check.
  auto request = sdk::rest::PutRequest(getURL(Path("/%s/zones/%s/activation_check", crn, {domainID})));
  models::DomainActivationCheckResponse answer;
  do_(request, answer);
  // true only when the answer has a messages list and that list is not empty; an absent or empty
  // list gives false.
  return answer.Messages && !answer.Messages->empty();
}

// The answer is decoded into the record the caller passes in.
void QuarnClient::DomainDNSSecShow(std::string_view crn, std::string_view domainID,
                                   models::DomainDNSSecResponse& respV) {
  get(Path("/%s/zones/%s/dnssec", crn, {domainID}), respV);
}

}  // namespace quarn::api
