/*
 * Tests the IAM and UAA token clients against a local HTTP server. The tests check the requests
 * the clients post, how answers become Token values and how error bodies map to error kinds. Each
 * test queues a canned answer with server.Answer, calls a fresh client and reads back the recorded
 * request.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sdk/i18n/i18n.hpp"
#include "sdk/skyvar/authentication/iam_auth_repository.hpp"
#include "sdk/skyvar/authentication/uaa_repository.hpp"
#include "tests/support/local_http_server.hpp"
#include "tests/support/scoped_env.hpp"

namespace sdk::authentication {
namespace {

class TokenClients : public testing::Test {
 protected:
  void SetUp() override {
    // Messages go through i18n::T, so it is set up before any error text is compared. The secret
    // variable is cleared so the built-in client secret applies unless a test sets one.
    i18n::Init();
    env.Unset(std::string(IAMClientSecretEnv));
  }
  // A new client per call, each with a fresh REST client, posting to the test server's IAM token
  // path.
  std::unique_ptr<IAMAuthRepository> IAM() {
    return NewIAMAuthRepository({server.URL("/identity/token")}, rest::NewClient());
  }
  std::unique_ptr<UAARepository> UAA() { return NewUAARepository({server.URL("/uaa")}, rest::NewClient()); }

  testsupport::ScopedEnv env;
  testsupport::LocalHttpServer server;
};

TEST_F(TokenClients, IAMRefreshPostsTheFormWithBasicClientAuthentication) {
  server.Answer(200, R"({"access_token":"A2","refresh_token":"R2","token_type":"Bearer","expires_in":3600})");

  Token token = IAM()->RefreshToken("R1");

  EXPECT_EQ(token.TokenText(), "Bearer A2");
  EXPECT_EQ(token.RefreshToken, "R2");
  auto got = server.Requests().at(0);
  EXPECT_EQ(got.method, "POST");
  EXPECT_EQ(got.target, "/identity/token");
  // The Basic header built from the client ID and the built-in secret.
  EXPECT_EQ(got.Header("Authorization"), "Basic cXY6cXY=");
  EXPECT_EQ(got.Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(got.Header("Accept"), "application/json");
  // The expected body lists the fields in alphabetical order, not in the order Fetch adds them.
  EXPECT_EQ(got.body, "grant_type=refresh_token&refresh_token=R1&response_type=zudov_iam");
}

TEST_F(TokenClients, IAMClientSecretComesFromTheEnvironment) {
  // A set variable replaces the built-in secret, so this header differs from the one in the
  // refresh test.
  env.Set(std::string(IAMClientSecretEnv), "zz");
  server.Answer(200, R"({"access_token":"A"})");
  IAM()->AuthenticateAPIKey("key");
  EXPECT_EQ(server.Requests().at(0).Header("Authorization"), "Basic cXY6eno=");
}

TEST_F(TokenClients, IAMCombinedGrantAsksForBothTokens) {
  server.Answer(200, R"({"access_token":"A","refresh_token":"R","uaa_token":"U","uaa_refresh_token":"UR",)"
                     R"("token_type":"bearer"})");

  // Asking for both tokens joins both values in response_type with a comma, percent-encoded in the
  // body, and adds the UAA client fields. The one answer yields both Token values, and they share
  // its single token_type.
  auto [iam, uaa] = IAM()->RefreshTokenToLinkAccountsAndGetUAAToken("R0", {"B1", "O1"});

  EXPECT_EQ(server.Requests().at(0).body,
            "bss_account=B1&grant_type=refresh_token&ovix_account=O1&refresh_token=R0&"
            "response_type=zudov_iam%2Cuaa&uaa_client_id=cf&uaa_client_secret=");
  EXPECT_EQ(iam.TokenText(), "bearer A");
  EXPECT_EQ(uaa.TokenText(), "bearer U");
  EXPECT_EQ(uaa.RefreshToken, "UR");
}

// Runs `call` and returns the text of what it threw, checking the kind.
template <class Error, class F>
std::string ErrorText(F call) {
  try {
    call();
  } catch (const Error& e) {
    return e.what();
  } catch (const std::exception& e) {
    // A throw of another kind still comes back as text, so EXPECT_EQ shows what was thrown instead
    // of the test stopping.
    return std::string("wrong kind: ") + e.what();
  }
  // Reached only when call returns normally.
  return "no error";
}

TEST_F(TokenClients, IAMErrorAnswersMapToErrorKinds) {
  auto refresh = [&] { IAM()->RefreshToken("R1"); };

  // This is the one code Fetch maps to InvalidTokenError. With errorDetails empty, errorMessage
  // becomes the description.
  server.Answer(400, R"({"errorCode":"QVNIM0407E","errorMessage":"Token expired","errorDetails":""})");
  EXPECT_EQ(ErrorText<InvalidTokenError>(refresh), "Invalid token: Token expired");

  // Any other code gives ServerError, and a non-empty errorDetails is chosen over errorMessage.
  server.Answer(500, R"({"errorCode":"QVNIM0002E","errorMessage":"m","errorDetails":"backend down"})");
  EXPECT_EQ(ErrorText<ServerError>(refresh),
            "Remote server error. Status code: 500, error code: QVNIM0002E, message: backend down");

  // A body that is not JSON leaves the REST client's own error untouched.
  server.Answer(503, "<html><body>unavailable</body></html>", "text/html");
  EXPECT_EQ(ErrorText<rest::ErrorResponse>(refresh),
            "Error response from server. Status code: 503; message: <html><body>unavailable</body></html>");

  // JSON without an errorCode is also rethrown as the REST error.
  server.Answer(400, R"({"errorMessage":"no code"})");
  EXPECT_THAT(ErrorText<rest::ErrorResponse>(refresh), testing::StartsWith("Error response from server."));
}

TEST_F(TokenClients, UAARefreshAndErrors) {
  server.Answer(200, R"({"access_token":"U2","token_type":"bearer","refresh_token":"UR2"})");
  Token token = UAA()->RefreshToken("UR1");
  EXPECT_EQ(token.TokenText(), "bearer U2");
  auto got = server.Requests().at(0);
  EXPECT_EQ(got.target, "/uaa/oauth/token");
  // UAA authenticates as the cf client with an empty secret, and it always sends an empty scope
  // field.
  EXPECT_EQ(got.Header("Authorization"), "Basic Y2Y6");
  EXPECT_EQ(got.body, "grant_type=refresh_token&refresh_token=UR1&scope=");

  auto refresh = [&] { UAA()->RefreshToken("UR1"); };
  // invalid_grant and invalid_token get their own kinds. Other named codes become ServerError, and
  // a non-JSON body stays the REST error.
  server.Answer(400, R"({"error":"invalid_grant","error_description":"bad refresh"})");
  EXPECT_EQ(ErrorText<InvalidGrantTypeError>(refresh), "Invalid grant type: bad refresh");
  server.Answer(401, R"({"error":"invalid_token","error_description":"expired"})");
  EXPECT_EQ(ErrorText<InvalidTokenError>(refresh), "Invalid token: expired");
  server.Answer(500, R"({"error":"server_error","error_description":"boom"})");
  EXPECT_EQ(ErrorText<ServerError>(refresh),
            "Remote server error. Status code: 500, error code: server_error, message: boom");
  server.Answer(502, "bad gateway", "text/plain");
  EXPECT_EQ(ErrorText<rest::ErrorResponse>(refresh),
            "Error response from server. Status code: 502; message: bad gateway");
}

TEST_F(TokenClients, UAADisconnectSendsTheTokenItself) {
  // Disconnect sends the given token text itself as the Authorization header and posts no form
  // fields.
  UAA()->DisconnectIAM("bearer U1");
  auto got = server.Requests().at(0);
  EXPECT_EQ(got.target, "/uaa/oauth/token/disconnect");
  EXPECT_EQ(got.Header("Authorization"), "bearer U1");
  EXPECT_EQ(got.body, "");
}

TEST(Token, TextIsTypeAndAccessToken) {
  EXPECT_EQ((Token{"A", "R", "Bearer"}).TokenText(), "Bearer A");
  // With an empty type, the leading blank is trimmed away.
  EXPECT_EQ((Token{"A", "R", ""}).TokenText(), "A");
}

}  // namespace
}  // namespace sdk::authentication
