#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "plugin/api/api_testing.hpp"
#include "plugin/api/quarn_client.hpp"

namespace quarn::api {
namespace {

using testsupport::FieldMap;

using testing::kCRN;
const std::string kLogs = std::string("/v1/logpull/") + kCRN + "/zones/z1/logs/";

const std::string kFailed = "The service answered that the request failed:";
const std::string kNoReason = "The service answered that the request failed, without giving a reason.";

// `n` blanks of every kind JSON has.
std::string Blanks(std::size_t n) {
  std::string blanks;
  while (blanks.size() < n) blanks += " \t\r\n";
  blanks.resize(n);
  return blanks;
}

// The reasons a refusal cut short shows, and the bytes its mark says were left out.
struct CutReasons {
  std::vector<std::string> lines;
  std::size_t more = 0;
};

CutReasons ReadCut(const std::string& refusal) {
  CutReasons cut;
  std::istringstream in(refusal);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, kFailed);
  while (std::getline(in, line)) cut.lines.push_back(line);
  std::smatch mark;
  if (cut.lines.empty() ||
      !std::regex_match(cut.lines.back(), mark, std::regex(R"(\.\.\. \((\d+) more bytes\))"))) {
    ADD_FAILURE() << "no mark of the cut: " << refusal.substr(0, 300);
    return cut;
  }
  cut.more = std::stoull(mark[1]);
  cut.lines.pop_back();
  return cut;
}

class LogpullTest : public testing::ClientFixture {
 protected:
  // Streams `body` as the service's log answer, longer than what is held
  // back: the refusal's text, empty when it passed as logs. Either way what
  // the pull handed on is the answer as it came.
  std::string StreamedRefusal(const std::string& body) {
    fake.On("GET", kLogs + "rayids/r1")
        .Respond(testsupport::Response::Text(body, 200, "application/x-ndjson"));
    std::string got, refusal;
    try {
      Client().LogpullStream(kCRN, "z1", "r1", "", "", "", -1, 1.0, "",
                             [&](std::string_view piece) { got.append(piece); });
    } catch (const RefusalError& e) {
      refusal = e.what();
    }
    EXPECT_TRUE(got == body) << "the answer as it came";
    return refusal;
  }
};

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
      {"success false only inside a member", R"({"result":{"success":false,"pad":")" + pad + R"("}})", ""},
      {"success true", R"({"success":true,"result":")" + pad + R"("})", ""},
      {"a list", R"(["success",false,")" + pad + R"("])", ""},
      {"a second value", R"({"success":false,"pad":")" + pad + R"("} {"RayID":"b"})", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StreamedRefusal(c.body), c.refusal);
  }
}

// Blanks count for nothing, and the success member is kept whatever the
// reasons before it hold.
TEST_F(LogpullTest, TheSuccessMemberPastWhatIsHeldBackCountsWhateverStandsBeforeIt) {
  const std::string blanks = Blanks(70000), wide = Blanks(20000);
  // Reasons that, kept whole, fill the 64 KiB kept of them.
  const std::string filling = R"("errors":[")" + std::string(65510, 'y') + R"("])";
  struct Case {
    const char* name;
    std::string body;
    std::string refusal;  // empty: none
  } cases[] = {
      {"blanks between success and its value",
       R"({"success":)" + blanks + R"(false,"errors":["refused here"]})", kFailed + "\nrefused here"},
      {"blanks around every key, value and member",
       "{" + wide + R"("errors")" + wide + ":" + wide + "[" + wide + R"("refused here")" + wide + "]" + wide +
           "," + wide + R"("success")" + wide + ":" + wide + "false" + wide + "}",
       kFailed + "\nrefused here"},
      {"success false after reasons that fill what is kept", "{" + filling + R"(,"success":false})",
       kFailed + "\n" + std::string(65510, 'y')},
      {"success true after reasons that fill what is kept", "{" + filling + R"(,"success":true})", ""},
      {"success false, then true", R"({"success":false,"success":)" + blanks + "true}", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StreamedRefusal(c.body), c.refusal);
  }
}

TEST_F(LogpullTest, ReasonsPastWhatIsKeptAreCutAndMarked) {
  const std::string pad(70000, 'y');
  struct Case {
    const char* name;
    std::string body;
    std::string line;  // the reason shown, whole
  } cases[] = {
      {"success first", R"({"success":false,"errors":[")" + pad + R"("]})", pad},
      {"success last", R"({"errors":[")" + pad + R"("],"success":false})", pad},
      {"a single reason that is an object, with a code",
       R"({"success":false,"errors":{"code":1003,"message":")" + pad + R"("}})", "1003: " + pad},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);

    auto cut = ReadCut(StreamedRefusal(c.body));

    ASSERT_EQ(cut.lines.size(), 1u);
    EXPECT_TRUE(c.line.starts_with(cut.lines[0]));
    EXPECT_GT(cut.lines[0].size(), std::size_t{60000}) << "most of the 64 KiB kept";
    EXPECT_LE(cut.lines[0].size(), std::size_t{64} << 10);
    // The text's bytes left out and the two that close its JSON.
    EXPECT_EQ(cut.lines[0].size() + cut.more, c.line.size() + 2);
  }
}

// Wherever the 64 KiB fall in the reasons, what is kept of them reads as they
// were written up to there: never a character or an escape cut in two, nor a
// reason cut inside a key.
TEST_F(LogpullTest, ReasonsAreCutOnlyWhereTheyStillRead) {
  // Where the bound falls in a long text, counted in the text's letters.
  const std::size_t bound =
      ReadCut(StreamedRefusal(R"({"errors":[")" + std::string(70000, 'y') + R"("],"success":false})"))
          .lines.at(0)
          .size();
  // Letters of two, three and four bytes, as such and as escapes (a pair of
  // them for the letter past U+FFFF), a quote and a backslash.
  const std::string text = "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\\u00e9\\uD83D\\uDE00\\\"\\\\";
  const std::string read = "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xC3\xA9\xF0\x9F\x98\x80\"\\";
  const std::string entry = R"(,{"code":1003,"message":"refused"})";
  std::string texts, reads, entries;
  for (int i = 0; i < 200; ++i) texts += text, reads += read, entries += entry;
  std::size_t textCuts = 0;
  for (std::size_t shift = 0; shift <= 2 * text.size(); ++shift) {
    SCOPED_TRACE(shift);
    const std::string lead(bound - shift, 'y');

    auto cut = ReadCut(StreamedRefusal(R"({"errors":[")" + lead + texts + R"("],"success":false})"));

    ASSERT_EQ(cut.lines.size(), 1u);
    ASSERT_TRUE(cut.lines[0].starts_with(lead));
    const std::string kept = cut.lines[0].substr(lead.size());
    EXPECT_TRUE(reads.starts_with(kept)) << kept;
    if (!kept.empty()) ++textCuts;
  }
  EXPECT_GT(textCuts, text.size()) << "the bound fell inside the texts";

  std::size_t entryCuts = 0;
  for (std::size_t shift = 0; shift <= 2 * entry.size(); ++shift) {
    SCOPED_TRACE(shift);
    const std::string lead(bound - shift, 'y');

    auto cut = ReadCut(StreamedRefusal(R"({"errors":[")" + lead + "\"" + entries + R"(],"success":false})"));

    ASSERT_FALSE(cut.lines.empty());
    EXPECT_EQ(cut.lines.front(), lead);
    for (std::size_t i = 1; i + 1 < cut.lines.size(); ++i) EXPECT_EQ(cut.lines[i], "1003: refused");
    if (cut.lines.size() > 1) {
      ++entryCuts;
      EXPECT_TRUE(std::string("1003: refused").starts_with(cut.lines.back())) << cut.lines.back();
      EXPECT_TRUE(cut.lines.back().starts_with("1003")) << cut.lines.back();
    }
  }
  EXPECT_GT(entryCuts, entry.size()) << "the bound fell inside the entries";
}

}  // namespace
}  // namespace quarn::api
