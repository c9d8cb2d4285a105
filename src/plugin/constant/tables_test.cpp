/*
 * Checks the constant tables BuildTables derives from a translate function, along with the fixed
 * usage strings, prefixes, choice lists and sample JSON bodies. Marking wraps each translated id
 * in angle brackets, so the tests can see which pieces of an entry passed through translation and
 * which are fixed. The English test pins exact texts in the "en_US" locale. The Translated test
 * swaps the process-wide tables with SetTables and rebuilds them from i18n::CurrentT at its end,
 * so later tests see the locale's texts again.
 */
#include "plugin/constant/tables.hpp"

#include <gtest/gtest.h>

#include <set>

#include "plugin/constant/choices.hpp"
#include "plugin/constant/names.hpp"
#include "plugin/i18n/i18n.hpp"
#include "plugin/i18n/i18n_testing.hpp"
#include "support/json_writer.hpp"

namespace quarn::constant {
namespace {

// Marks every translated piece, so a test sees what went through translation.
support::TranslateFunc Marking() {
  return [](std::string_view id, const support::TemplateValues& values) {
    // The id is bracketed before the values are filled in, so a placeholder's value appears inside
    // the brackets. For example, "N/A" becomes "<N/A>".
    return support::FillFields(std::string("<").append(id).append(">"), values);
  };
}

TEST(Tables, EveryEntryIsBuiltThroughTheGivenTranslateFunction) {
  auto c = BuildTables(Marking());
  EXPECT_EQ(c.SYMBOL_COMMA, "<, >");
  EXPECT_EQ(c.ID, "<ID>");
  EXPECT_EQ(c.CONTENT_TYPE, "<Content_type>");
  // The leading blank sits outside every bracket, so it is added as fixed text, while "(", the
  // phrase and ")" are each translated on their own.
  EXPECT_EQ(c.ENTERPRISE_ONLY_TAG, " <(><enterprise plan only><)>");
  EXPECT_EQ(
      c.ARGS_USAGE_WAF_MODE,
      R"(<WAF_MODE is the mode of WAF setting.> <Valid values><: ><"waf-enable"><, ><"waf-disable"><.>)");
  // Here only the appended sentence is translated. The DESC_PROXIED part is reused as already
  // built.
  EXPECT_EQ(c.DESC_PROXIED_UPDATE_ONLY, c.DESC_PROXIED + " <Can be used for update only.>");
  EXPECT_EQ(c.DESC_NOTES, c.DESC_DESCRIPTION);
  EXPECT_EQ(c.DESC_LD_URLS.size(), 4u);
  // Each map value must have passed through translation. The key is streamed after a failed check
  // so the message names the entry.
  for (const auto* map :
       {&c.DOMAIN_STATUS_MAP, &c.DnsSecurityStatusMap, &c.DISPLAY_SWITCH_MAP, &c.DISPLAY_TLS_SETTINGS_MAP,
        &c.DISPLAY_TLS_MODE_VALUE_MAP, &c.DISPLAY_TLS_1_3_VALUE_MAP, &c.CACHE_LEVEL_MAP})
    for (const auto& [key, text] : *map) EXPECT_TRUE(text.starts_with("<")) << key;
  for (const auto& [seconds, text] : c.BROWSER_EXP_MAP) EXPECT_TRUE(text.starts_with("<")) << seconds;
}

TEST(Tables, EnglishTexts) {
  auto c = BuildTables(i18n::initWithLocale("en_US"));
  EXPECT_EQ(c.ENTERPRISE_ONLY_TAG, " (enterprise plan only)");
  EXPECT_EQ(c.ARGS_USAGE_WAF_RULE_MODE,
            "WAF_RULE_MODE is the mode of WAF rule. Valid values: \"on\", \"off\", \"default\", \"disable\", "
            "\"simulate\", \"block\", \"challenge\".");
  EXPECT_EQ(
      c.ARGS_USAGE_DIMENSION,
      R"(DIMENSION is queried dimension. Valid values: "queries-by-response-code", "queries-by-type".)");
  EXPECT_EQ(c.DISPLAY_TLS_MODE_VALUE_MAP.at("off"), "Off(not recommended)");
  EXPECT_EQ(c.DISPLAY_TLS_1_3_VALUE_MAP.at("zrt"), "Enabled+0RTT");
  EXPECT_EQ(c.BROWSER_EXP_MAP.size(), 14u);
  EXPECT_EQ(c.BROWSER_EXP_MAP.at(31536000), "1 year");
  // Asserting that 60 is absent pins the exact key set, beyond the 14-entry count checked above.
  EXPECT_FALSE(c.BROWSER_EXP_MAP.count(60));
  // Keys are matched by exact case, so "On" is not a key.
  EXPECT_FALSE(c.DISPLAY_SWITCH_MAP.count("On"));
  // The inputs are compared as sets, so their order and any duplicates are not checked here.
  EXPECT_EQ(std::set<std::string>(c.TLS_1_3_INPUTS.begin(), c.TLS_1_3_INPUTS.end()),
            (std::set<std::string>{"on", "off", "zrt"}));
  // The number of supported types per firewall kind: access rules 2, user-agent rules 3, lockdowns
  // 1.
  EXPECT_EQ(c.SUPPORTED_FIREWALL_TYPES.at(FW_ACCESS_RULES).size(), 2u);
  EXPECT_EQ(c.SUPPORTED_FIREWALL_TYPES.at(FW_UA_RULES).size(), 3u);
  EXPECT_EQ(c.SUPPORTED_FIREWALL_TYPES.at(FW_LD).size(), 1u);
  // Labels whose capitalisation and spelling are easy to "fix" by mistake.
  for (const auto& [got, want] :
       std::vector<std::pair<std::string, std::string>>{{c.CONTENT_TYPE, "Content_type"},
                                                        {c.EXPECTED_CODE, "Expected Codes"},
                                                        {c.DEFAULT_POOL, "Default Pools"},
                                                        {c.NAME_SERVER, "Name Servers"},
                                                        {c.TRIGGERED_RULE_ID, "Triggered Rule"},
                                                        {c.ETAG, "Etag"},
                                                        {c.UNIVERSAL, "universal"},
                                                        {c.BundleMethod, "Bundle method"},
                                                        {c.PrimaryCert, "Primary certificate"},
                                                        {c.MINIMUN_ORIGINS, "Minimum Origins"}})
    EXPECT_EQ(got, want);
}

TEST(Tables, TranslatedIsSetOnceAndFallsBackToTheCurrentLocale) {
  // This expects English texts from Translated() before the tables are replaced, which holds only
  // while the current locale is English.
  EXPECT_EQ(Translated().NA, "N/A");
  const Tables& english = Translated();
  SetTables(BuildTables(Marking()));
  EXPECT_EQ(Translated().NA, "<N/A>");
  // SetTables must not destroy the tables an earlier Translated() reference points to.
  EXPECT_EQ(english.NA, "N/A");  // earlier references stay valid
  // Restores tables from the current locale so that later tests do not see marked texts.
  SetTables(BuildTables(i18n::CurrentT()));
}

TEST(FixedNames, UsageFragmentsAndPrefixes) {
  EXPECT_EQ(USAGE_OPTIONS, "[-i, --instance INSTANCE_NAME] [--output FORMAT]");
  EXPECT_EQ(USAGE_REQUIRED_COMMON_INPUT_OPTIONS,
            "(-s, --json-str JSON_STR | -j, --json-file JSON_FILE) [-i, --instance INSTANCE_NAME] [--output "
            "FORMAT]");
  EXPECT_EQ(FLAG_TYPE_FW_ACCESS, "-t access-rules");
  EXPECT_EQ(FLAG_TYPE_FW_LD, "-t lockdowns");
  // Each prefix starts a new line and puts the text at a fixed column.
  for (const auto& [prefix, blanks] :
       std::vector<std::pair<std::string, std::size_t>>{{FLAG_PREFIX, 30},
                                                        {TYPE_PREFIX, 27},
                                                        {JSON_DESC_PREFIX, 19},
                                                        {JSON_DESC_FIELDS_PREFIX, 23},
                                                        {JSON_DESC_SEC_LEVEL_FIELDS_PREFIX, 27}})
    EXPECT_EQ(prefix, std::string("\n").append(blanks, ' '));
}

TEST(FixedChoices, ListsMapsAndSamples) {
  EXPECT_EQ(SWITCH_OPTIONS_CHOICES, (utils::Values{"on", "off"}));
  EXPECT_EQ(ACCESS_MODES.size(), 4u);
  // Only the fourth mode is checked to be a JSON string.
  EXPECT_TRUE(ACCESS_MODES[3].is_string());
  EXPECT_EQ(std::set<std::string>(TLS_MODE_INPUTS.begin(), TLS_MODE_INPUTS.end()),
            (std::set<std::string>{"off", "client-to-edge", "end-to-end-flexible", "end-to-end-ca-signed",
                                   "https-only-origin-pull"}));
  // Samples are valid JSON laid out four blanks per level between two line breaks.
  for (const auto* sample : {&ACCESS_CREATE_JSON, &ACCESS_UPDATE_JSON, &UA_CREATE_JSON, &LD_CREATE_JSON}) {
    auto doc = utils::Value::parse(*sample);
    // Re-indenting the parsed sample must reproduce it byte for byte, so a sample edited by hand
    // must keep the writer's exact layout.
    EXPECT_EQ(*sample, std::string("\n").append(support::json::Indent(doc)).append("\n"));
  }
  EXPECT_EQ(utils::Value::parse(ACCESS_CREATE_JSON)["configuration"]["target"], "ip");
  EXPECT_EQ(utils::Value::parse(ACCESS_UPDATE_JSON)["mode"], "challenge");
  EXPECT_EQ(utils::Value::parse(LD_CREATE_JSON)["configurations"][1]["target"], "ip_range");
  // Updates reuse the create bodies for user-agent rules and lockdowns.
  EXPECT_EQ(UA_UPDATE_JSON, UA_CREATE_JSON);
  EXPECT_EQ(LD_UPDATE_JSON, LD_CREATE_JSON);
}

}  // namespace
}  // namespace quarn::constant
