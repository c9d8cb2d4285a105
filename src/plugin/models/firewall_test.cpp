/*
 * Checks the firewall models from decoded JSON through to their views. Each rule kind converts
 * into its own record, an unknown kind throws and leaves the result unset, and a member of the
 * wrong JSON kind empties only its own field. Access-rule scopes show through the display map, and
 * the detail, list and event views and the JSON print as expected. OneRule and Rules wrap a result
 * in the single-rule and list envelopes, so each test supplies only the result.
 */
#include "plugin/models/firewall.hpp"

#include <gtest/gtest.h>

#include "plugin/models/models_testing.hpp"

namespace quarn::models {
namespace {

// Places `result` as the envelope's "result" member beside a result_info, the way a single-rule
// answer comes.
FirewallResponse OneRule(const std::string& result) {
  return Decode<FirewallResponse>(R"({"result":)" + result + R"(,"result_info":{"page":1}})");
}

FirewallListResponse Rules(const std::string& result) {
  return Decode<FirewallListResponse>(R"({"success":true,"result":)" + result + "}");
}

TEST(FirewallModelsTest, EachKindConvertsIntoItsOwnRecord) {
  // One object carries members of all three kinds, so each conversion shows it takes its own
  // fields: notes and configuration for an access rule, description and paused for a user-agent
  // rule, urls and configurations for a lockdown.
  const std::string raw =
      R"({"id":"r1","mode":"block","description":"d","notes":"n","paused":true,"urls":["a/*"],)"
      R"("configuration":{"target":"ip","value":"192.0.2.1"},)"
      R"("configurations":[{"target":"ip_range","value":"192.0.2.0/24"}]})";

  auto access = OneRule(raw);
  access.ResultConvert("access-rules");
  const auto& a = std::get<AccessRule>(access.Result.Typed);
  EXPECT_EQ(a.Notes, "n");
  EXPECT_EQ(a.Configuration.Value, "192.0.2.1");

  auto ua = OneRule(raw);
  ua.ResultConvert("ua-rules");
  const auto& u = std::get<UserAgentRule>(ua.Result.Typed);
  EXPECT_EQ(u.Description, "d");
  EXPECT_TRUE(u.Paused);

  auto lockdown = OneRule(raw);
  lockdown.ResultConvert("lockdowns");
  const auto& l = std::get<ZoneLockdown>(lockdown.Result.Typed);
  ASSERT_TRUE(l.Configurations);
  EXPECT_EQ((*l.Configurations)[0].Target, "ip_range");
  EXPECT_EQ(l.URLs, std::vector<std::string>{"a/*"});
}

TEST(FirewallModelsTest, AnUnknownKindIsAnErrorAndLeavesTheResultUnset) {
  // Kinds are matched exactly: "Lockdowns" differs only in letter case, "access_rules" only in its
  // separator, and the empty text matches nothing.
  for (const char* kind : {"firewall", "Lockdowns", "access_rules", ""}) {
    SCOPED_TRACE(kind);
    auto one = OneRule(R"({"id":"r1"})");
    auto list = Rules(R"([{"id":"r1"}])");
    try {
      one.ResultConvert(kind);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      // The message is the template with Feature replaced by the kind, so an empty kind leaves a
      // trailing space.
      EXPECT_EQ(std::string(e.what()), std::string("Unknow domain feature ") + kind);
    }
    EXPECT_THROW(list.ResultConvert(kind), std::runtime_error);
    // Neither result was typed, so the single result's JSON is null.
    EXPECT_FALSE(one.Result.has_value());
    EXPECT_FALSE(list.Result.has_value());
    EXPECT_EQ(PrintedJSON(one.Result), "null");
  }
}

TEST(FirewallModelsTest, AMemberOfTheWrongKindLeavesOnlyItsFieldEmpty) {
  // created_on is a number and allowed_modes a string, both the wrong kind, so they read as the
  // zero time and an empty list, while the other members still convert.
  auto r = OneRule(R"({"id":"r1","created_on":12,"modified_on":"2024-05-06T07:08:09Z","mode":"block",)"
                   R"("allowed_modes":"block","scope":{"type":"organization"},"notes":"<n>"})");
  r.ResultConvert("access-rules");

  // Times are always written; a missing or unreadable one is the zero time.
  EXPECT_EQ(PrintedJSON(r.Result),
            "{\n"
            "    \"id\": \"r1\",\n"
            "    \"notes\": \"\\u003cn\\u003e\",\n"
            "    \"mode\": \"block\",\n"
            "    \"configuration\": {},\n"
            "    \"scope\": {\n"
            "        \"type\": \"organization\"\n"
            "    },\n"
            "    \"created_on\": \"0001-01-01T00:00:00Z\",\n"
            "    \"modified_on\": \"2024-05-06T07:08:09Z\"\n"
            "}");
  // The detail table opens with a blank header row, and "organization" shows as "instance" through
  // the scope map.
  EXPECT_EQ(Shown(r.Result),
            "                   \n"
            "ID              r1   \n"
            "Scope              \n"
            "    Type        instance   \n"
            "Mode            block   \n"
            "Created On      0001-01-01 00:00:00 +0000 UTC   \n"
            "Modified On     2024-05-06 07:08:09 +0000 UTC   \n"
            "Configuration      \n"
            "    Target         \n"
            "    Value          \n"
            "Notes           <n>   \n");
}

TEST(FirewallModelsTest, AccessRuleScopesShowThroughTheDisplayMap) {
  // "user" has no entry in the scope display map, so its cell is empty. Rule b, which has no mode
  // or configuration, shows empty cells for them.
  auto list = Rules(R"([{"id":"a","scope":{"type":"account"},"mode":"block",)"
                    R"("configuration":{"target":"country","value":"NL"}},)"
                    R"({"id":"b","scope":{"type":"zone"}},{"id":"c","scope":{"type":"user"}}])");
  list.ResultConvert("access-rules");

  EXPECT_EQ(Shown(list.Result),
            "ID   Scope.Type   Mode    Configuration.Target   Configuration.Value   \n"
            "a    instance     block   country                NL   \n"
            "b    domain                                         \n"
            "c                                                   \n");
}

TEST(FirewallModelsTest, UserAgentAndLockdownViews) {
  auto ua = OneRule(R"({"id":"u1","description":"bots","mode":"challenge","paused":true,)"
                    R"("configuration":{"target":"ua","value":"Bot/1.0"}})");
  ua.ResultConvert("ua-rules");
  // Paused is true, but the user-agent detail view leaves it out.
  EXPECT_EQ(Shown(ua.Result),
            "                   \n"
            "ID              u1   \n"
            "Description     bots   \n"
            "Mode            challenge   \n"
            "Configuration      \n"
            "    Target      ua   \n"
            "    Value       Bot/1.0   \n");

  auto bare =
      OneRule(R"({"id":"l1","configurations":[{"target":"ip","value":"192.0.2.1"},{"target":"ip"}]})");
  bare.ResultConvert("lockdowns");
  EXPECT_EQ(Shown(bare.Result),
            "                   \n"
            "ID              l1   \n"
            "Description        \n"
            "URLs               \n"
            "Configuration      \n"
            "    Target      ip   \n"
            "    Value       192.0.2.1   \n"
            "    Target      ip   \n"
            "    Value          \n"
            "Paused          false   \n");

  auto lockdowns = Rules(R"([{"id":"l1","description":"api","paused":true,"urls":["x/*","y/*"]}])");
  lockdowns.ResultConvert("lockdowns");
  // The lockdown list shows only ID, Description and Paused, so the URLs do not appear.
  EXPECT_EQ(Shown(lockdowns.Result),
            "ID   Description   Paused   \n"
            "l1   api           true   \n");
  // An empty list still prints its header, and its JSON is an empty array rather than null.
  auto empty = Rules("[]");
  empty.ResultConvert("ua-rules");
  EXPECT_EQ(Shown(empty.Result), "ID   Description   Paused   \n");
  EXPECT_EQ(PrintedJSON(empty.Result), "[]");
}

TEST(FirewallModelsTest, EventsPrintOneTableEach) {
  // e2's ids "x," and "y,," join to "x,,y,,,", and stripping every trailing comma leaves "x,,y".
  // e3 has no ids, so its Triggered Rule cell is bare.
  auto events = Decode<FirewallEventsGetResponse>(R"({"success":true,"result":[
      {"id":"e1","occurred_at":"2024-01-02T03:04:05Z","zoraruzura_location":"AMS","ip":"192.0.2.9",
       "country":"NL","action":"block","method":"GET","host":"example.com","uri":"/a?b",
       "protocol":"HTTP/2","type":"waf","user_agent":"curl/8","triggered_rule_ids":["r1","r2"]},
      {"id":"e2","triggered_rule_ids":["x,","y,,"]},
      {"id":"e3"}],
    "result_info":{"next_page_id":"n2"}})");

  // Each event has its own table, so column widths differ from event to event, and each table ends
  // with an empty row. An absent member leaves a cell holding just its label.
  EXPECT_EQ(Shown(events),
            "Event Details                Request Details   \n"
            "Time: 2024-01-02T03:04:05Z   Header: GET example.com/a?b   \n"
            "Data Center: AMS             URI: /a?b   \n"
            "IP Address: 192.0.2.9        Protocol: HTTP/2   \n"
            "Country: NL                  Firewall Type: waf   \n"
            "Action Taken: block          User Agent: curl/8   \n"
            "Event ID: e1                 Host: example.com   \n"
            "Triggered Rule: r1,r2           \n"
            "                                \n"
            "Event Details          Request Details   \n"
            "Time:                  Header:     \n"
            "Data Center:           URI:    \n"
            "IP Address:            Protocol:    \n"
            "Country:               Firewall Type:    \n"
            "Action Taken:          User Agent:    \n"
            "Event ID: e2           Host:    \n"
            "Triggered Rule: x,,y      \n"
            "                          \n"
            "Event Details      Request Details   \n"
            "Time:              Header:     \n"
            "Data Center:       URI:    \n"
            "IP Address:        Protocol:    \n"
            "Country:           Firewall Type:    \n"
            "Action Taken:      User Agent:    \n"
            "Event ID: e3       Host:    \n"
            "Triggered Rule:       \n"
            "                      \n");

  // No events print nothing, not even the headings.
  auto none = Decode<FirewallEventsGetResponse>(R"({"success":true,"result":[]})");
  EXPECT_EQ(Shown(none), "");
}

TEST(FirewallModelsTest, EventsJsonLeavesEmptyMembersOutButKeepsRuleInfoAndTheCursor) {
  // request_duration 0 and the empty rule_detail are left out as empty. errors and messages stay
  // as empty arrays, rule_info is written as {} because it lacks kOmitEmpty, and the next-page
  // cursor is kept.
  auto events = Decode<FirewallEventsGetResponse>(
      R"({"success":true,"errors":[],"messages":[],"result":[{"id":"e1","request_duration":0,)"
      R"("rule_detail":[],"triggered_rule_ids":["r1"]}],"result_info":{"next_page_id":"n2"}})");

  EXPECT_EQ(PrintedJSON(events),
            "{\n"
            "    \"success\": true,\n"
            "    \"errors\": [],\n"
            "    \"messages\": [],\n"
            "    \"result\": [\n"
            "        {\n"
            "            \"id\": \"e1\",\n"
            "            \"triggered_rule_ids\": [\n"
            "                \"r1\"\n"
            "            ],\n"
            "            \"rule_info\": {}\n"
            "        }\n"
            "    ],\n"
            "    \"result_info\": {\n"
            "        \"next_page_id\": \"n2\"\n"
            "    }\n"
            "}");
}

}  // namespace
}  // namespace quarn::models
