// The rate-limit rule commands end to end: the real binary against the fake
// service, with the context instance in the cache file.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/e2e/dns_e2e.hpp"

namespace {

using nlohmann::ordered_json;
using testsupport::PercentEncode;
using testsupport::ProcessResult;

class RatelimitE2E : public dnse2e::DnsE2ETest {
 protected:
  /// The zone's rules path as the service sees it; every id is one encoded segment.
  static std::string Rules(const std::string& zone = "z1", const std::string& id = "") {
    std::string path =
        "/v1/" + testsupport::InstanceCrn(kSpec) + "/zones/" + PercentEncode(zone) + "/rate_limits";
    // An empty id gives the collection path, which create and list use; any other id adds one
    // segment for a single rule.
    return id.empty() ? path : path + "/" + PercentEncode(id);
  }
};

// Canned rule the fake answers with: "disabled": false is what the tables show as "Enabled true",
// and the fields it lacks still appear as empty rows.
const ordered_json kRateLimitRule = {
    {"id", "r1"},
    {"disabled", false},
    {"description", "login"},
    {"match", {{"request", {{"methods", {"POST"}}, {"url", "*.example.com/login"}}}}},
    {"threshold", 5},
    {"period", 60},
    {"action", {{"mode", "ban"}, {"timeout", 600}}},
};

// RuleID('a', 7) gives "a7", with no padding, so expectations like "a99" or "b29" compare
// directly.
std::string RuleID(char prefix, int n) {
  std::string id(1, prefix);
  id += std::to_string(n);
  return id;
}

using testsupport::Answer;

// The -s text must reach the service byte for byte, spacing, newline and unknown field included,
// while a --json-file body arrives compacted with its keys in file order.
TEST_F(RatelimitE2E, CreateAndUpdateSendTheRuleAsGiven) {
  const std::string body = "{ \"threshold\": 5,\n \"period\": 60, \"unknown\": [1] }";
  // The file sits in the fixture's home directory and is passed by its full path.
  home_.WriteFile("rule.json", "{\n  \"id\": \"r/1\",\n  \"disabled\": true\n}\n");
  // Zone "z/1" and id "r/1" carry slashes, so these answers only match if the binary encodes each
  // one as a single path segment.
  fake_.On("POST", Rules("z/1")).RespondJson(Answer(kRateLimitRule));
  fake_.On("PUT", Rules("z/1", "r/1")).RespondJson(Answer(kRateLimitRule));

  ProcessResult create = Run({"ratelimit-rule-create", "z/1", "-s", body});
  ProcessResult update = Run({"ratelimit-rule-update", "z/1", "r/1", "--json-file",
                              home_.path() + "/rule.json", "--output", "json"});

  ASSERT_EQ(create.exit_status, 0) << create;
  // [0] is the first POST recorded for that path, compared as raw text rather than as parsed JSON.
  EXPECT_EQ(fake_.Requests("POST", Rules("z/1"))[0].body, body);
  EXPECT_EQ(create.out,
            "Creating rate limiting rule for domain 'z/1' in service instance 'dns-e2e' ...\n"
            "OK\n"
            "                                                \n"
            "ID                     r1                    \n"
            "Enabled                true                  \n"
            "Description            login                 \n"
            "Match                                        \n"
            "    Request                                  \n"
            "        Methods        POST                  \n"
            "        Schemes                              \n"
            "        URL            *.example.com/login   \n"
            "    Response                                 \n"
            "        Status                               \n"
            "        Headers                              \n"
            "Action                                       \n"
            "    Mode               ban                   \n"
            "    Timeout            600                   \n"
            "    Response                                 \n"
            "        Content_type                         \n"
            "        Body                                 \n"
            "Bypass                                       \n"
            "Threshold              5                     \n"
            "Period                 60                    \n");

  ASSERT_EQ(update.exit_status, 0) << update;
  // The pretty-printed file is sent as {"id":"r/1","disabled":true}, compact and in the file's
  // order.
  EXPECT_EQ(fake_.Requests("PUT", Rules("z/1", "r/1"))[0].body, R"({"id":"r/1","disabled":true})");
  // Parsed before comparing, so layout does not matter: "disabled": false is left out of the
  // output and empty "response" objects are added.
  EXPECT_EQ(ordered_json::parse(update.out), ordered_json::parse(R"({"id": "r1", "description": "login",
      "match": {"request": {"methods": ["POST"], "url": "*.example.com/login"}, "response": {}},
      "threshold": 5, "period": 60, "action": {"mode": "ban", "timeout": 600, "response": {}}})"));
}

TEST_F(RatelimitE2E, ShowAndDelete) {
  // A copy with disabled set to true, so the show table must read "Enabled false".
  auto disabled = kRateLimitRule;
  disabled["disabled"] = true;
  fake_.On("GET", Rules("z1", "r1")).RespondJson(Answer(disabled));
  // Delete answers 200 with an empty body, and the command still prints OK.
  fake_.On("DELETE", Rules("z1", "r1")).Respond(200, "");

  ProcessResult show = Run({"ratelimit-rule", "z1", "r1"});
  ProcessResult del = Run({"ratelimit-rule-delete", "z1", "r1"});

  ASSERT_EQ(show.exit_status, 0) << show;
  EXPECT_TRUE(show.out.starts_with("Getting rate limiting rule 'r1' for domain 'z1' ...\nOK\n")) << show.out;
  // The leading newline and trailing space pin the match to the Enabled row's start and its value
  // column.
  EXPECT_NE(show.out.find("\nEnabled                false "), std::string::npos) << show.out;
  ASSERT_EQ(del.exit_status, 0) << del;
  EXPECT_EQ(del.out,
            "Deleting rate limiting rule 'r1' in domain 'z1' for service instance 'dns-e2e' ...\nOK\n");
}

// 100 plus 30 rules: a full first page of 100 makes the binary ask for page 2, and the 30 there
// are fewer than 100, so it stops at 2 requests.
TEST_F(RatelimitE2E, ListReadsEveryPage) {
  std::vector<ordered_json> first, second;
  for (int i = 0; i < 100; ++i) first.push_back({{"id", RuleID('a', i)}, {"threshold", 2}});
  for (int i = 0; i < 30; ++i) second.push_back({{"id", RuleID('b', i)}, {"threshold", 2}});
  auto page = [](int n, const std::vector<ordered_json>& rules) {
    return ordered_json{
        {"success", true},
        {"result", rules},
        {"result_info", {{"page", n}, {"per_page", 100}, {"count", rules.size()}, {"total_count", 130}}}};
  };
  // Query ties each answer to one page number, with per_page=100 as the binary sends it.
  fake_.On("GET", Rules()).Query("page=1&per_page=100").RespondJson(page(1, first));
  fake_.On("GET", Rules()).Query("page=2&per_page=100").RespondJson(page(2, second));

  ProcessResult r = Run({"ratelimit-rules", "z1", "--output", "JSON"});

  ASSERT_EQ(r.exit_status, 0) << r;
  auto rules = ordered_json::parse(r.out);
  ASSERT_EQ(rules.size(), 130u);
  EXPECT_EQ(rules[0]["id"], "a0");
  // Page order is kept: a0 to a99 from page 1, then b0 to b29 at index 100 to 129.
  EXPECT_EQ(rules[99]["id"], "a99");
  EXPECT_EQ(rules[129]["id"], "b29");
  EXPECT_EQ(fake_.Requests().size(), 2u) << fake_.Describe();
}

// Both answers share one request; the first run gets the first one registered and the second run
// the second, as the two expected outputs show.
TEST_F(RatelimitE2E, ListStopsAtAShortPageAndSaysWhenThereIsNoRule) {
  // The count in result_info says nothing of the rules received: what was received decides.
  fake_.On("GET", Rules())
      .Query("page=1&per_page=100")
      .RespondJson({{"success", true},
                    {"result", ordered_json::array()},
                    {"result_info", {{"page", 1}, {"per_page", 100}, {"count", 3}, {"total_count", 3}}}});
  // No result_info here: one rule, fewer than 100, ends the listing after one request.
  fake_.On("GET", Rules())
      .Query("page=1&per_page=100")
      .RespondJson({{"success", true}, {"result", {kRateLimitRule}}});

  ProcessResult none = Run({"ratelimit-rules", "z1"});
  ProcessResult one = Run({"ratelimit-rules", "z1"});

  ASSERT_EQ(none.exit_status, 0) << none;
  // With no rules, the message is printed and the header row still follows it.
  EXPECT_EQ(none.out,
            "Getting rate limiting rules for domain 'z1' ...\n"
            "OK\n"
            "No rate limiting rule exists for DNS domain 'z1'.\n"
            "ID   Description   URL   Enabled   Threshold   Period   Action   \n");
  ASSERT_EQ(one.exit_status, 0) << one;
  EXPECT_EQ(one.out,
            "Getting rate limiting rules for domain 'z1' ...\n"
            "OK\n"
            "ID   Description   URL                   Enabled   Threshold   Period   Action   \n"
            "r1   login         *.example.com/login   true      5           60       ban   \n");
}

// Rules a0 ... a{n-1}, from `first` on.
std::vector<ordered_json> RuleList(int first, int n) {
  // RuleList(50, 20) gives a50 to a69.
  std::vector<ordered_json> rules;
  for (int i = first; i < first + n; ++i) rules.push_back({{"id", RuleID('a', i)}, {"threshold", 2}});
  return rules;
}

// The page a request asks for.
int PageOf(const testsupport::RecordedRequest& request) {
  auto params = request.Params();
  auto page = params.find("page");
  // A request without a page parameter counts as page 0.
  return page == params.end() ? 0 : std::stoi(page->second);
}

// Each case gives an answer per page and the expected rule and request counts. In the first two
// the page number is ignored, so page 2 repeats a0 to a99; the binary shows 100 rules after 2
// requests, whatever total is announced. In the third, pages 1 and 2 bring 50 rules each and page
// 3 brings RuleList(100, 20), a100 to a119, giving 120 rules after 3 requests.
TEST_F(RatelimitE2E, ListShowsEachRuleOnceWhateverThePagesHold) {
  struct Case {
    const char* name;
    std::function<ordered_json(int page)> answer;
    std::size_t rules, requests;
  };
  const Case cases[] = {
      {"the page ignored, a total announced that counts them twice",
       [](int) {
         return ordered_json{{"success", true},
                             {"result", RuleList(0, 100)},
                             {"result_info", {{"page", 1}, {"per_page", 100}, {"total_count", 200}}}};
       },
       100, 2},
      {"the page ignored, no paging block",
       [](int) {
         return ordered_json{{"success", true}, {"result", RuleList(0, 100)}};
       },
       100, 2},
      {"pages of 50 rules, as the service says it sends them",
       [](int page) {
         return ordered_json{
             {"success", true},
             {"result", RuleList(50 * (page - 1), page < 3 ? 50 : 20)},
             {"result_info", {{"page", page}, {"per_page", 50}, {"count", 50}, {"total_count", 120}}}};
       },
       120, 3},
  };
  // The loop points this at the running case, so the one responder below answers for each case in
  // turn.
  std::atomic<const Case*> current = nullptr;
  // AnyTimes lets this single registration answer every list request of every case.
  fake_.On("GET", Rules()).AnyTimes().RespondWith([&current](const testsupport::RecordedRequest& request) {
    return testsupport::Response::Json(current.load()->answer(PageOf(request)));
  });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    current = &c;
    // Recorded requests pile up across cases, so only the growth during this run is checked.
    const auto before = fake_.Requests().size();

    ProcessResult r = Run({"ratelimit-rules", "z1", "--output", "JSON"});

    ASSERT_EQ(r.exit_status, 0) << r;
    auto rules = ordered_json::parse(r.out);
    ASSERT_EQ(rules.size(), c.rules);
    // The last id is a{rules-1}, e.g. "a119" for 120, which shows no rule was repeated and the
    // order was kept.
    EXPECT_EQ(rules.back()["id"], RuleID('a', static_cast<int>(c.rules) - 1));
    EXPECT_EQ(fake_.Requests().size() - before, c.requests) << fake_.Describe();
    // The stderr notice that listing stopped early must not appear in these cases.
    EXPECT_EQ(r.err, "");
  }
}

// Listing stops at 100 pages of 100 new rules each: 10000 rules printed, 100 requests, exit status
// 0, and a notice on stderr only.
TEST_F(RatelimitE2E, ListStopsAtThePageCapAndSaysSoOnTheErrorStream) {
  // A service whose every page brings rules never seen.
  fake_.On("GET", Rules()).AnyTimes().RespondWith([](const testsupport::RecordedRequest& request) {
    // Page n gives 100 rules starting at a{100(n-1)}; page 3 gives a200 to a299.
    return testsupport::Response::Json(
        {{"success", true}, {"result", RuleList(100 * (PageOf(request) - 1), 100)}});
  });

  ProcessResult r = Run({"ratelimit-rules", "z1", "--output", "JSON"});

  ASSERT_EQ(r.exit_status, 0) << r;
  EXPECT_EQ(ordered_json::parse(r.out).size(), 10000u);
  EXPECT_EQ(fake_.Requests().size(), 100u);
  EXPECT_EQ(r.err,
            "Listing stopped after 100 pages (10000 rate limiting rules); the domain may have more.\n");
}

// Usage errors with too few or too many positional arguments must come before the instance is
// resolved: exit status 1, a fixed "Incorrect Usage." text and no request at all.
TEST_F(RatelimitE2E, ArgumentsAreCountedBeforeTheInstanceIsResolved) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"ratelimit-rule-update", "z1", "-s", "{}"},
       "'DNS_DOMAIN_ID' and 'RATELIMIT_RULE_ID' are both required."},
      {{"ratelimit-rule-update", "z1", "r1", "r2", "-s", "{}"}, "Too many inputs."},
      {{"ratelimit-rule"}, "'DNS_DOMAIN_ID' and 'RATELIMIT_RULE_ID' are both required."},
      {{"ratelimit-rule-delete", "z1"}, "'DNS_DOMAIN_ID' and 'RATELIMIT_RULE_ID' are both required."},
      {{"ratelimit-rule-create", "-s", "{}"}, "'DNS_DOMAIN_ID' is required."},
      {{"ratelimit-rules", "z1", "z2"}, "Too many inputs."},
  };
  for (auto c : cases) {
    // An instance nobody knows: resolving it first would fail differently.
    c.args.insert(c.args.end(), {"-i", "nobody"});
    ProcessResult r = Run(c.args);
    EXPECT_EQ(r.exit_status, 1) << r;
    // The usage message is followed by a blank line.
    EXPECT_EQ(r.out, "FAILED\nIncorrect Usage. " + c.message + "\n\n") << c.args[0];
  }
  EXPECT_TRUE(fake_.Requests().empty()) << fake_.Describe();
}

// No JSON given, both -s and -j given, and a malformed "{" each fail before anything else is
// printed, and no request is sent.
TEST_F(RatelimitE2E, JsonInputIsCheckedBeforeTheProgressLine) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"ratelimit-rule-create", "z1"},
                                               {"ratelimit-rule-create", "z1", "-s", "{}", "-j", "x.json"},
                                               {"ratelimit-rule-create", "z1", "-s", "{"}}) {
    ProcessResult r = Run(args);
    EXPECT_EQ(r.exit_status, 1) << r;
    EXPECT_TRUE(r.out.starts_with("FAILED\n")) << r.out;
  }
  EXPECT_TRUE(fake_.Requests().empty()) << fake_.Describe();
}

// A 404 with an error body: the progress line comes first, then FAILED, and OK appears nowhere.
TEST_F(RatelimitE2E, AFailedAnswerEndsTheCommandAfterTheProgressLine) {
  fake_.On("GET", Rules("z1", "gone"))
      .Respond(404, R"({"success":false,"errors":[{"code":1,"message":"gone"}]})");

  ProcessResult r = Run({"ratelimit-rule", "z1", "gone"});

  EXPECT_EQ(r.exit_status, 1) << r;
  EXPECT_TRUE(r.out.starts_with("Getting rate limiting rule 'gone' for domain 'z1' ...\nFAILED\n")) << r.out;
  EXPECT_EQ(r.out.find("OK"), std::string::npos) << r.out;
}

}  // namespace

namespace {

// The lines of `text` that hold `needle`.
std::vector<std::string> LinesWith(const std::string& text, const std::string& needle) {
  // Splits on '\n' only. A last line without a newline is still checked, a trailing newline adds
  // no empty line, and empty text gives an empty vector; "a\nb" yields "a" and "b".
  std::vector<std::string> out;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(begin, end - begin);
    if (line.find(needle) != std::string::npos) out.push_back(line);
    begin = end + 1;
  }
  return out;
}

// The help of create and update must list the JSON fields with aligned descriptions and describe
// the shared fields the same way.
TEST_F(RatelimitE2E, TheJsonHelpOfCreateAndUpdate) {
  ProcessResult create = Run({"help", "ratelimit-rule-create"});
  ProcessResult update = Run({"help", "ratelimit-rule-update"});
  ASSERT_EQ(create.exit_status, 0) << create;
  ASSERT_EQ(update.exit_status, 0) << update;

  // "id" is optional to create a rule and the first required field to update one.
  EXPECT_EQ(
      LinesWith(create.out, "fields"),
      (std::vector<std::string>{
          R"(                   The required fields in JSON data are "match", "threshold", "period", "action".)",
          R"(                   The optional fields are "id", "disabled", "description", "bypass".)"}));
  EXPECT_EQ(
      LinesWith(update.out, "fields"),
      (std::vector<std::string>{
          R"(                   The required fields in JSON data are "id", "match", "threshold", "period", "action".)",
          R"(                   The optional fields are "disabled", "description", "bypass".)"}));

  // Continuation lines stand under the first character of the description;
  // the methods' valid values get a line of their own, those of op and mode do not.
  const std::string methods = R"(                               "methods": )";
  // Continuation lines use as many spaces as the "methods" prefix is wide, 31 plus 11, so they
  // line up under the description.
  const std::string under(methods.size(), ' ');
  EXPECT_NE(
      create.out.find(methods + "HTTP Methods, can be a subset ['POST','PUT'] or all ['_ALL_'].\n" + under +
                      "This field is not required to create a rate limiting rule.\n" + under +
                      R"(Valid values: "GET", "POST", "PUT", "DELETE", "PATCH", "HEAD", "_ALL_".)" + "\n"),
      std::string::npos)
      << create.out;
  // 36 spaces is the 23 of the indent plus the 13 of "threshold": and its space, so the second
  // line starts under the description.
  EXPECT_NE(
      create.out.find(R"(                       "threshold": The threshold that triggers the rate limit )"
                      "mitigations, combine with period.\n" +
                      std::string(36, ' ') + "i.e. threshold per period."),
      std::string::npos)
      << create.out;
  // The valid values of op and mode stay on the description's own line, unlike those of methods.
  EXPECT_NE(create.out.find(R"("op": The operator when matchin, eq means equals, ne means not equals. )"
                            R"(Valid values: "eq", "ne".)"),
            std::string::npos);
  EXPECT_NE(create.out.find(R"("mode": The type of action to perform. Valid values: "simulate", "ban", )"
                            R"("challenge", "js_challenge".)"),
            std::string::npos);
  EXPECT_NE(create.out.find(R"(must be one of:"text/plain", "text/xml", "application/json")"),
            std::string::npos);
  EXPECT_NE(create.out.find(R"("name": Valid values for "name" are "url".)"), std::string::npos);
  EXPECT_NE(create.out.find("Sample JSON data:"), std::string::npos);

  // Every field is described the same in both: the field lines, without "id".
  auto fieldLines = [](const std::string& help) {
    std::vector<std::string> out;
    // Only the text before the sample is searched; any line with at least 23 leading spaces
    // counts, so deeper-indented continuation lines are included.
    for (const auto& line : LinesWith(help.substr(0, help.find("Sample JSON data:")), std::string(23, ' ')))
      if (line.find("\"id\": ") == std::string::npos) out.push_back(line);
    return out;
  };
  // Pins the count, so a field line lost from both helps is still caught.
  EXPECT_EQ(fieldLines(create.out).size(), 45u);
  EXPECT_EQ(fieldLines(create.out), fieldLines(update.out));
}

}  // namespace
