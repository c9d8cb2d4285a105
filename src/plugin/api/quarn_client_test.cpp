/*
 * Tests the client against the fixture's fake HTTP server: how URLs are built, how endpoints are
 * chosen, the one resend after a 401 with a refreshed IAM token (shared by concurrent requests),
 * how ids are escaped on the wire, and how answers are read and refused. Each test queues answers
 * on `fake` with On, Times or SetGuard. It then calls through Client() and checks what the fake
 * recorded in Requests, plus the decoded answer or the exception thrown. The history in `fake`
 * lasts the whole test, so counts taken inside a loop are measured from a saved starting size.
 */
#include "plugin/api/quarn_client.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>

#include "plugin/api/api_testing.hpp"
#include "plugin/api/path.hpp"
#include "sdk/skyvar/http/message.hpp"
#include "support/parallel.hpp"
#include "tests/support/arrival_latch.hpp"
#include "tests/support/iam_service.hpp"

namespace quarn::api::quarn_client_test {
namespace {

using testsupport::Response;

using testing::kCRN;
// A zone's operation path, and the path the service sees.
const std::string kZone = std::string("/") + kCRN + "/zones/z1";
const std::string kZonePath = "/v1" + kZone;

class QuarnClientTest : public testing::ClientFixture {
 protected:
  // The record a request is decoded into.
  using Answer = nlohmann::json;
};

TEST_F(QuarnClientTest, URLRulePutsV1BeforeUnversionedPaths) {
  struct Case {
    std::string path, want;
  };
  const std::string base = fake.BaseUrl();
  // A path that already starts with "/v1" or "/v2" is kept as is, even "/v1abc" with no slash
  // after it. Any other path, including "/v3/x" and the upper-case "/V1/x", gets "/v1" put in
  // front, so "/v3/x" becomes base + "/v1/v3/x".
  const Case cases[] = {
      {kZone, base + "/v1/" + kCRN + "/zones/z1"},
      {std::string("/v2/") + kCRN + "/zones/z1/overview", base + "/v2/" + kCRN + "/zones/z1/overview"},
      {"/v1/x", base + "/v1/x"},
      {"/v1abc", base + "/v1abc"},
      {"/v2", base + "/v2"},
      {"/v3/x", base + "/v1/v3/x"},
      {"/V1/x", base + "/v1/V1/x"},
      {"/logpull/x", base + "/v1/logpull/x"},
  };
  // The path is streamed into the failure message so a mismatch names its case.
  for (const auto& c : cases) EXPECT_EQ(Client().getURL(c.path), c.want) << c.path;
}

TEST_F(QuarnClientTest, TakesTheEnvironmentFromTheHostEndpoint) {
  env.Unset("QUARN_API_ENDPOINT");
  env.Unset("QUARN_RC_ENDPOINT");
  host.APIEndpoint("https://test.cloud.orvane.com");
  // With both environment overrides removed, the endpoints can only come from the host's API
  // endpoint and the name given here.
  Client().SetQuarnEndpoint("quarnline-svcs-dev");

  EXPECT_EQ(Client().QuarnEndpoint(), DEVELOPMENT_QUARN_ENDPOINT);
  EXPECT_EQ(Client().RCEndpoint(), STAGING_RC_ENDPOINT);
  EXPECT_EQ(Client().CatalogEndpoint(), fake.BaseUrl() + "/api/v1");
}

// Each kind of body must reach the service twice byte for byte: once with
// the stored token, once with the refreshed one in both headers.
TEST_F(QuarnClientTest, Resends401OnceWithTheRefreshedTokenAndTheSameBody) {
  // IamTokenEndpoint is set up for three cases. Each case below uses one refresh and one of the
  // three accepted POST answers; the 401s come from RejectStaleTokens rather than from the On
  // rule.
  testsupport::IamTokenEndpoint iam(fake, testsupport::kInitialRefreshToken, 3);
  iam.RejectStaleTokens();
  fake.On("POST", kZonePath).Times(3).RespondJson({{"success", true}});

  struct Case {
    const char* name;
    std::function<void(QuarnClient&, Answer&)> call;
  };
  const Case cases[] = {
      {"text body", [](QuarnClient& c, Answer& a) { c.post(kZone, "{\"a\": 1}", a); }},
      {"JSON value",
       [](QuarnClient& c, Answer& a) {
         auto request =
             sdk::rest::PostRequest(c.getURL(kZone)).Body(std::map<std::string, bool>{{"paused", true}});
         c.do_(request, a);
       }},
      {"multipart upload",
       [](QuarnClient& c, Answer& a) {
         auto request =
             sdk::rest::PostRequest(c.getURL(kZone))
                 .File("file", {"zone.txt", std::make_shared<std::istringstream>("a IN A 1.2.3.4\n"), ""});
         c.do_(request, a);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh run each time, starting from the stored token.
    client.reset();
    // Giving the host the endpoint's current refresh token lets this case's refresh succeed after
    // the earlier cases have already refreshed.
    host.IAMRefreshToken(iam.refresh_token());
    // The token stored on the host before the call is the stale one the first send must carry.
    std::string stale = host.json()["IAMToken"];
    // The fake keeps the requests of earlier cases, so this case's two sends are found at indexes
    // `before` and `before + 1`.
    size_t before = fake.Requests("POST", kZonePath).size();
    Answer answer;

    c.call(Client(), answer);

    EXPECT_EQ(answer, (Answer{{"success", true}}));
    auto sent = fake.Requests("POST", kZonePath);
    ASSERT_EQ(sent.size(), before + 2);
    const auto& first = sent[before];
    const auto& second = sent[before + 1];
    EXPECT_EQ(first.status, 401);
    EXPECT_EQ(first.Header("Authorization"), stale);
    EXPECT_EQ(first.Header("X-AUTH-USER-TOKEN"), stale);
    EXPECT_EQ(second.Header("Authorization"), iam.token());
    EXPECT_EQ(second.Header("X-AUTH-USER-TOKEN"), iam.token());
    EXPECT_EQ(second.status, 200);
    // Content type, body and every multipart part are compared. A resend that reread an exhausted
    // upload stream, or rebuilt the body differently, would differ here.
    EXPECT_EQ(second.Header("Content-Type"), first.Header("Content-Type"));
    EXPECT_EQ(second.body, first.body);
    ASSERT_EQ(second.parts.size(), first.parts.size());
    for (size_t i = 0; i < first.parts.size(); ++i)
      EXPECT_EQ(second.parts[i].content, first.parts[i].content);
    // The host keeps the new token for later runs.
    EXPECT_EQ(context->IAMToken(), iam.token());
  }
}

TEST_F(QuarnClientTest, LaterRequestsCarryTheRefreshedToken) {
  testsupport::IamTokenEndpoint iam(fake, testsupport::kInitialRefreshToken, 1);
  iam.RejectStaleTokens();
  // Only two GET answers are queued, yet three GETs are expected. The first is rejected as stale,
  // its resend takes one answer, and the second call already carries the new token.
  fake.On("GET", kZonePath).Times(2).RespondJson({{"n", 1}});
  fake.On("DELETE", kZonePath).Respond(204);
  Answer answer;

  Client().get(kZone, answer);
  Client().get(kZone, answer);
  Client().delete_(kZone);

  EXPECT_EQ(iam.refreshes(), 1);
  EXPECT_EQ(fake.Requests("GET", kZonePath).size(), 3u);
  ASSERT_EQ(fake.Requests("DELETE", kZonePath).size(), 1u);
  // The delete carries the refreshed token without any further refresh.
  EXPECT_EQ(fake.Requests("DELETE", kZonePath)[0].Header("X-AUTH-USER-TOKEN"), iam.token());
}

TEST_F(QuarnClientTest, ASecond401IsTheErrorWithoutAnotherRefresh) {
  testsupport::IamTokenEndpoint iam(fake, testsupport::kInitialRefreshToken, 1);
  // Every request except the token refresh is refused, so the resend with the new token is refused
  // too.
  fake.SetGuard([](const testsupport::RecordedRequest& r) -> std::optional<Response> {
    if (r.path == testsupport::kIamTokenPath) return std::nullopt;
    return Response::Text("still not allowed", 401);
  });
  Answer answer;

  try {
    Client().get(kZone, answer);
    FAIL() << "no error";
  } catch (const sdk::rest::ErrorResponse& e) {
    // The error reported is the resend's 401, with its body as the message.
    EXPECT_EQ(e.StatusCode, 401);
    EXPECT_EQ(e.Message, "still not allowed");
  }
  EXPECT_EQ(iam.refreshes(), 1);
  // One original send plus exactly one resend.
  EXPECT_EQ(fake.Requests("GET", kZonePath).size(), 2u);
}

TEST_F(QuarnClientTest, AFailedRefreshIsTheErrorInsteadOfThe401) {
  env.Unset("IAM_ENDPOINT");
  // With no IAM endpoint from either the environment or the host, the refresh cannot start.
  host.IAMEndpoint("");
  fake.On("GET", kZonePath).Respond(401, "expired");
  Answer answer;

  try {
    Client().get(kZone, answer);
    FAIL() << "no error";
  } catch (const sdk::rest::ErrorResponse& e) {
    FAIL() << "the 401 was reported: " << e.what();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "IAM endpoint is not set");
  }
  // Only the first GET is sent: nothing is resent and no token request is made.
  EXPECT_EQ(fake.Requests().size(), 1u);
}

TEST_F(QuarnClientTest, OtherFailuresAreNotResent) {
  // A 403 answer must reach the caller unchanged, with no refresh and no resend.
  fake.On("PUT", kZonePath).Respond(403, R"({"success":false})");
  Answer answer;

  try {
    Client().put(kZone, "{}", answer);
    FAIL() << "no error";
  } catch (const sdk::rest::ErrorResponse& e) {
    EXPECT_EQ(e.StatusCode, 403);
    // The message is the raw answer body, not a decoded reason.
    EXPECT_EQ(e.Message, R"({"success":false})");
  }
  EXPECT_EQ(fake.Requests().size(), 1u);
}

// As many requests as a group sends at once all meet the 401 before any
// refresh is done: one refresh serves them all, and every one is resent with
// its token.
TEST_F(QuarnClientTest, ConcurrentRequestsWithAStaleTokenShareOneRefresh) {
  // The count is kept at kMaxInFlight because the latch opens only once every stale request is
  // blocked in it at the same time.
  constexpr int kRequests = static_cast<int>(support::kMaxInFlight);
  testsupport::IamTokenEndpoint iam(fake, testsupport::kInitialRefreshToken, 1);
  testsupport::ArrivalLatch stale(kRequests);
  // Requests that carry the issued token pass on to the On rule. Every other request waits in the
  // latch until all kRequests have arrived, and only then gets its 401.
  fake.SetGuard([&](const testsupport::RecordedRequest& r) -> std::optional<Response> {
    if (r.path == testsupport::kIamTokenPath) return std::nullopt;
    if (!iam.token().empty() && r.Header("Authorization") == iam.token()) return std::nullopt;
    stale.ArriveAndWait();
    return Response::Text("expired", 401);
  });
  fake.On("GET", kZonePath).Times(kRequests).RespondJson({{"ok", true}});
  // The client is built here, before the threads start, so that all of them call the same
  // `client`.
  Client();

  std::vector<Answer> answers(kRequests);
  support::Parallelize(kRequests, [&](size_t i) { client->get(kZone, answers[i]); });

  // Every request met the latch before the single refresh, and each was resent to get its own
  // answer.
  EXPECT_EQ(stale.arrived(), kRequests);
  EXPECT_EQ(iam.refreshes(), 1);
  for (const auto& a : answers) EXPECT_EQ(a, (Answer{{"ok", true}}));
}

// An id reaches the service inside its own segment: neither the client nor
// libcurl may fold "..", end the path at "?" or "#", or split it at "/".
TEST_F(QuarnClientTest, IdsStayInTheirSegmentOnTheWire) {
  struct Case {
    std::string id, target;
  };
  // Only the id is escaped: "." becomes %2E, "/" becomes %2F, "?" becomes %3F and "#" becomes %23,
  // while "=" is left as it is. For example, "../../other" goes out as "..%2F..%2Fother".
  const Case cases[] = {
      {"..", kZonePath + "/dns_records/%2E%2E"},
      {"../../other", kZonePath + "/dns_records/..%2F..%2Fother"},
      {"r?page=2", kZonePath + "/dns_records/r%3Fpage=2"},
      {"r#1", kZonePath + "/dns_records/r%231"},
  };
  for (const auto& c : cases) fake.On("DELETE", c.target).Respond(204);
  // The rule is registered with its dot segments in place, so a folded path would not match it.
  fake.On("GET", kZonePath + "/dns_records/./x/../y").Respond(200, "{}");

  for (const auto& c : cases) {
    // kCRN fills the first %s as given, while "z1" and the id fill the others.
    Client().delete_(Path("/%s/zones/%s/dns_records/%s", kCRN, {"z1", c.id}));
    EXPECT_EQ(fake.Requests().back().target, c.target);
  }
  // Dot segments written into a path by an operation go out as written too.
  Answer answer;
  Client().get(kZone + "/dns_records/./x/../y", answer);
  EXPECT_EQ(fake.Requests().back().target, kZonePath + "/dns_records/./x/../y");
}

TEST_F(QuarnClientTest, GetIntoAStreamReceivesTheRawBody) {
  // The body is plain text, so the stream must receive it without any JSON decoding.
  fake.On("GET", kZonePath + "/dns_records_bulk").Respond(Response::Text("a 300 IN A 1.2.3.4\n", 200));
  std::ostringstream out;

  Client().get(kZone + "/dns_records_bulk", out);

  EXPECT_EQ(out.str(), "a 300 IN A 1.2.3.4\n");
}

// The service has deleted once it answers with a success status: whatever
// the body, the delete is done, unless the answer says success false.
TEST_F(QuarnClientTest, DeleteSucceedsOnAny2xxWhateverItsBodyUnlessRefused) {
  // The queued answers are used in order, one per call below: 204, 200 with text, 204, two success
  // envelopes, a refusal, then 404.
  fake.On("DELETE", kZonePath).Respond(204);
  fake.On("DELETE", kZonePath).Respond(200, "not even JSON");
  fake.On("DELETE", kZonePath).Respond(204);
  fake.On("DELETE", kZonePath)
      .RespondJson({{"success", true}, {"messages", {"gone"}}, {"result", {{"id", "r1"}}}});
  fake.On("DELETE", kZonePath).RespondJson({{"success", true}, {"result", "r1"}});
  fake.On("DELETE", kZonePath).RespondJson({{"success", false}, {"errors", {"locked"}}});
  fake.On("DELETE", kZonePath).Respond(404, "gone");

  EXPECT_NO_THROW(Client().delete_(kZone));
  EXPECT_NO_THROW(Client().delete_(kZone));
  models::DeleteResponse empty, texts, other, refused;
  EXPECT_NO_THROW(Client().delete_(kZone, empty));
  // A 204 has no body, so `Success` keeps its default of false and no error is raised.
  EXPECT_FALSE(empty.Success);
  // What fits is read; messages given as texts do not stop the rest.
  EXPECT_NO_THROW(Client().delete_(kZone, texts));
  EXPECT_TRUE(texts.Success);
  EXPECT_EQ(texts.Result.Id, "r1");
  // Here "result" is a string that cannot fill the record, so `Id` stays empty while `Success` is
  // still read as true.
  EXPECT_NO_THROW(Client().delete_(kZone, other));
  EXPECT_TRUE(other.Success);
  EXPECT_EQ(other.Result.Id, "");
  EXPECT_THROW(Client().delete_(kZone, refused), RefusalError);
  // A 404 is an HTTP error, not a refusal.
  EXPECT_THROW(Client().delete_(kZone), sdk::rest::ErrorResponse);
}

TEST_F(QuarnClientTest, PatchSendsTextUnchangedAndOtherValuesAsJSON) {
  fake.On("PATCH", kZonePath).Times(2).RespondJson({{"ok", true}});
  Answer answer;

  Client().patch(kZone, std::string("{ \"value\" : \"on\" }"), answer);
  Client().patch(kZone, std::map<std::string, std::string>{{"value", "a<b"}}, answer);

  auto sent = fake.Requests("PATCH", kZonePath);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].body, "{ \"value\" : \"on\" }");
  EXPECT_EQ(sent[1].body, R"({"value":"a\u003cb"})");
}

// An answer that says success false is a refusal whatever else it holds and
// whatever the operation decodes it into; its errors are the service's.
TEST_F(QuarnClientTest, AnAnswerThatSaysSuccessFalseIsARefusal) {
  const std::string kFailed = "The service answered that the request failed:";
  const std::string kNoReason = "The service answered that the request failed, without giving a reason.";
  struct Case {
    std::string body;
    std::string want;
  };
  // Each error goes on its own line after kFailed. An entry with both fields reads "code:
  // message"; otherwise its message or code is used, other objects appear as compact JSON, and
  // scalars as text. Key names match whatever their case, a single object counts as one error, and
  // with no usable errors or messages the text is kNoReason.
  const Case cases[] = {
      {R"({"success":false,"errors":[{"code":1003,"message":"Invalid zone"},{"code":"x1","message":"worse"}],)"
       R"("result":null})",
       kFailed + "\n1003: Invalid zone\nx1: worse"},
      // Entries of every shape, and members a typed result cannot take.
      {R"({"SUCCESS":false,"Errors":["locked",{"message":"no code"},{"code":7},{"other":1},5],)"
       R"("messages":["texts"],"result":"none"})",
       kFailed + "\nlocked\nno code\n7\n{\"other\":1}\n5"},
      {R"({"success":false,"errors":{"code":9,"message":"one"}})", kFailed + "\n9: one"},
      {R"({"success":false,"errors":[]})", kNoReason},
      {R"({"success":false,"errors":null})", kNoReason},
      {R"({"result":{"id":"x"},"success":false})", kNoReason},
      // Without errors, the messages give the reasons.
      {R"({"success":false,"errors":null,"messages":[{"code":1002,"message":"locked"},"later"]})",
       kFailed + "\n1002: locked\nlater"},
      // Read past what the JSON reader passes over before a value.
      {"\xEF\xBB\xBF \r\n\t{\"success\":false,\"errors\":[\"refused here\"]}", kFailed + "\nrefused here"},
  };
  // One call of each kind of result the client reads.
  const std::pair<const char*, std::function<void()>> calls[] = {
      {"typed envelope",
       [&] {
         models::DeleteResponse r;
         Client().get(kZone, r);
       }},
      {"legacy envelope",
       [&] {
         models::LegacyEnvelope<utils::Value> r;
         Client().get(kZone, r);
       }},
      {"record without envelope members",
       [&] {
         models::RatelimitAnalyticsResponse r;
         Client().get(kZone, r);
       }},
      {"JSON in order",
       [&] {
         utils::Value r;
         Client().get(kZone, r);
       }},
      {"JSON sorted",
       [&] {
         Answer r;
         Client().get(kZone, r);
       }},
      {"raw",
       [&] {
         auto request = sdk::rest::GetRequest(Client().getURL(kZone));
         Client().do_(request);
       }},
      {"raw into a stream",
       [&] {
         std::ostringstream file;
         // The stream must stay empty when a refusal is thrown. The refusal is then rethrown so
         // the loop can check its text.
         try {
           Client().get(kZone, file);
         } catch (const RefusalError&) {
           EXPECT_EQ(file.str(), "");
           throw;
         }
       }},
  };
  for (const auto& c : cases) {
    for (const auto& [kind, call] : calls) {
      SCOPED_TRACE(std::string(kind) + ": " + c.body);
      // One answer is queued for each call, so every body is tried against every kind of result.
      fake.On("GET", kZonePath).Respond(testsupport::Response::Text(c.body, 200, "application/json"));
      try {
        call();
        ADD_FAILURE() << "no refusal";
      } catch (const RefusalError& e) {
        EXPECT_EQ(e.what(), c.want);
      }
    }
  }
}

TEST_F(QuarnClientTest, OnlyASuccessMemberOfTheAnswerThatIsFalseRefuses) {
  const std::string bodies[] = {
      R"({"success":true,"errors":[{"code":1,"message":"odd"}]})",
      R"({"result":{"id":"x"}})",
      R"({"success":"false"})",
      R"({"success":null,"errors":["x"]})",
      R"([{"success":false}])",
      R"({"result":{"success":false}})",
      "not JSON {\"success\":false}",
      // What the reader does not pass over, the check does not either.
      "\xEF\xBB{\"success\":false}",
      "\f{\"success\":false}",
      " \xEF\xBB\xBF{\"success\":false}",
  };
  for (const auto& body : bodies) {
    SCOPED_TRACE(body);
    // Two answers are queued because each body is read twice, once raw and once more below.
    fake.On("GET", kZonePath).Times(2).Respond(testsupport::Response::Text(body, 200, "application/json"));
    auto request = sdk::rest::GetRequest(Client().getURL(kZone));

    EXPECT_NO_THROW(Client().do_(request));
    // Bodies that are objects are also decoded into a utils::Value tree. The other bodies cannot
    // be decoded that way, so the raw read is repeated to use up the second answer.
    if (body.starts_with("{")) {
      utils::Value tree;
      EXPECT_NO_THROW(Client().get(kZone, tree));
    } else {
      EXPECT_NO_THROW(Client().do_(request));
    }
  }
}

}  // namespace
}  // namespace quarn::api::quarn_client_test
