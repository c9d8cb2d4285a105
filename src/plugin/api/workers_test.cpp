/*
 * Tests the Workers script and route calls against the fake service. They check that script bytes
 * travel unchanged in both directions with the right content type, that a failed download writes
 * nothing, and that names and route ids are percent-encoded as a single path segment. Route calls
 * are table-driven per HTTP method.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "plugin/api/api_testing.hpp"
#include "plugin/api/quarn_client.hpp"

namespace quarn::api {
namespace {

using testsupport::PercentEncode;

using testing::kCRN;
// Script paths sit at instance level, with no zone.
const std::string kScripts = std::string("/v1/") + kCRN + "/workers/scripts";
// Route paths are expected under zone "z1".
const std::string kRoutes = std::string("/v1/") + kCRN + "/zones/z1/workers/routes";

// Quotes, backslashes, a line break and bytes beyond ASCII: none may be
// escaped or re-encoded on the way.
const std::string kScript =
    "addEventListener(\"fetch\", e => {\n  e.respondWith(\"\\u00e9 \xC3\xA9\");\n});\n";

class WorkersTest : public testing::ClientFixture {};

// Create and update share one path and must both send kScript byte for byte.
TEST_F(WorkersTest, ScriptUploadSendsTheBytesAsJavaScript) {
  // The slash in the name is encoded, so the name stays one segment.
  const std::string one = kScripts + "/" + PercentEncode("my/script");
  struct Case {
    const char* method;
    std::function<models::WorkersScriptResponse(QuarnClient&)> call;
  };
  const Case cases[] = {
      {"POST", [](QuarnClient& c) { return c.WorkersScriptCreate(kCRN, "my/script", kScript); }},
      {"PUT", [](QuarnClient& c) { return c.WorkersScriptUpdate(kCRN, "my/script", kScript); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    // One route is registered per method, so each case's request is recorded apart from the
    // others.
    fake.On(c.method, one).RespondJson({{"success", true}, {"result", {{"id", "my/script"}, {"size", 42}}}});

    auto answer = c.call(Client());

    EXPECT_EQ(answer.Result.ID, "my/script");
    EXPECT_EQ(answer.Result.Size, 42);
    auto sent = fake.Requests(c.method, one);
    ASSERT_EQ(sent.size(), 1u);
    // Compared as raw text: any JSON quoting or re-encoding of the script would change it.
    EXPECT_EQ(sent[0].body, kScript);
    EXPECT_EQ(sent[0].Header("Content-Type"), "application/javascript");
  }
}

TEST_F(WorkersTest, ScriptDownloadCopiesTheBytesAndWritesNothingOnAnError) {
  // The script is served as plain text, not as a JSON envelope, so Show must copy it rather than
  // decode it.
  fake.On("GET", kScripts + "/s1")
      .Respond(testsupport::Response::Text(kScript, 200, "application/javascript"));
  fake.On("GET", kScripts + "/s2").Respond(404, "no such script");

  std::ostringstream got;
  Client().WorkersScriptShow(kCRN, "s1", got);
  EXPECT_EQ(got.str(), kScript);

  std::ostringstream none;
  // On a 404 the call throws ErrorResponse, and the next line shows that nothing partial was
  // written.
  EXPECT_THROW(Client().WorkersScriptShow(kCRN, "s2", none), sdk::rest::ErrorResponse);
  EXPECT_EQ(none.str(), "");
}

TEST_F(WorkersTest, ScriptListAndDeleteAreAtInstanceLevel) {
  fake.On("GET", kScripts)
      .RespondJson({{"success", true}, {"result", {{{"id", "s1"}, {"etag", "e1"}}, {{"id", "s2"}}}}});
  fake.On("DELETE", kScripts + "/s1").RespondJson({{"success", true}, {"result", {{"id", "s1"}}}});
  // A successful delete with an empty body must still decode, which gives an empty Result.ID.
  fake.On("DELETE", kScripts + "/s2").Respond(200, "");

  auto list = Client().WorkersScriptList(kCRN);
  ASSERT_EQ(list.Result.size(), 2u);
  // Only the first script in the list carries an etag.
  EXPECT_EQ(list.Result.begin()->Etag, "e1");
  EXPECT_EQ(Client().WorkersScriptDelete(kCRN, "s1").Result.ID, "s1");
  EXPECT_EQ(Client().WorkersScriptDelete(kCRN, "s2").Result.ID, "");
}

TEST_F(WorkersTest, RouteOperationsCarryTheZoneAndAJsonBody) {
  // "../r1" is encoded, so it cannot step out of the routes path.
  const std::string one = kRoutes + "/" + PercentEncode("../r1");
  const auto route = nlohmann::ordered_json{{"id", "r1"}, {"pattern", "example.com/*"}, {"script", "s1"}};
  struct Case {
    const char* method;
    std::string path;
    std::function<models::WorkersRouteResponse(QuarnClient&)> call;
    std::string wantBody;
  };
  const std::string body = R"({"pattern":"example.com/*","script":"s1"})";
  const Case cases[] = {
      {"POST", kRoutes,
       [](QuarnClient& c) { return c.WorkersRouteCreate(kCRN, "z1", "example.com/*", "s1"); }, body},
      {"PUT", one,
       [](QuarnClient& c) { return c.WorkersRouteUpdate(kCRN, "z1", "../r1", "example.com/*", "s1"); }, body},
      {"GET", one, [](QuarnClient& c) { return c.WorkersRouteShow(kCRN, "z1", "../r1"); }, ""},
      {"DELETE", one, [](QuarnClient& c) { return c.WorkersRouteDelete(kCRN, "z1", "../r1"); }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    fake.On(c.method, c.path).RespondJson({{"success", true}, {"result", route}});

    auto answer = c.call(Client());

    EXPECT_EQ(answer.Result.Pattern, "example.com/*");
    auto sent = fake.Requests(c.method, c.path);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, c.wantBody);
    // Content-Type is checked only for the cases that send a body.
    if (!c.wantBody.empty()) {
      EXPECT_EQ(sent[0].Header("Content-Type"), "application/json");
    }
  }

  // The route list reads a bare array of routes from the collection path.
  fake.On("GET", kRoutes).RespondJson({{"success", true}, {"result", {route}}});
  EXPECT_EQ(Client().WorkersRouteList(kCRN, "z1").Result.size(), 1u);
}

}  // namespace
}  // namespace quarn::api
