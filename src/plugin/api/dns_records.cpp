/*
 * Builds the DNS-record paths of a zone and runs create, list, show, update and delete through the
 * client's shared request helpers. Each call decodes the service's answer into a response model.
 * getDnsRecordsURL is the one place these paths are made, and an empty record id gives the
 * collection path. Only the list builds its own request, because it has to add query parameters
 * before sending.
 */
#include "plugin/api/path.hpp"
#include "plugin/api/quarn_client.hpp"

namespace quarn::api {

std::string QuarnClient::getDnsRecordsURL(std::string_view crn, std::string_view domainID,
                                          std::string_view recordID) {
  // The ids go to Path as arguments. The tests show each one percent-encoded into a single
  // segment, so "r/1" becomes r%2F1.
  if (recordID.empty()) return Path("/%s/zones/%s/dns_records", crn, {domainID});
  return Path("/%s/zones/%s/dns_records/%s", crn, {domainID, recordID});
}

models::DnsRecordResponse QuarnClient::DnsRecordCreate(std::string_view crn, std::string_view domainID,
                                                       std::string body) {
  models::DnsRecordResponse answer;
  // The body is sent as the caller's text, unchecked and unchanged.
  post(getDnsRecordsURL(crn, domainID), std::move(body), answer);
  return answer;
}

models::DnsRecordsResponse QuarnClient::DnsRecordsList(std::string_view crn, std::string_view domainID,
                                                       const std::string& recordType, const std::string& name,
                                                       const std::string& content, const std::string& order,
                                                       const std::string& direction, const std::string& match,
                                                       std::int64_t page, std::int64_t perPage) {
  auto request = sdk::rest::GetRequest(getURL(getDnsRecordsURL(crn, domainID)));
  // The filters are held by pointer, so building the table copies no strings. The loop below skips
  // empty values, so an empty filter and an absent one look the same to the service.
  const std::pair<const char*, const std::string*> filters[] = {
      {"type", &recordType}, {"name", &name},           {"content", &content},
      {"order", &order},     {"direction", &direction}, {"match", &match},
  };
  for (const auto& [key, value] : filters)
    if (!value->empty()) request.Query(key, *value);
  // Sent whatever their value: the service, not the client, judges a page.
  request.Query("page", std::to_string(page));
  // A page of 0 and a size of -5, for example, go out as "0" and "-5".
  request.Query("per_page", std::to_string(perPage));
  models::DnsRecordsResponse answer;
  // The tests show that an empty answer body throws ErrEmptyResponseBody, and that a field of the
  // wrong JSON type throws std::runtime_error.
  do_(request, answer);
  return answer;
}

models::DnsRecordResponse QuarnClient::DnsRecordShow(std::string_view crn, std::string_view domainID,
                                                     std::string_view recordID) {
  models::DnsRecordResponse answer;
  get(getDnsRecordsURL(crn, domainID, recordID), answer);
  return answer;
}

models::DnsRecordResponse QuarnClient::DnsRecordUpdate(std::string_view crn, std::string_view domainID,
                                                       std::string_view recordID, std::string body) {
  models::DnsRecordResponse answer;
  put(getDnsRecordsURL(crn, domainID, recordID), std::move(body), answer);
  return answer;
}

void QuarnClient::DnsRecordDelete(std::string_view crn, std::string_view domainID,
                                  std::string_view recordID) {
  // delete_ reads no answer, so an empty 200 counts as success. An error status throws
  // sdk::rest::ErrorResponse carrying the status and the raw body.
  delete_(getDnsRecordsURL(crn, domainID, recordID));
}

}  // namespace quarn::api
