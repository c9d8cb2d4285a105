/*
 * Fetches a pool or range application as an untyped value through the client's get. It returns
 * only the answer's result, so settings the program does not model survive.
 */
#include "plugin/api/fetched.hpp"

#include <string>
#include <utility>

#include "plugin/models/response.hpp"

namespace quarn::api {
namespace {

// If the answer has no result, the value stays as default-constructed.
utils::Value Result(QuarnClient& client, const std::string& path) {
  models::Envelope<utils::Value> answer;
  client.get(path, answer);
  return std::move(answer.Result);
}

}  // namespace

utils::Value GlbPoolShowJSON(QuarnClient& client, std::string_view crn, std::string_view id) {
  return Result(client, QuarnClient::getGlbPoolsURL(crn, id));
}

utils::Value RangeShowJSON(QuarnClient& client, std::string_view crn, std::string_view domainID,
                           std::string_view appID) {
  return Result(client, QuarnClient::getRangeURL(crn, domainID, appID));
}

}  // namespace quarn::api
