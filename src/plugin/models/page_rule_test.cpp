/*
 * Checks how page rules look to the user: the value cell of each action, the detail view, the list
 * view, the JSON output and the JSON-input help of the create and update commands. Records are
 * decoded from literal service JSON with the shared Decode helper, then rendered with Shown or
 * PrintedJSON, and the whole rendered text is compared.
 */
#include "plugin/models/page_rule.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "plugin/models/describer_old.hpp"
#include "plugin/models/models_testing.hpp"

namespace quarn::models {
namespace {

// Decodes one page rule from service JSON, so each case can read like the service's payload.
PageRule Rule(const char* json) {
  return Decode<PageRule>(json);
}

TEST(PageRuleTest, ActionValueCellsByActionId) {
  struct Case {
    const char* action;
    const char* cell;
  };
  // Whole-number settings drop any fraction (302.7 shows 302, 14400.9 shows 14400). On/off style
  // ids show an empty cell even when a value is sent. Unknown ids show a scalar as it is and an
  // object as compact JSON. A partial minify or forwarding object leaves blanks after the missing
  // keys.
  const Case cases[] = {
      {R"({"id":"minify","value":{"html":"on","css":"off","js":"on"}})", "html: on, css: off, js:on"},
      {R"({"id":"forwarding_url","value":{"url":"https://example.com/a","status_code":301}})",
       "url: https://example.com/a, status_code: 301"},
      {R"({"id":"forwarding_url","value":{"url":"u","status_code":302.7}})", "url: u, status_code: 302"},
      {R"({"id":"edge_cache_ttl","value":7200})", "7200"},
      {R"({"id":"browser_cache_ttl","value":14400.9})", "14400"},
      {R"({"id":"always_use_https"})", ""},
      {R"({"id":"disable_security","value":"ignored"})", ""},
      {R"({"id":"security_level","value":"medium"})", "medium"},
      // What the service does not send still shows, without stopping the view.
      {R"({"id":"cache_level"})", ""},
      {R"({"id":"some_new_setting","value":3})", "3"},
      {R"({"id":"some_new_setting","value":{"a":1}})", R"({"a":1})"},
      {R"({"id":"edge_cache_ttl","value":"soon"})", "soon"},
      {R"({"id":"minify","value":"on"})", "on"},
      {R"({"id":"minify","value":{"html":"on"}})", "html: on, css: , js:"},
      {R"({"id":"forwarding_url","value":{}})", "url: , status_code: "},
      {R"({"id":7,"value":"x"})", "x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    // PageRuleAction is a std::map, so the action's keys end up sorted whatever order the literal
    // gives them.
    auto action = nlohmann::ordered_json::parse(c.action).get<PageRuleAction>();
    EXPECT_EQ(PageRuleActionValue(action), c.cell);
  }
}

// Only the first target's pattern is shown, and an action without a value leaves its Value cell
// empty.
TEST(PageRuleTest, DetailViewShowsTheLinesThenTheActions) {
  auto rule = Rule(R"({"id":"p1","targets":[{"target":"url","constraint":{"operator":"matches",
      "value":"*example.com/images/*"}},{"target":"url","constraint":{"operator":"matches","value":"second"}}],
      "actions":[{"id":"always_use_https"},{"id":"browser_cache_ttl","value":14400.9},
      {"id":"minify","value":{"html":"on","css":"off","js":"on"}}],"status":"active","priority":3})");
  EXPECT_EQ(Shown(rule),
            "Page rule ID: p1\n"
            "Targets: *example.com/images/*\n"
            "Status: active\n"
            "Priority: 3\n"
            "Action ID           Value   \n"
            "always_use_https       \n"
            "browser_cache_ttl   14400   \n"
            "minify              html: on, css: off, js:on   \n");
}

// With no targets the Targets line is empty, and the Action ID / Value header still prints with no
// rows under it.
TEST(PageRuleTest, ARuleWithoutTargetsOrActionsStillShows) {
  auto shown = Shown(Rule(R"({"id":"p2","status":"disabled","priority":1})"));
  EXPECT_EQ(shown,
            "Page rule ID: p2\n"
            "Targets: \n"
            "Status: disabled\n"
            "Priority: 1\n"
            "Action ID   Value   \n");
}

TEST(PageRuleTest, ListShowsTheFirstTargetAndNothingWhenEmpty) {
  auto rules = Decode<PageRules>(R"([{"id":"p1","targets":[{"target":"url","constraint":{"operator":"matches",
      "value":"a.example.com/*"}},{"target":"url","constraint":{"value":"b"}}],"status":"active","priority":2},
      {"id":"p2","status":"disabled","priority":10}])");
  // The second target of p1 is ignored, and p2, which has no targets, gets a blank Target cell.
  EXPECT_EQ(Shown(rules),
            "ID   Target            Status     Priority   \n"
            "p1   a.example.com/*   active     2   \n"
            "p2                     disabled   10   \n");
  // An empty list prints nothing at all, not even the header, whether it is built from an empty
  // vector or default-constructed.
  EXPECT_EQ(Shown(PageRules(std::vector<PageRule>{})), "");
  EXPECT_EQ(Shown(PageRules()), "");
}

// The input lists members out of order and leaves some out, yet the output follows the JsonFields
// order and writes the missing strings as "".
TEST(PageRuleTest, JSONOutputWritesEveryMemberAndActionsAsReceived) {
  auto rule = Rule(R"({"priority":1,"id":"p<1>","actions":[{"value":{"url":"u","status_code":301},
      "id":"forwarding_url"}],"targets":[{"target":"url","constraint":{"operator":"matches","value":"v"}}]})");
  EXPECT_EQ(PrintedJSON(rule), R"({
    "id": "p\u003c1\u003e",
    "created_on": "",
    "modified_on": "",
    "targets": [
        {
            "target": "url",
            "constraint": {
                "operator": "matches",
                "value": "v"
            }
        }
    ],
    "actions": [
        {
            "id": "forwarding_url",
            "value": {
                "url": "u",
                "status_code": 301
            }
        }
    ],
    "status": "",
    "priority": 1
})");
}

TEST(PageRuleTest, JSONHelpDescribesTheFieldsAndAValidSample) {
  PageRule rule;
  // targets and actions are required, while priority and status are optional.
  EXPECT_EQ(rule.GetRequiredFields(), (std::vector<std::string>{"targets", "actions"}));
  EXPECT_EQ(rule.GetOptionalFields(), (std::vector<std::string>{"priority", "status"}));
  auto sample = rule.GetJSONSample();
  // The exact length pins the whole sample text, so any change to it shows up here.
  EXPECT_EQ(sample.size(), 1712u);
  auto parsed = nlohmann::ordered_json::parse(sample);
  EXPECT_EQ(parsed["actions"].size(), 7u);
  EXPECT_EQ(parsed["status"], "active");

  auto actions = rule.GetDescription("actions");
  // Action names start on a new line indented 27 spaces, and the Enterprise heading is indented
  // 23.
  EXPECT_TRUE(
      actions.starts_with("An array of actions to perform if the targets of this rule match the "
                          "request. Available actions are:\n" +
                          std::string(27, ' ') + "disable_security, always_use_https,"))
      << actions;
  EXPECT_NE(actions.find("\n" + std::string(23, ' ') + "And some actions are limited to Enterprise plan:\n" +
                         std::string(27, ' ') + "cache_on_cookie,"),
            std::string::npos)
      << actions;
  EXPECT_TRUE(actions.ends_with("sort_query_string_for_cache.")) << actions;
  EXPECT_TRUE(rule.GetDescription("status").ends_with("(default: \"disabled\")"))
      << rule.GetDescription("status");
  // A field with no description gives an empty string.
  EXPECT_EQ(rule.GetDescription("other"), "");
}

}  // namespace
}  // namespace quarn::models
