/*
 * Client calls for Workers scripts, which are addressed per instance, and Workers routes, which
 * are addressed per zone. Each call builds its path with Path, turns it into a URL with getURL,
 * and sends it through do_ or the get/delete_ helpers into a response model. Scripts go up as raw
 * bytes with a JavaScript content type. Routes go up as a JSON body holding the pattern and the
 * script name. Show writes the script's bytes straight to the caller's stream instead of decoding
 * them.
 */
#include <nlohmann/json.hpp>

#include "plugin/api/path.hpp"
#include "plugin/api/quarn_client.hpp"

namespace quarn::api {
namespace {

// A script goes up as its own bytes, not as a JSON text.
sdk::rest::Request ScriptUpload(sdk::rest::Request request, std::string script) {
  // The script text is moved into the body unchanged, and the workers test expects it byte for
  // byte together with this content type.
  return std::move(request).Body(std::move(script)).Set("Content-Type", "application/javascript");
}

// An ordered_json keeps "pattern" before "script", so the body text is always
// {"pattern":...,"script":...}; the route test compares that exact text.
nlohmann::ordered_json RouteBody(const std::string& pattern, const std::string& scriptName) {
  return {{"pattern", pattern}, {"script", scriptName}};
}

}  // namespace

// An empty name gives the scripts collection, which the list uses. A non-empty name goes in the
// braced list and is encoded as a single segment, so "my/script" is sent as my%2Fscript.
std::string QuarnClient::getWorkersScriptURL(std::string_view crn, std::string_view scriptName) {
  if (scriptName.empty()) return Path("/%s/workers/scripts", crn);
  return Path("/%s/workers/scripts/%s", crn, {scriptName});
}

// Both zoneID and routeID are encoded as segments. An empty routeID addresses the routes
// collection, which create and list use.
std::string QuarnClient::getWorkersRouteURL(std::string_view crn, std::string_view zoneID,
                                            std::string_view routeID) {
  if (routeID.empty()) return Path("/%s/zones/%s/workers/routes", crn, {zoneID});
  return Path("/%s/zones/%s/workers/routes/%s", crn, {zoneID, routeID});
}

models::WorkersScriptResponse QuarnClient::WorkersScriptCreate(std::string_view crn,
                                                               std::string_view scriptName,
                                                               std::string scriptStr) {
  // Create POSTs the script to its own named path, not to the collection.
  auto request = ScriptUpload(sdk::rest::PostRequest(getURL(getWorkersScriptURL(crn, scriptName))),
                              std::move(scriptStr));
  models::WorkersScriptResponse answer;
  do_(request, answer);
  return answer;
}

models::WorkersScriptResponse QuarnClient::WorkersScriptUpdate(std::string_view crn,
                                                               std::string_view scriptName,
                                                               std::string scriptStr) {
  // Update has the same path and body as create, sent with PUT.
  auto request =
      ScriptUpload(sdk::rest::PutRequest(getURL(getWorkersScriptURL(crn, scriptName))), std::move(scriptStr));
  models::WorkersScriptResponse answer;
  do_(request, answer);
  return answer;
}

models::WorkersScriptsResponse QuarnClient::WorkersScriptList(std::string_view crn) {
  models::WorkersScriptsResponse answer;
  get(getWorkersScriptURL(crn), answer);
  return answer;
}

// The response body is copied to w; the tests show that an error status throws and leaves w empty.
void QuarnClient::WorkersScriptShow(std::string_view crn, std::string_view scriptName, std::ostream& w) {
  auto request = sdk::rest::GetRequest(getURL(getWorkersScriptURL(crn, scriptName)));
  do_(request, w);
}

models::WorkersScriptResponse QuarnClient::WorkersScriptDelete(std::string_view crn,
                                                               std::string_view scriptName) {
  models::WorkersScriptResponse answer;
  // The tests show that an empty 200 body decodes to a default response, so Result.ID is "".
  delete_(getWorkersScriptURL(crn, scriptName), answer);
  return answer;
}

models::WorkersRouteResponse QuarnClient::WorkersRouteCreate(std::string_view crn, std::string_view zoneID,
                                                             const std::string& pattern,
                                                             const std::string& scriptName) {
  // Create posts to the collection, and the route's id comes back in the answer.
  auto request =
      sdk::rest::PostRequest(getURL(getWorkersRouteURL(crn, zoneID))).Body(RouteBody(pattern, scriptName));
  models::WorkersRouteResponse answer;
  do_(request, answer);
  return answer;
}

models::WorkersRouteResponse QuarnClient::WorkersRouteUpdate(std::string_view crn, std::string_view zoneID,
                                                             std::string_view routeID,
                                                             const std::string& pattern,
                                                             const std::string& scriptName) {
  // Update PUTs the whole pattern and script pair to the route's own path.
  auto request = sdk::rest::PutRequest(getURL(getWorkersRouteURL(crn, zoneID, routeID)))
                     .Body(RouteBody(pattern, scriptName));
  models::WorkersRouteResponse answer;
  do_(request, answer);
  return answer;
}

models::WorkersRoutesResponse QuarnClient::WorkersRouteList(std::string_view crn, std::string_view zoneID) {
  models::WorkersRoutesResponse answer;
  get(getWorkersRouteURL(crn, zoneID), answer);
  return answer;
}

models::WorkersRouteResponse QuarnClient::WorkersRouteShow(std::string_view crn, std::string_view zoneID,
                                                           std::string_view routeID) {
  models::WorkersRouteResponse answer;
  get(getWorkersRouteURL(crn, zoneID, routeID), answer);
  return answer;
}

models::WorkersRouteResponse QuarnClient::WorkersRouteDelete(std::string_view crn, std::string_view zoneID,
                                                             std::string_view routeID) {
  models::WorkersRouteResponse answer;
  // Like the script delete, this decodes whatever answer comes back into the response model.
  delete_(getWorkersRouteURL(crn, zoneID, routeID), answer);
  return answer;
}

}  // namespace quarn::api
