#include <gtest/gtest.h>

#include <string>

#include "plugin/api/api_testing.hpp"
#include "plugin/api/quarn_client.hpp"

namespace quarn::api {
namespace {

using testsupport::FieldMap;

using testing::kCRN;
const std::string kLogs = std::string("/v1/logpull/") + kCRN + "/zones/z1/logs/";

class LogpullTest : public testing::ClientFixture {};

TEST_F(LogpullTest, EachRequestSendsOnlyItsValues) {
  struct Case {
    const char* name;
    bool fieldList;
    std::string ray, path;
    FieldMap want;
  } cases[] = {
      {"received",
       false,
       "",
       "received",
       {{"count", "0"},
        {"end", "e"},
        {"fields", "f"},
        {"sample", "0.5"},
        {"start", "s"},
        {"timestamps", "t"}}},
      {"ray id: no window, count or sample",
       false,
       "r1",
       "rayids/r1",
       {{"fields", "f"}, {"timestamps", "t"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake.On("GET", kLogs + c.path).Respond(200, "line 1\nline %d 2\n");

    auto body = Client().Logpull(kCRN, "z1", c.fieldList, c.ray, "f", "s", "e", 0, 0.5, "t");

    EXPECT_EQ(body, "line 1\nline %d 2\n");
    EXPECT_EQ(fake.Requests().back().Params(), c.want);
  }
  fake.On("GET", kLogs + "received").Query("").Respond(200, "");
  EXPECT_EQ(Client().Logpull(kCRN, "z1", false, "", "", "", "", -1, 1.0, ""), "");
}

TEST_F(LogpullTest, TheFieldListIsAnObjectOfTexts) {
  fake.On("GET", kLogs + "received/fields").Query("").Respond(200, R"({"b":"B","a":"A","n":1,"o":{}})");
  fake.On("GET", kLogs + "received/fields").Respond(200, "null");

  EXPECT_EQ(Client().Logpull(kCRN, "z1", true, "r", "f", "s", "e", 5, 0.1, "t"),
            "{\n    \"a\": \"A\",\n    \"b\": \"B\"\n}");
  EXPECT_THROW(Client().Logpull(kCRN, "z1", true, "", "", "", "", -1, 1.0, ""), std::runtime_error);
}

TEST_F(LogpullTest, StreamedLogsPassUnchangedAndAFailingEnvelopeDoesNot) {
  using namespace std::string_literals;
  struct Case {
    const char* name;
    std::string body;
    bool fails;
  } cases[] = {
      {"NDJSON lines", "{\"RayID\":\"a\",\"URI\":\"/}{\\\"\"}\r\n{\"RayID\":\"b\"}\r\n", false},
      {"one line", "{\"RayID\":\"a\"}\n", false},
      {"not JSON", "\x1b[31m\0\r\nraw"s, false},
      {"an envelope that says success false",
       R"({"success":false,"errors":[{"code":1003,"message":"bad window"}],"result":null})", true},
      {"an envelope that says success false after a byte-order mark and blanks",
       "\xEF\xBB\xBF\r\n{\"success\":false}", true},
      {"a broken byte-order mark before it: no JSON", "\xEF\xBB{\"success\":false}", false},
      {"a record that says success false, then another", "{\"success\":false}\n{\"RayID\":\"b\"}\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake.On("GET", kLogs + "rayids/r1")
        .Query("fields=f")
        .Respond(testsupport::Response::Text(c.body, 200, "application/x-ndjson"));
    std::string got;
    auto pull = [&] {
      Client().LogpullStream(kCRN, "z1", "r1", "f", "s", "e", 5, 0.5, "",
                             [&](std::string_view piece) { got.append(piece); });
    };

    if (c.fails) {
      EXPECT_THROW(pull(), RefusalError);
      EXPECT_EQ(got, "");
    } else {
      pull();
      EXPECT_EQ(got, c.body);
    }
  }
}

// Past the 64 KiB held back, an answer that is still one object alone passes
// on as it comes and is judged when it ends, by its top-level members alone.
TEST_F(LogpullTest, AOneObjectAnswerPastWhatIsHeldBackIsJudgedWhenItEnds) {
  const std::string pad(70000, 'x');
  const std::string kFailed = "The service answered that the request failed:";
  const std::string kNoReason = "The service answered that the request failed, without giving a reason.";
  struct Case {
    const char* name;
    std::string body;
    std::string refusal;  // empty: none
  } cases[] = {
      {"success false after text that looks like members",
       R"({"pad":"\"success\":false}{[\\)" + pad + R"(","success":false,"errors":["refused here"]})",
       kFailed + "\nrefused here"},
      {"a long key first", "{\"" + std::string(100, 'k') + R"(":1,"pad":")" + pad + R"(","Success":false})",
       kNoReason},
      {"reasons too long to keep", R"({"success":false,"errors":[")" + pad + R"("]})", kNoReason},
      {"success false only inside a member", R"({"result":{"success":false,"pad":")" + pad + R"("}})", ""},
      {"success true", R"({"success":true,"result":")" + pad + R"("})", ""},
      {"a list", R"(["success",false,")" + pad + R"("])", ""},
      {"a second value", R"({"success":false,"pad":")" + pad + R"("} {"RayID":"b"})", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake.On("GET", kLogs + "rayids/r1")
        .Respond(testsupport::Response::Text(c.body, 200, "application/x-ndjson"));
    std::string got;

    try {
      Client().LogpullStream(kCRN, "z1", "r1", "", "", "", -1, 1.0, "",
                             [&](std::string_view piece) { got.append(piece); });
      EXPECT_EQ(c.refusal, "") << "no refusal";
    } catch (const RefusalError& e) {
      EXPECT_EQ(e.what(), c.refusal);
    }
    EXPECT_TRUE(got == c.body) << "the answer as it came";
  }
}

}  // namespace
}  // namespace quarn::api
