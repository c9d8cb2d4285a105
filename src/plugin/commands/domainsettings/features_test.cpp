/*
 * Checks the feature tables and the help texts built from them. It verifies that the groups cover
 * every feature once in a stable order and that the feature help lists sorted ids with their lines
 * and enterprise tags. It also checks that the value help and a choice block sit at the expected
 * columns. The help texts are read through QuotedIdsAt, which finds ids by their indentation.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "plugin/commands/domainsettings/domainsettings.hpp"
#include "plugin/constant/constant.hpp"
#include "sdk/skyvar/terminal/color.hpp"
#include "tests/support/scoped_colors.hpp"

namespace quarn::domainsettings {
namespace {

// The lines of a help text that start at `column` (counted from 1) with a quoted id and a colon.
std::vector<std::string> QuotedIdsAt(const std::string& text, int column) {
  // For column 32 the pattern is a newline, 31 blanks, then a quoted id of lower-case letters,
  // digits or underscores followed by ": "; matches come back in text order.
  std::regex line("\n {" + std::to_string(column - 1) + "}\"([a-z0-9_]+)\": ");
  std::vector<std::string> ids;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it)
    ids.push_back((*it)[1]);
  return ids;
}

class FeaturesTest : public ::testing::Test {
 protected:
  // Each test of the fixture gets its own ScopedColors, made before the test body and destroyed
  // after it.
  testsupport::ScopedColors colors{false};
};

TEST_F(FeaturesTest, EveryFeatureIsInExactlyOneGroupAndAllReadsThemInAFixedOrder) {
  const auto& table = Features().SUPPORTED_DOAMIN_FEATURES;
  ASSERT_EQ(table.size(), 28u);
  auto all = GroupFeatures("all");
  EXPECT_EQ(all.size(), 28u);
  // A set of the same size as the list proves that no feature appears in two groups.
  EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), 28u);
  for (const auto& id : all) EXPECT_TRUE(table.contains(id)) << id;
  // Domain, reliability, performance, security, each in its own order.
  EXPECT_EQ(all.front(), "http2");
  // Index 7 holding the only reliability feature means the domain group has seven features, at
  // indices 0 to 6.
  EXPECT_EQ(all[7], "cname_flattening");
  EXPECT_EQ(all[8], "hotlink_protection");
  EXPECT_EQ(all.back(), "waf");
  EXPECT_EQ(GroupFeatures("reliability"), std::vector<std::string>{"cname_flattening"});
  // A second call must give the same order, not just the same members.
  EXPECT_EQ(all, GroupFeatures("all"));
}

TEST_F(FeaturesTest, FeatureHelpListsTheIdsInOrderWithTheirLines) {
  std::string help = GetSortedFeatureUsage("Pick one.", Features().SUPPORTED_DOAMIN_FEATURES);

  EXPECT_TRUE(
      help.starts_with("Pick one. Valid values are: \n" + std::string(31, ' ') + "\"always_use_https\": "))
      << help;
  // Only feature ids sit at column 32; their description lines start deeper, at column 36, and so
  // are not matched.
  std::vector<std::string> ids = QuotedIdsAt(help, 32);
  ASSERT_EQ(ids.size(), 28u);
  EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
  const std::string line = "\n" + std::string(35, ' ');
  // Each line of a two-line description sits on its own row at column 36.
  EXPECT_NE(help.find("\"cname_flattening\": " + line + "Follow a CNAME"), std::string::npos);
  EXPECT_NE(help.find("CNAME record." + line + "By default, only flatten"), std::string::npos);
  EXPECT_NE(help.find("HTTP/2 " + line + "by letting them know"), std::string::npos);
  const std::string& tag = constant::Translated().ENTERPRISE_ONLY_TAG;
  std::size_t tagged = 0;
  for (auto at = help.find(tag); at != std::string::npos; at = help.find(tag, at + 1)) ++tagged;
  // Eight features carry the tag, once each on their single description line.
  EXPECT_EQ(tagged, 8u);
  // The tag follows the description text with no blank in between.
  EXPECT_NE(help.find("True-Client-IP header." + tag), std::string::npos);
}

TEST_F(FeaturesTest, ValueHelpHasOneEntryPerFeature) {
  domainSettingsUpdate update;
  // The help is read through cli::FlagUsage, so the expected columns include that function's
  // indent.
  std::string help = cli::FlagUsage(update.generateOptionValue());
  const std::string entry = "\n" + std::string(30, ' ');

  EXPECT_TRUE(help.starts_with("The value set to the feature for domain." + entry +
                               "Valid values for \"always_use_https\" are \"on\", \"off\"."))
      << help;
  EXPECT_NE(
      help.find("Valid values for \"challenge_ttl\" are \"300, 900, 1800, 2700, 3600, 7200, 10800, 14400, "
                "28800, 57600, 86400, 604800, 2592000, 31536000\"."),
      std::string::npos);
  // The max_upload sizes sit on the next row, four blanks deeper than the entry.
  EXPECT_NE(help.find("Valid values(in MB) for \"max_upload\" are:" + entry + "    100, 125,"),
            std::string::npos);
  EXPECT_NE(help.find("Valid values for \"min_tls_version\" are \"1.0\", \"1.1\", \"1.2\", \"1.3\"."),
            std::string::npos);
  // The minify example row is followed directly by the next entry, mobile_redirect.
  EXPECT_NE(
      help.find(entry + "    Eg: -v css=on,html=off,js=on" + entry + "Valid values for \"mobile_redirect\""),
      std::string::npos);
  // websockets is the last of kValueEntries, so the help ends with its sentence.
  EXPECT_TRUE(help.ends_with("Valid values for \"websockets\" are \"on\", \"off\".")) << help;
  // The choice blocks' key lines sit four blanks deeper than the entries.
  EXPECT_EQ(QuotedIdsAt(help, 35),
            (std::vector<std::string>{"flatten_at_root", "flatten_all", "off", "lossless", "lossy", "css",
                                      "html", "js", "status", "mobile_subdomain", "strip_uri", "off",
                                      "add_header", "overwrite_header", "enabled", "max_age",
                                      "include_subdomains", "preload", "nosniff"}));
}

TEST_F(FeaturesTest, ChoiceBlockSentenceAndKeyLinesAgree) {
  // The choice block is tested on its own, outside the value help's indent.
  std::string block = ValuesDescription("security_header");
  EXPECT_TRUE(
      block.starts_with("Valid values for \"security_header\" are \"enabled\", \"max_age\", "
                        "\"include_subdomains\", \"preload\", \"nosniff\"."))
      << block;
  // Sub-keys name themselves in their own sentence; max_age has none.
  EXPECT_NE(
      block.find("\"enabled\": Whether or not security_header is enabled.Valid values for \"enabled\" are "
                 "\"true\", \"false\"."),
      std::string::npos);
  // max_age has no valid-values sentence, so its line ends with its description and a newline
  // leads to the next key line.
  EXPECT_NE(
      block.find("\"max_age\": Specify the duration(in seconds) security_header are cached in browsers.\n"),
      std::string::npos);
}

}  // namespace
}  // namespace quarn::domainsettings
