/*
 * Exercises the fake IAM support: the base64 helpers against fixed vectors, the shape and claims
 * of fake access tokens, and the token endpoint's refresh chain, call count, request checks and
 * stale-token guard. Each test sends real HTTP to a FakeService through Refresh or SendHttp. It
 * then reads the outcome from the replies, from the endpoint's accessors and from the failures
 * that FakeService::Verify reports.
 */
#include "tests/support/iam_service.hpp"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "tests/support/http_request.hpp"
#include "tests/support/process_runner.hpp"

namespace testsupport {
namespace {

// The client authentication the token client sends; the secret is the client's setting.
const std::string kBasicAuth = "Authorization: Basic " + Base64Encode("qv:zz");
const std::string kForm = "Content-Type: application/x-www-form-urlencoded";

// Sends a well-formed refresh grant with the test client's credentials. The refresh token is
// percent-encoded because it travels inside the form body.
HttpReply Refresh(const FakeService& fake, const std::string& refresh_token) {
  return SendHttp(
      {"POST",
       fake.BaseUrl() + kIamTokenPath,
       {kBasicAuth, kForm, "Accept: application/json"},
       "grant_type=refresh_token&refresh_token=" + PercentEncode(refresh_token) + "&response_type=zudov_iam",
       {}});
}

// Decodes a token's payload with the system's base64 tool, independently of our encoder.
nlohmann::json Payload(const std::string& token) {
  // Takes the segment between the first and second dot, maps the base64url alphabet back to the
  // standard one and pads it to a multiple of four. A 10-character segment gets (4 - 2) % 4 = 2
  // '=' signs; a 12-character one gets none.
  size_t first = token.find('.');
  std::string part = token.substr(first + 1, token.find('.', first + 1) - first - 1);
  for (char& c : part) c = c == '-' ? '+' : c == '_' ? '/' : c;
  part.append((4 - part.size() % 4) % 4, '=');
  ProcessResult r = RunProcess({"/usr/bin/base64", {"-d"}, {}, part, std::chrono::seconds(10)});
  // On failure the streamed ProcessResult shows the exit status and both output streams.
  EXPECT_EQ(r.exit_status, 0) << r;
  return nlohmann::json::parse(r.out);
}

TEST(Base64, KnownVectorsBothWays) {
  // The last plain text is built with an explicit length of 3, so its zero byte stays part of the
  // string instead of ending it.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},        {"f", "Zg=="},         {"fo", "Zm8="},
      {"foo", "Zm9v"}, {"qv:zz", "cXY6eno="}, {std::string("\xff\xfe\x00", 3), "//4A"}};
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(Base64Encode(plain), encoded);
    EXPECT_EQ(Base64Decode(encoded), plain);
  }
  // Each input breaks one rule: a length that is not a multiple of four, too much padding, data
  // after padding, or a character outside the alphabet.
  for (const char* bad : {"Zg=", "Z===", "Zg=a", "Zm9*"})
    EXPECT_THROW(Base64Decode(bad), std::invalid_argument) << bad;
}

TEST(AccessToken, IsJwtShapedWithTheClaimsTheHostReads) {
  TokenClaims claims;
  claims.email = "grace@example.com";
  claims.sub_type = "ServiceId";
  std::string token = MakeAccessToken(claims);
  EXPECT_EQ(std::count(token.begin(), token.end(), '.'), 2);
  EXPECT_EQ(token.find_first_of("+/="), std::string::npos) << "base64url without padding";
  nlohmann::json payload = Payload(token);
  EXPECT_EQ(payload["email"], "grace@example.com");
  EXPECT_EQ(payload["iam_id"], claims.iam_id);
  EXPECT_EQ(payload["sub"], claims.sub);
  EXPECT_EQ(payload["sub_type"], "ServiceId");
  EXPECT_EQ(payload["account"]["bss"], kAccountId);
  EXPECT_EQ(payload["account"]["ovix"], claims.account_ovix);
  EXPECT_EQ(BearerToken(claims), "Bearer " + token);
}

TEST(IamTokenEndpoint, RefreshIssuesNewTokensAndCountsThem) {
  FakeService fake;
  // kAnyNumber lifts the call count, so this test can send as many refreshes as it likes.
  IamTokenEndpoint iam(fake, "rt-0", IamTokenEndpoint::kAnyNumber);
  EXPECT_EQ(iam.token(), "");
  EXPECT_EQ(iam.refreshes(), 0);

  HttpReply first = Refresh(fake, "rt-0");
  ASSERT_EQ(first.status, 200) << first.body;
  auto answer = nlohmann::json::parse(first.body);
  EXPECT_EQ(answer["token_type"], "Bearer");
  EXPECT_EQ(iam.token(), "Bearer " + answer["access_token"].get<std::string>());
  EXPECT_EQ(iam.refresh_token(), answer["refresh_token"]);
  // Each successful refresh replaces the refresh token that the next one must carry.
  EXPECT_NE(iam.refresh_token(), "rt-0");
  EXPECT_EQ(Payload(answer["access_token"])["email"], TokenClaims().email);
  EXPECT_EQ(iam.refreshes(), 1);

  // The used refresh token is spent, as at the real service.
  HttpReply again = Refresh(fake, "rt-0");
  EXPECT_EQ(again.status, 400);
  EXPECT_EQ(nlohmann::json::parse(again.body)["errorCode"], "QVNIM0407E");
  // A rejected refresh is not counted.
  EXPECT_EQ(iam.refreshes(), 1);

  HttpReply second = Refresh(fake, answer["refresh_token"]);
  ASSERT_EQ(second.status, 200);
  EXPECT_NE(nlohmann::json::parse(second.body)["access_token"], answer["access_token"]);
  EXPECT_EQ(iam.refreshes(), 2);
}

TEST(IamTokenEndpoint, ExpectedNumberOfRefreshesIsEnforced) {
  FakeService fake;
  IamTokenEndpoint iam(fake, "rt-0", 1);
  // Before any request, the route's expected count of 1 is unmet. Verify reports this as a
  // nonfatal failure, which the macro captures.
  EXPECT_NONFATAL_FAILURE(fake.Verify(), "route POST /identity/token was used 0 time(s), expected 1");
  EXPECT_EQ(Refresh(fake, "rt-0").status, 200);
  // The route answers only once, so a second refresh gets 599 even with the right token and is
  // recorded as unexpected.
  EXPECT_EQ(Refresh(fake, iam.refresh_token()).status, 599);
  EXPECT_NONFATAL_FAILURE(fake.Verify(), "unexpected request POST /identity/token");
}

TEST(IamTokenEndpoint, MalformedTokenRequestsFailTheTest) {
  struct Case {
    const char* name;
    std::vector<std::string> headers;
    std::string body;
    const char* failure;
  };
  const std::string grant = "grant_type=refresh_token&refresh_token=rt-0&response_type=zudov_iam";
  // The last case shows that the grant must have exactly its three fields: one added field already
  // makes it not a refresh grant.
  const std::vector<Case> cases = {
      {"no client authentication", {kForm}, grant, "no basic client authentication"},
      {"another client", {"Authorization: Basic " + Base64Encode("cf:"), kForm}, grant, "client \"qv\""},
      {"JSON instead of a form",
       {kBasicAuth, "Content-Type: application/json"},
       R"({"grant_type":"refresh_token"})",
       "not a form post"},
      {"password grant",
       {kBasicAuth, kForm},
       "grant_type=password&username=a&password=b&response_type=zudov_iam",
       "not a refresh grant"},
      {"extra field", {kBasicAuth, kForm}, grant + "&uaa_client_id=cf", "not a refresh grant"},
  };
  // A fresh fake per case keeps one case's recorded failure out of the next case's Verify.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeService fake;
    IamTokenEndpoint iam(fake, "rt-0");
    HttpReply reply = SendHttp({"POST", fake.BaseUrl() + kIamTokenPath, c.headers, c.body, {}});
    EXPECT_EQ(reply.status, 400);
    EXPECT_NONFATAL_FAILURE(fake.Verify(), c.failure);
    EXPECT_EQ(iam.refreshes(), 0);
  }
}

TEST(IamTokenEndpoint, StaleTokensMeet401UntilTheRefreshedTokenIsSentInBothHeaders) {
  FakeService fake;
  IamTokenEndpoint iam(fake, "rt-0");
  iam.RejectStaleTokens();
  fake.On("GET", "/v1/zones").Respond(200, "zones");
  // The token a run would start with: built from the default claims and never issued by the
  // endpoint.
  const std::string stale = BearerToken(TokenClaims{});
  auto get = [&](const std::string& authorization, const std::string& user_token) {
    return SendHttp({"GET",
                     fake.BaseUrl() + "/v1/zones",
                     {"Authorization: " + authorization, "X-AUTH-USER-TOKEN: " + user_token}});
  };

  HttpReply rejected = get(stale, stale);
  EXPECT_EQ(rejected.status, 401);
  EXPECT_EQ(nlohmann::json::parse(rejected.body)["errors"][0]["message"], "Authentication error");
  ASSERT_EQ(Refresh(fake, "rt-0").status, 200) << "the token request passes the guard";
  const std::string fresh = iam.token();
  EXPECT_EQ(get(fresh, stale).status, 401) << "both headers must carry the new token";
  EXPECT_EQ(get(stale, fresh).status, 401);
  // Only when both headers carry the fresh token does the request reach the zones route, which
  // answers with its own body.
  HttpReply accepted = get(fresh, fresh);
  EXPECT_EQ(accepted.status, 200);
  EXPECT_EQ(accepted.body, "zones");
}

}  // namespace
}  // namespace testsupport
