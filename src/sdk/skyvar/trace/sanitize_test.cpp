/*
 * Checks Sanitize against tables of inputs and their masked forms, covering headers, name=value
 * pairs, plain JSON and JSON escaped into strings at several depths. It also checks that masking
 * time grows with the text's length and that text without credentials comes back unchanged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "sdk/skyvar/trace/trace.hpp"

namespace sdk::trace {
namespace {

// One table row; the name labels a failed expectation.
struct Case {
  const char* name;
  std::string in;
  std::string want;
};

// Spelled out here so the expected strings show the mask literally; it must match
// privateDataPlaceholder.
const std::string M = "[PRIVATE DATA HIDDEN]";

// Masking a header line drops its carriage return, while other lines keep theirs. A masked JSON
// member loses the blanks and line breaks around its colon, and unmasked members keep theirs. Keys
// where an underscore follows the word (token_type, secret_id, tokens_used) stay, and so do values
// that are not strings (null, 123).
TEST(Sanitize, MasksEveryCredentialAndKeepsTheRest) {
  // A pair's value runs to the next "&", blank or line end, so "p%20w" is masked whole while "
  // HTTP/1.1" stays. An empty value such as "uaa_client_secret=" still gets the mask.
  const Case cases[] = {
      {"authorization headers",
       "GET /v1/zones HTTP/1.1\r\nAuthorization: Bearer eyJ.a.b\r\nX-Auth-User-Token: Bearer eyJ.a.b\r\n"
       "X-Auth-Refresh-Token: r1\r\nAccept: application/json\r\n\r\n",
       "GET /v1/zones HTTP/1.1\r\nAuthorization: " + M + "\nX-Auth-User-Token: " + M +
           "\nX-Auth-Refresh-Token: " + M + "\nAccept: application/json\r\n\r\n"},
      {"form body", "grant_type=refresh_token&refresh_token=abc%2Fdef&response_type=zudov_iam",
       "grant_type=refresh_token&refresh_token=" + M + "&response_type=zudov_iam"},
      {"query in the request line stops at the blank",
       "POST /token?APIKEY=k1&Password=p%20w HTTP/1.1\r\nHost: h\r\n\r\n{\"a\":1}",
       "POST /token?APIKEY=" + M + "&Password=" + M + " HTTP/1.1\r\nHost: h\r\n\r\n{\"a\":1}"},
      {"query value stops at the line end", "see ?passcode=123\r\nnext line\n",
       "see ?passcode=" + M + "\r\nnext line\n"},
      {"secret and private key pairs", "client_secret=s3&private_key=k&uaa_client_secret=&name=x",
       "client_secret=" + M + "&private_key=" + M + "&uaa_client_secret=" + M + "&name=x"},
      {"json values with commas and escaped quotes",
       R"({"access_token":"a,b\"c","token_type":"Bearer","refresh_token": "r,1","expiration":1})",
       R"({"access_token":")" + M + R"(","token_type":"Bearer","refresh_token":")" + M +
           R"(","expiration":1})"},
      {"json secret keys of every kind",
       R"({"private_key": "-----BEGIN KEY-----\nAB,CD\n-----END KEY-----\n", "client_secret": "x\\\"y", )"
       R"("Password":"p", "passcode":"1", "apikey": "k", "name":"n"})",
       R"({"private_key":")" + M + R"(", "client_secret":")" + M + R"(", "Password":")" + M +
           R"(", "passcode":")" + M + R"(", "apikey":")" + M + R"(", "name":"n"})"},
      {"indented json", "{\n    \"access_token\": \"abc\",\n    \"token_type\": \"bearer\"\n}",
       "{\n    \"access_token\":\"" + M + "\",\n    \"token_type\": \"bearer\"\n}"},
      {"a value on the line after its key",
       "{\n  \"access_token\":\n    \"abc\",\n  \"private_key\" :\r\n\t\"k\",\n  \"name\":\n \"n\"\n}",
       "{\n  \"access_token\":\"" + M + "\",\n  \"private_key\":\"" + M + "\",\n  \"name\":\n \"n\"\n}"},
      {"line breaks and blanks before and after the colon",
       "{\"private_key\"\n:\n\"k1\",\"password\"\r\n\t :\t\r\n \"p\",\"token\"  \n\n  "
       ":\"t\",\"name\"\n:\n\"n\"}",
       "{\"private_key\":\"" + M + "\",\"password\":\"" + M + "\",\"token\":\"" + M +
           "\",\"name\"\n:\n\"n\"}"},
      {"a request body as typed, after its headers",
       "POST /v1/certs HTTP/1.1\r\nHost: h\r\n\r\n{\"certificate\":\"C\",\n \"private_key\"\n   : \"KEY\"}",
       "POST /v1/certs HTTP/1.1\r\nHost: h\r\n\r\n{\"certificate\":\"C\",\n \"private_key\":\"" + M + "\"}"},
      {"api keys, secrets, passphrases and credentials",
       R"({"api_key":"k1","x_api_key":"k2","secret":"s","passphrase":"p","credentials":"c","Credential":"c2",)"
       R"("secret_id":"id"})",
       R"({"api_key":")" + M + R"(","x_api_key":")" + M + R"(","secret":")" + M + R"(","passphrase":")" + M +
           R"(","credentials":")" + M + R"(","Credential":")" + M + R"(","secret_id":"id"})"},
      {"the same words as pairs", "api_key=k&secret=s&passphrase=p&credential=c&name=n",
       "api_key=" + M + "&secret=" + M + "&passphrase=" + M + "&credential=" + M + "&name=n"},
      {"keys written with escapes are read as a reader reads them",
       R"({"private\u005fkey":"k","\u0050assword":"p","api\u005Fkey":"a","token\u005ftype":"bearer","n\u0061me":"n"})",
       R"({"private\u005fkey":")" + M + R"(","\u0050assword":")" + M + R"(","api\u005Fkey":")" + M +
           R"(","token\u005ftype":"bearer","n\u0061me":"n"})"},
      {"words followed by an underscore and values that are not texts",
       R"({"token_type":"bearer","tokens_used":"5","token":null,"password":123})",
       R"({"token_type":"bearer","tokens_used":"5","token":null,"password":123})"},
  };
  // The case name is streamed so a failure names its row.
  for (const auto& c : cases) {
    EXPECT_EQ(Sanitize(c.in), c.want) << c.name;
  }
}

// Services echo a rejected body inside an error message, so a credential can
// arrive as JSON escaped into a JSON string, at any depth of such nesting.
TEST(Sanitize, MasksCredentialsInJsonEscapedIntoAString) {
  // A quote of nesting level d is written after 2^d - 1 backslashes: one level down it is \", two
  // levels down it is \\\". The mask is closed with a quote of the key's own level, so the
  // escaping around it still matches.
  const Case cases[] = {
      {"an answer that echoes a body, blanks around the colon",
       "HTTP/1.1 400 Bad Request\r\nContent-Type: application/json\r\n\r\n"
       R"({"errors":[{"code":1002,"message":"bad body: {\"private_key\" : \"K1\", \"password\":\"P1\"}"}]})",
       "HTTP/1.1 400 Bad Request\r\nContent-Type: application/json\r\n\r\n"
       R"({"errors":[{"code":1002,"message":"bad body: {\"private_key\":\")" +
           M + R"(\", \"password\":\")" + M + R"(\"}"}]})"},
      {"a request body carrying escaped json",
       "PATCH /v1/z HTTP/1.1\r\nHost: h\r\n\r\n"
       R"({"description":"{\"api_key\":\"K2\",\"name\":\"n\"}"})",
       "PATCH /v1/z HTTP/1.1\r\nHost: h\r\n\r\n"
       R"({"description":"{\"api_key\":\")" +
           M + R"(\",\"name\":\"n\"}"})"},
      {"escaped twice", R"({"m":"{\"detail\":\"{\\\"token\\\": \\\"T2\\\", \\\"n\\\":1}\"}"})",
       R"({"m":"{\"detail\":\"{\\\"token\\\":\\\")" + M + R"(\\\", \\\"n\\\":1}\"}"})"},
      {"line breaks and tabs written as escapes around the colon",
       R"({"m":"{\n  \"token\"\n  :\t\"T3\",\n  \"n\" : \"v\"\n}", "d":"{\"x\":\"{\\\"password\\\"\\n:\\t\\\"P3\\\"}\"}"})",
       R"({"m":"{\n  \"token\":\")" + M +
           R"(\",\n  \"n\" : \"v\"\n}", "d":"{\"x\":\"{\\\"password\\\":\\\")" + M + R"(\\\"}\"}"})"},
      {"a value holding escaped quotes and ending in a backslash",
       R"({"m":"{\"password\":\"a\\\"b\\\\\\\"c\", \"secret\":\"d\\\\\", \"name\":\"n\\\"\"}"})",
       R"({"m":"{\"password\":\")" + M + R"(\", \"secret\":\")" + M + R"(\", \"name\":\"n\\\"\"}"})"},
      {"a value cut short by the end of the string that holds it",
       R"({"m":"{\"token\":\"T4","next":"{\"passcode\":\"T5\\"})",
       R"({"m":"{\"token\":\")" + M + R"(\"","next":"{\"passcode\":\")" + M + R"(\""})"},
      {"values that are not strings",
       R"({"m":"{\"password\":123,\"token\":{\"secret\":\"S\"},\"credential\":null,\"name\":\"n\"}"})",
       R"({"m":"{\"password\":123,\"token\":{\"secret\":\")" + M +
           R"(\"},\"credential\":null,\"name\":\"n\"}"})"},
      {"keys written with escapes, and words followed by an underscore",
       R"({"m":"{\"private\\u005fkey\":\"K3\",\"token_type\":\"bearer\"}"})",
       R"({"m":"{\"private\\u005fkey\":\")" + M + R"(\",\"token_type\":\"bearer\"}"})"},
  };
  // As above, each row is reported by name.
  for (const auto& c : cases) {
    EXPECT_EQ(Sanitize(c.in), c.want) << c.name;
  }
}

// Concatenates `piece` `times` times; zero or a negative count gives an empty string.
std::string Repeat(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// The shortest of three runs of Sanitize(text), so a busy machine does not
// make it long.
std::chrono::steady_clock::duration ShortestSanitize(const std::string& text) {
  // Starts at the largest duration, so the first run always replaces it.
  auto shortest = std::chrono::steady_clock::duration::max();
  for (int run = 0; run < 3; ++run) {
    auto start = std::chrono::steady_clock::now();
    // None of the timed texts holds a credential, so every run must also return its input
    // unchanged.
    EXPECT_EQ(Sanitize(text), text);
    shortest = std::min(shortest, std::chrono::steady_clock::now() - start);
  }
  return shortest;
}

// A trace can hold megabytes of body, so masking takes time in proportion to
// the text: each of these takes about as long as plain text of its length,
// where a scan that reads the text again from every quote or every word takes
// tens of times as long.
TEST(Sanitize, TakesTimeInProportionToTheText) {
  // The first text holds 80000 escaped quotes, 160000 bytes of backslash and quote. The second is
  // a key of 200000 repetitions of "token", about a million bytes, that ends in "_id". An
  // underscore comes after the last "token", so the key is not a secret, yet it must still be read
  // to the end.
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"escaped quotes", "{\"m\":\"" + Repeat("\\\"", 80000) + "\"}"},
      {"a long key that repeats a credential word", "{\"" + Repeat("token", 200000) + "_id\":\"v\"}"},
  };
  for (const auto& c : cases) {
    // The baseline is plain text of the same length, timed the same way.
    auto plain = ShortestSanitize(std::string(c.text.size(), 'x'));
    auto elapsed = ShortestSanitize(c.text);
    // Each case may take five times the baseline, plus 20 ms of slack so that very short timings
    // do not fail on noise.
    EXPECT_LT(elapsed, 5 * plain + std::chrono::milliseconds(20))
        << c.name << ": " << elapsed.count() << " against " << plain.count();
  }
}

TEST(Sanitize, LeavesTextWithoutCredentialsAlone) {
  std::string dump =
      "HTTP/1.1 200 OK\r\nContent-Type: "
      "application/json\r\n\r\n{\"result\":{\"id\":\"z1\",\"name\":\"a=b&c\"}}";
  // "a=b&c" looks like a pair, but it holds no credential word, so nothing is masked.
  EXPECT_EQ(Sanitize(dump), dump);
}

}  // namespace
}  // namespace sdk::trace
