// The domain settings commands end to end: one feature, a group read with
// every request in flight at once, failed reads, and the bodies of updates.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "plugin/context/context.hpp"
#include "tests/support/arrival_latch.hpp"
#include "tests/support/e2e_fixture.hpp"
#include "tests/support/instance_discovery.hpp"

namespace {

using quarn::context::CONTEXT_INSTANCE_KEY;
using testsupport::InstanceSpec;
using testsupport::ProcessResult;
using testsupport::Response;
using testsupport::RunOptions;

// Every feature in the order a read of all groups shows them.
const std::vector<std::string> kAll = {"http2",
                                       "ip_geolocation",
                                       "ipv6",
                                       "origin_error_page_pass_thru",
                                       "pseudo_ipv4",
                                       "true_client_ip_header",
                                       "websockets",
                                       "cname_flattening",
                                       "hotlink_protection",
                                       "image_load_optimization",
                                       "image_size_optimization",
                                       "max_upload",
                                       "minify",
                                       "mobile_redirect",
                                       "prefetch_preload",
                                       "response_buffering",
                                       "script_load_optimization",
                                       "always_use_https",
                                       "automatic_https_rewrites",
                                       "browser_check",
                                       "challenge_ttl",
                                       "min_tls_version",
                                       "opportunistic_encryption",
                                       "security_header",
                                       "server_side_exclude",
                                       "sha1_support",
                                       "tls_client_auth",
                                       "waf"};
// kDomainGroup is the first seven entries of kAll, http2 through websockets, which are the
// features a "-g domain" read asks for. The failed-read test depends on ipv6 sitting at index 2 of
// this list.
const std::vector<std::string> kDomainGroup(kAll.begin(), kAll.begin() + 7);

// Setting builds the service's answer for one feature: success set to true, and a result holding
// the id, the given value, editable true and a fixed modified_on. The table tests expect that
// timestamp printed as "2024-05-06 07:08:09 +0000 UTC".
nlohmann::ordered_json Setting(const std::string& id, const nlohmann::ordered_json& value) {
  return {{"success", true},
          {"result",
           {{"id", id}, {"value", value}, {"editable", true}, {"modified_on", "2024-05-06T07:08:09Z"}}}};
}

class DomainSettingsE2E : public testsupport::E2ETest {
 protected:
  // The cache holds the prod instance twice, under its own name and under CONTEXT_INSTANCE_KEY, so
  // commands run without naming an instance resolve to prod.
  DomainSettingsE2E() {
    auto prod = quarn::models::FromJSON<quarn::models::Instance>(testsupport::InstanceJson(kProd, "c1"));
    home_.WriteCache(
        quarn::context::EncodeCache({{kProd.name, prod}, {std::string(CONTEXT_INSTANCE_KEY), prod}}));
  }

  ProcessResult Host(const std::vector<std::string>& args) {
    // Both environment variables are set on every run, so each test starts the plug-in the same
    // way.
    return Run(args, RunOptions().Env("ORVANECLOUD_CLI", "ovc").Env("ORVANECLOUD_PLUGIN_NAMESPACE", "quarn"));
  }

  static std::string Settings(const std::string& feature) {
    // For example, Settings("waf") gives "/v1/" plus prod's CRN plus "/zones/z1/settings/waf".
    // Every test here uses domain z1.
    return "/v1/" + testsupport::InstanceCrn(kProd) + "/zones/z1/settings/" + feature;
  }

  // The first cell of each row of the list table, in order; a nested value's lines are not rows.
  static std::vector<std::string> RowIds(const std::string& out) {
    // The scan starts at the "ID " header line. If the output has no header, find returns npos,
    // npos + 1 wraps to 0, and the scan starts at the top of the output.
    std::istringstream lines(out.substr(out.find("\nID ") + 1));
    std::string line;
    // This skips the header row, so its "ID" cell is not counted as a row.
    std::getline(lines, line);
    std::vector<std::string> ids;
    // The scan stops at the first empty line or at the "FAILED" summary that follows the table.
    // Lines that begin with a space continue a nested value, such as minify's CSS row, and are not
    // counted. Each row's id is its text up to the first space.
    while (std::getline(lines, line) && !line.empty() && line != "FAILED")
      if (line[0] != ' ') ids.push_back(line.substr(0, line.find(' ')));
    return ids;
  }

  // kProd is static inline, so the constructor and the static Settings helper share the same
  // instance spec.
  static inline const InstanceSpec kProd{"prod"};
};

TEST_F(DomainSettingsE2E, GroupReadHasEveryRequestInFlightAtOnceAndShowsTheTableOrder) {
  // Each answer is held until all 28 requests have arrived: were they sent
  // one after another, or fewer at a time, the first would never be answered.
  auto latch = std::make_shared<testsupport::ArrivalLatch>(static_cast<int>(kAll.size()));
  // Each of the 28 handlers captures the same shared latch, so an answer is held until every
  // request has arrived.
  for (const auto& feature : kAll)
    fake_.On("GET", Settings(feature)).RespondWith([this, latch, feature](const auto&) {
      // If ArriveAndWait returns false, the handler records a failure that names the feature and
      // still answers with a setting.
      if (!latch->ArriveAndWait()) fake_.Fail(feature + " was answered before all requests arrived");
      return Response::Json(Setting(feature, "on"));
    });

  // With no -g or -f the command reads every group, and the progress line calls this 'all'.
  ProcessResult r = Host({"domain-settings", "z1"});

  ASSERT_EQ(r.exit_status, 0) << r;
  // 28 is kAll.size(), so every feature was requested exactly once while the latch was in use.
  EXPECT_EQ(latch->arrived(), 28);
  EXPECT_TRUE(r.out.starts_with("Getting 'all' features for domain 'z1'...\nID ")) << r.out;
  // A group read prints no OK line; the table follows the progress line directly.
  EXPECT_EQ(r.out.find("OK"), std::string::npos) << r.out;
  // Rows come out in kAll order, however the concurrent answers happen to arrive.
  EXPECT_EQ(RowIds(r.out), kAll) << r.out;
}

TEST_F(DomainSettingsE2E, GroupReadWithAFailedFeatureShowsTheRestAndFails) {
  for (const auto& feature : kDomainGroup) {
    // ipv6 fails with a 500. pseudo_ipv4 answers with the string "add_header" rather than "on", so
    // the test can find its row by its value.
    if (feature == "ipv6")
      fake_.On("GET", Settings(feature)).Respond(500, "settings store down");
    else
      fake_.On("GET", Settings(feature))
          .RespondJson(Setting(feature, feature == "pseudo_ipv4" ? "add_header" : "on"));
  }

  // "-g domain" selects the seven features in kDomainGroup.
  ProcessResult r = Host({"domain-settings", "z1", "-g", "domain"});

  // One failed feature makes the exit status 1, even though the other six are still shown.
  EXPECT_EQ(r.exit_status, 1) << r;
  std::vector<std::string> shown = kDomainGroup;
  // Index 2 is ipv6, the feature that failed, so the expected rows are the other six in their
  // usual order.
  shown.erase(shown.begin() + 2);
  EXPECT_EQ(RowIds(r.out), shown) << r.out;
  auto warning =
      r.out.find("\nipv6: Error response from server. Status code: 500; message: settings store down\n");
  auto table = r.out.find("\nID ");
  // The warning for the failed feature is printed before the table.
  EXPECT_LT(warning, table) << r.out;
  // The summary counts failures against the size of the group: 1 of 7.
  EXPECT_TRUE(r.out.ends_with("FAILED\n1 of 7 features could not be read.\n\n")) << r.out;
  EXPECT_NE(r.out.find("pseudo_ipv4                   add_header"), std::string::npos) << r.out;
}

TEST_F(DomainSettingsE2E, GroupReadInJsonKeepsStandardOutputForTheJson) {
  for (const auto& feature : kDomainGroup) {
    // Both http2 and websockets fail, which removes the first and the last feature of the group.
    // The others answer with the number 1.
    if (feature == "http2" || feature == "websockets")
      fake_.On("GET", Settings(feature)).Respond(503, "busy");
    else
      fake_.On("GET", Settings(feature)).RespondJson(Setting(feature, 1));
  }

  // The output format is given in upper case here and in lower case in the next test; both are
  // accepted.
  ProcessResult r = Host({"domain-settings", "z1", "-g", "domain", "--output", "JSON"});

  EXPECT_EQ(r.exit_status, 1) << r;
  // Standard output must parse as JSON on its own, so the failure messages cannot be written
  // there.
  auto json = nlohmann::ordered_json::parse(r.out);
  // 7 features minus 2 failures leaves 5. With http2 and websockets gone, the list starts at
  // ip_geolocation and ends at true_client_ip_header.
  ASSERT_EQ(json.size(), 5u) << r.out;
  EXPECT_EQ(json[0]["id"], "ip_geolocation");
  EXPECT_EQ(json[4]["id"], "true_client_ip_header");
  // Each failed feature is named on standard error instead.
  EXPECT_NE(r.err.find("http2: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("websockets: "), std::string::npos) << r.err;
}

TEST_F(DomainSettingsE2E, GroupReadWithNothingReadPrintsAnEmptyJsonListAndNoTable) {
  // Only cname_flattening is registered. The reliability group's summary says "1 of 1", and
  // Times(2) covers the two runs below.
  fake_.On("GET", Settings("cname_flattening")).Times(2).Respond(500, "down");

  ProcessResult r = Host({"domain-settings", "z1", "-g", "reliability", "--output", "json"});
  ProcessResult table = Host({"domain-settings", "z1", "-g", "reliability"});

  EXPECT_EQ(r.exit_status, 1) << r;
  // When nothing could be read, JSON output is an empty list.
  EXPECT_EQ(r.out, "[]\n");
  EXPECT_EQ(table.exit_status, 1) << table;
  // The table output has no header row at all: just the progress line, the warning, FAILED and the
  // summary.
  EXPECT_EQ(table.out,
            "Getting 'reliability' features for domain 'z1'...\n"
            "cname_flattening: Error response from server. Status code: 500; message: down\n"
            "FAILED\n"
            "1 of 1 features could not be read.\n\n");
}

TEST_F(DomainSettingsE2E, OneFeatureShowsItsTypedValue) {
  // The value is an object, so the table has to show it as nested rows.
  fake_.On("GET", Settings("minify"))
      .RespondJson(Setting("minify", {{"css", "on"}, {"html", "off"}, {"js", "on"}}));

  ProcessResult r = Host({"domain-settings", "z1", "--feature", "minify"});

  ASSERT_EQ(r.exit_status, 0) << r;
  // Reading one feature prints OK, unlike a group read. The timestamp is reformatted, and the
  // nested keys are upper-cased and indented under Value, one row per key.
  EXPECT_EQ(r.out,
            "Getting 'minify' for domain 'z1'...\n"
            "OK\n"
            "                 \n"
            "ID            minify   \n"
            "Editable      true   \n"
            "Modified On   2024-05-06 07:08:09 +0000 UTC   \n"
            "Value                      \n"
            "              CSS    on      \n"
            "              HTML   off      \n"
            "              JS     on      \n");
}

TEST_F(DomainSettingsE2E, ReadOptionsAreCheckedBeforeAnyRequest) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // Group and feature names are case-sensitive, so "All" and "WAF" are rejected. --feature and
  // --group cannot be used together, and the domain argument is required.
  const Case cases[] = {
      {{"domain-settings", "z1", "-g", "domain", "-f", "waf"},
       "Can't have '--feature' and '--group' at the same time."},
      {{"domain-settings", "z1", "-g", "All"}, "Invalid parameter. Unknown domain-settings group 'All'."},
      {{"domain-settings", "z1", "-f", "WAF"}, "Invalid parameter. Unknown domain-settings feature."},
      {{"domain-settings"}, "'DNS_DOMAIN_ID' is required."},
  };
  for (const auto& c : cases) {
    ProcessResult r = Host(c.args);
    EXPECT_EQ(r.exit_status, 1) << r;
    // Usage errors go to standard output after FAILED and end with a blank line.
    EXPECT_EQ(r.out, "FAILED\nIncorrect Usage. " + c.message + "\n\n");
  }
  // None of the cases reached the fake service.
  EXPECT_TRUE(fake_.Requests().empty()) << fake_.Describe();
}

TEST_F(DomainSettingsE2E, UpdateSendsTheBodyEachFeatureTakes) {
  struct Case {
    std::string feature, value, body;
  };
  // minify sends only the keys given. mobile_redirect fills in the keys left out, with an empty
  // subdomain and strip_uri false. security_header nests under strict_transport_security, turns
  // "1" into true and sets the booleans not given to false. max_upload and challenge_ttl send
  // numbers, while waf and "1.3" stay strings.
  const Case cases[] = {
      {"minify", "css=on,js=off", R"({"value":{"css":"on","js":"off"}})"},
      {"mobile_redirect", "status=on",
       R"({"value":{"status":"on","mobile_subdomain":"","strip_uri":false}})"},
      {"security_header", "enabled=true,max_age=100,nosniff=1",
       R"({"value":{"strict_transport_security":{"enabled":true,"include_subdomains":false,"preload":false,"nosniff":true,"max_age":100}}})"},
      {"max_upload", "225", R"({"value":225})"},
      {"challenge_ttl", "100", R"({"value":100})"},
      {"waf", "yes", R"({"value":"yes"})"},
      {"min_tls_version", "1.3", R"({"value":"1.3"})"},
  };
  for (const auto& c : cases) {
    // A handler is registered on each pass, and Requests().back() is the request this pass sent.
    fake_.On("PATCH", Settings(c.feature)).RespondJson(Setting(c.feature, "on"));

    ProcessResult r = Host({"domain-settings-update", "z1", "-f", c.feature, "-v", c.value});

    ASSERT_EQ(r.exit_status, 0) << r;
    EXPECT_EQ(fake_.Requests().back().body, c.body) << c.feature;
    // The progress line quotes the value exactly as it was typed.
    EXPECT_TRUE(
        r.out.starts_with("Updating '" + c.feature + "' for domain 'z1' to '" + c.value + "'...\nOK\n"))
        << r.out;
  }
}

TEST_F(DomainSettingsE2E, UpdateInJsonPrintsOnlyTheSetting) {
  // The answer's value is the number 1800, so the JSON output below shows it as a number.
  fake_.On("PATCH", Settings("challenge_ttl")).RespondJson(Setting("challenge_ttl", 1800));

  ProcessResult r =
      Host({"domain-settings-update", "z1", "-f", "challenge_ttl", "-v", "1800", "--output", "json"});

  ASSERT_EQ(r.exit_status, 0) << r;
  // Only the result object is printed, without the success field around it, indented by four
  // spaces. Its key order (value, id, modified_on, editable) differs from the order Setting
  // builds, so the printed order is set by the plug-in.
  EXPECT_EQ(r.out,
            "{\n    \"value\": 1800,\n    \"id\": \"challenge_ttl\",\n    \"modified_on\": "
            "\"2024-05-06T07:08:09Z\",\n    \"editable\": true\n}\n");
}

TEST_F(DomainSettingsE2E, UpdateRefusesWhatItCannotSendAsMeant) {
  struct Case {
    std::vector<std::string> options;
    std::string out;
  };
  const std::string usage = "FAILED\nIncorrect Usage. ";
  // The cases show the order of the checks: -f is checked before -v, and the feature name before
  // the value. Each minify pair must have exactly one "=". Values, and key names for
  // mobile_redirect, are checked against the feature's own rules.
  const Case cases[] = {
      {{"-v", "on"}, usage + "'-f FEATURE' is required.\n\n"},
      {{"-f", "Waf"}, usage + "Invalid parameter. Unknown domain-settings-update feature.\n\n"},
      {{"-f", "waf"}, usage + "'-v VALUE' is required.\n\n"},
      {{"-f", "minify", "-v", "on"},
       usage + "The value \"on\" is not valid for \"minify\". Give the value as "
               "key=value pairs separated by commas.\n\n"},
      {{"-f", "minify", "-v", "css=on=off"},
       usage + "The value \"css=on=off\" is not valid for \"minify\". Give "
               "the value as key=value pairs separated by commas.\n\n"},
      {{"-f", "security_header", "-v", "enabled=yes"},
       usage + "The value \"yes\" is not valid for \"enabled\". Valid values for \"enabled\" are \"true\", "
               "\"false\".\n\n"},
      {{"-f", "security_header", "-v", "max_age=abc"},
       usage + "The value \"abc\" is not valid for \"max_age\". Give a whole number of seconds.\n\n"},
      {{"-f", "mobile_redirect", "-v", "strip=true"},
       usage + "The value \"strip\" is not valid for \"mobile_redirect\". Valid values for "
               "\"mobile_redirect\" are "
               "\"status\", \"mobile_subdomain\", \"strip_uri\".\n\n"},
      // A number that does not fit fails after the progress line, as a plain error.
      {{"-f", "max_upload", "-v", "3000000000"},
       "Updating 'max_upload' for domain 'z1' to '3000000000'...\nFAILED\nconverting \"3000000000\" to a "
       "32-bit "
       "whole number: value out of range\n\n"},
  };
  // The command and domain are fixed, and each case adds only its options.
  for (const auto& c : cases) {
    std::vector<std::string> args{"domain-settings-update", "z1"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    ProcessResult r = Host(args);
    EXPECT_EQ(r.exit_status, 1) << r;
    EXPECT_EQ(r.out, c.out);
  }
  // No case sends a request, not even max_upload. 3000000000 is above 2147483647, the largest
  // signed 32-bit value, so the conversion fails before any PATCH is made.
  EXPECT_TRUE(fake_.Requests().empty()) << fake_.Describe();
}

}  // namespace
