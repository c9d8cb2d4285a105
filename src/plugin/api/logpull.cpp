/*
 * Builds the log pull request for one of three endpoints: the list of available fields, the logs
 * of one ray id, or the logs received in a time window. Logpull sends it and returns the body,
 * reformatting the field list for reading; LogpullStream sends the same kind of request but hands
 * the body to a writer and never asks for the field list.
 */
#include <cstdint>
#include <string>
#include <string_view>

#include "plugin/api/path.hpp"
#include "plugin/api/quarn_client.hpp"
#include "plugin/models/display.hpp"
#include "plugin/models/json_fields.hpp"
#include "support/json_writer.hpp"

namespace quarn::api {
namespace {

// The field list as the user reads it: the text members in key order.
std::string FieldList(const std::string& body) {
  // An answer that is not a JSON object fails with at most its first 200 characters quoted.
  const auto answer = models::json_fields::Parse(body);
  if (!answer.is_object())
    throw models::DecodeError::Text("the list of log fields is not a JSON object: " + body.substr(0, 200));
  // Members whose value is not text are dropped; the rest print with a four-space indent.
  nlohmann::json fields = nlohmann::json::object();  // sorted keys
  for (auto it = answer.begin(); it != answer.end(); ++it)
    if (it.value().is_string()) fields[it.key()] = it.value();
  return support::json::Indent(fields, 4);
}

// The request of a log pull: the field list, else one ray id's logs, else
// the window's, each with the query values it takes.
sdk::rest::Request LogsRequest(const QuarnClient& client, std::string_view crn, std::string_view domainID,
                               bool availableFields, const std::string& rayID, const std::string& fields,
                               const std::string& start, const std::string& end, std::int64_t count,
                               double sample, const std::string& timestamps) {
  std::string path;
  // The field list wins over a ray id, and a ray id over the window, when more than one is given.
  if (availableFields)
    path = Path("/logpull/%s/zones/%s/logs/received/fields", crn, {domainID});
  else if (!rayID.empty())
    path = Path("/logpull/%s/zones/%s/logs/rayids/%s", crn, {domainID, rayID});
  else
    path = Path("/logpull/%s/zones/%s/logs/received", crn, {domainID});
  auto request = sdk::rest::GetRequest(client.getURL(path));
  // The field list endpoint takes no query values.
  if (!availableFields) {
    if (!fields.empty()) request.Query("fields", fields);
    if (!timestamps.empty()) request.Query("timestamps", timestamps);
    // Window bounds, count and sample apply only to the window's logs; count -1 and sample 1.0
    // mean unset, so sample 0.1 is sent and 1.0 is not.
    if (rayID.empty()) {
      if (!start.empty()) request.Query("start", start);
      if (!end.empty()) request.Query("end", end);
      if (count != -1) request.Query("count", std::to_string(count));
      if (sample != 1.0) request.Query("sample", models::display::Number(sample));
    }
  }
  return request;
}

}  // namespace

std::string QuarnClient::Logpull(std::string_view crn, std::string_view domainID, bool availableFields,
                                 const std::string& rayID, const std::string& fields,
                                 const std::string& start, const std::string& end, std::int64_t count,
                                 double sample, const std::string& timestamps) {
  auto request = LogsRequest(*this, crn, domainID, availableFields, rayID, fields, start, end, count, sample,
                             timestamps);
  auto response = do_(request);
  // Only the field list is reformatted; log lines are returned as the server sent them.
  if (availableFields) return FieldList(response.Body);
  return response.Body;
}

void QuarnClient::LogpullStream(std::string_view crn, std::string_view domainID, const std::string& rayID,
                                const std::string& fields, const std::string& start, const std::string& end,
                                std::int64_t count, double sample, const std::string& timestamps,
                                const sdk::http::BodyWriter& body) {
  // Passing false for the field list means a stream always fetches logs, never the field list.
  auto request =
      LogsRequest(*this, crn, domainID, false, rayID, fields, start, end, count, sample, timestamps);
  stream_(request, body);
}

}  // namespace quarn::api
