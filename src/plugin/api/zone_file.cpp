#include "plugin/api/path.hpp"
#include "plugin/api/quarn_client.hpp"

namespace quarn::api {

std::string QuarnClient::getDnsRecordsBulkURL(std::string_view crn, std::string_view domainID) {
  return Path("/%s/zones/%s/dns_records_bulk", crn, {domainID});
}

models::DnsRecordsImportResponse QuarnClient::DnsRecordsImport(std::string_view crn,
                                                               std::string_view domainID,
                                                               std::string fileName,
                                                               std::shared_ptr<std::istream> file) {
  // The request keeps the bytes it read at the first build, so the resend
  // after a token refresh uploads the same file.
  auto request = sdk::rest::PostRequest(getURL(getDnsRecordsBulkURL(crn, domainID)))
                     .File("file", sdk::rest::File{std::move(fileName), std::move(file), ""});
  models::DnsRecordsImportResponse answer;
  do_(request, answer);
  // The service may report the import's findings on the envelope instead.
  if (answer.Messages) answer.Result.Messages = answer.Messages;
  return answer;
}

void QuarnClient::DnsRecordsExport(std::string_view crn, std::string_view domainID, std::ostream& w) {
  auto request = sdk::rest::GetRequest(getURL(getDnsRecordsBulkURL(crn, domainID)));
  do_(request, w);
}

}  // namespace quarn::api
