/*
 * Tests for zone settings. Each JSON value is decoded inside a response envelope and typed by
 * ResultConvert for its feature name. It is then checked as value text, as detail and list tables,
 * and as JSON again. Output is compared with colors off, so the expected strings hold the tables'
 * exact padding, trailing spaces included.
 */
#include "plugin/models/zone_setting.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "plugin/models/models_testing.hpp"

namespace quarn::models {
namespace {

// Builds a successful response whose result id is the feature and whose value is the raw JSON
// text, then types it. `value` is spliced in unquoted, so callers pass quoted strings for texts.
DomainSettingsResponse Converted(const std::string& feature, const std::string& value) {
  auto r = Decode<DomainSettingsResponse>(R"({"success":true,"result":{"id":")" + feature + R"(","value":)" +
                                          value + R"(,"editable":true}})");
  r.ResultConvert(feature);
  return r;
}

std::string ValueText(const DomainSetting& s) {
  // Colors stay off for this scope, so the text carries no escape codes.
  testsupport::ScopedColors colors(false);
  std::ostringstream out;
  s.ShowValue(out);
  return out.str();
}

TEST(ZoneSettingTest, ResultConvertTypesTheThreeObjectSettings) {
  auto minify = Converted("minify", R"({"css":"on","html":"off","js":"on"})").Result;
  ASSERT_TRUE(std::holds_alternative<MinifyValues>(minify.Value));
  EXPECT_EQ(ValueText(minify),
            "          \n"
            "CSS    on   \n"
            "HTML   off   \n"
            "JS     on   \n");

  // A plain string for "minify" still becomes a MinifyValues with all members empty. Its JSON is
  // an empty object because every member is omitted when empty.
  auto notAnObject = Converted("minify", R"("on")").Result;
  ASSERT_TRUE(std::holds_alternative<MinifyValues>(notAnObject.Value));
  EXPECT_EQ(ToJSON(notAnObject)["value"], utils::Value::object());

  auto header = Converted("security_header",
                          R"({"strict_transport_security":{"enabled":true,"max_age":"1y","preload":true}})")
                    .Result;
  const auto& sts = std::get<SecurityHeaderValue>(header.Value).SHV;
  EXPECT_TRUE(sts.Enabled);
  EXPECT_TRUE(sts.Preload);
  // "1y" is a string where a number is expected, so MaxAge keeps its default 0 while the other
  // members are still read.
  EXPECT_EQ(sts.MaxAge, 0);
  EXPECT_EQ(ValueText(header),
            "                                \n"
            "strict_transport_security:      \n"
            "    Enabled                  true   \n"
            "    IncludeSubdomains        false   \n"
            "    Preload                  true   \n"
            "    Nosniff                  false   \n"
            "    MaxAge                   0   \n");

  auto redirect =
      Converted("mobile_redirect", R"({"status":"on","mobile_subdomain":"","strip_uri":true})").Result;
  // An empty mobile_subdomain is shown as N/A rather than as an empty cell.
  EXPECT_EQ(ValueText(redirect),
            "                             \n"
            "Status             on     \n"
            "Mobile Subdomain   N/A    \n"
            "Strip Uri          true   \n");

  // "waf" is a known name without a record of its own, so its value stays as decoded.
  EXPECT_EQ(std::get<utils::Value>(Converted("waf", R"("on")").Result.Value), "on");
}

TEST(ZoneSettingTest, ResultConvertRefusesAnUnknownFeatureAndKeepsTheValue) {
  // Names must match exactly: a capitalized known name, the empty name and an unknown one all
  // throw, and the value stays in its decoded form.
  for (const char* feature : {"Minify", "", "no_such"}) {
    auto r = Decode<DomainSettingsResponse>(R"({"result":{"value":{"css":"on"}}})");
    try {
      r.ResultConvert(feature);
      ADD_FAILURE() << feature;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Unknow domain feature ") + feature);
    }
    EXPECT_TRUE(std::holds_alternative<utils::Value>(r.Result.Value));
  }
}

TEST(ZoneSettingTest, ValuesAsText) {
  struct Case {
    const char* value;
    const char* text;  // nullptr: not writable
  };
  // Numbers round half to even: 2.5 gives 2, 0.5 gives 0 and 3.5 gives 4. Booleans, null, objects
  // and lists cannot be written.
  const Case cases[] = {
      {"14400", "14400"}, {"2.5", "2"},      {"0.5", "0"},    {"3.5", "4"},         {"\"on\"", "on"},
      {"true", nullptr},  {"null", nullptr}, {"{}", nullptr}, {"[\"a\"]", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    auto s = Decode<DomainSetting>(std::string(R"({"id":"x","value":)") + c.value + "}");
    if (c.text) {
      EXPECT_EQ(ValueText(s), c.text);
    } else {
      EXPECT_THROW(ValueText(s), std::runtime_error);
      // The detail view swallows the ShowValue failure and leaves the Value cell empty instead of
      // failing.
      EXPECT_TRUE(Shown(s).ends_with("Value            \n")) << Shown(s);  // an empty cell, no failure
    }
  }
}

TEST(ZoneSettingTest, DetailAndListViews) {
  auto minify = Converted("minify", R"({"css":"on","html":"off","js":"on"})").Result;
  minify.ModifiedOn = Time::Parse("2020-01-01T00:00:00Z");
  EXPECT_EQ(Shown(minify),
            "                 \n"
            "ID            minify   \n"
            "Editable      true   \n"
            "Modified On   2020-01-01 00:00:00 +0000 UTC   \n"
            "Value                      \n"
            "              CSS    on      \n"
            "              HTML   off      \n"
            "              JS     on      \n");

  DomainSettings list;
  list.push_back(Decode<DomainSetting>(R"({"id":"ipv6","value":"on","editable":false})"));
  // An absent entry yields no row, so the list below has two rows for three entries.
  list.push_back(std::nullopt);
  list.push_back(Decode<DomainSetting>(R"({"id":"max_upload","value":100,"editable":true})"));
  EXPECT_EQ(Shown(list),
            "ID           Value   Editable   Modified On   \n"
            "ipv6         on      false      N/A   \n"
            "max_upload   100     true       N/A   \n");
}

TEST(ZoneSettingTest, JSONOfSettingsAndTheirLists) {
  // "extra" is not a member of MinifyValues and is dropped; html and js are empty and omitted from
  // the written JSON.
  auto minify = Converted("minify", R"({"css":"on","extra":1})").Result;
  EXPECT_EQ(PrintedJSON(minify), R"({
    "value": {
        "css": "on"
    },
    "id": "minify",
    "modified_on": null,
    "editable": true
})");
  EXPECT_EQ(PrintedJSON(DomainSettings{}), "null");
  DomainSettings empty(std::vector<std::optional<DomainSetting>>{});
  EXPECT_EQ(PrintedJSON(empty), "[]");
  auto header =
      ToJSON(Converted("security_header", R"({"strict_transport_security":{"max_age":31536000}})").Result);
  EXPECT_EQ(header["value"]["strict_transport_security"]["max_age"], 31536000);
  EXPECT_EQ(header["value"]["strict_transport_security"].size(), 5u);
}

}  // namespace
}  // namespace quarn::models
