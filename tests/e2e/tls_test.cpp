// The TLS settings commands end to end: the five settings read at once, the
// changes of the options given, and settings whose request fails.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "tests/e2e/settings_e2e.hpp"
#include "tests/support/arrival_latch.hpp"

namespace {

using testsupport::ProcessResult;
using testsupport::Response;

// Adds paths and canned answers for the four zone settings and the universal setting, which lives
// under its own path and has a different answer shape.
class TlsE2E : public settingse2e::ZoneE2ETest {
 protected:
  static std::string Settings(const std::string& setting) { return Zone("/settings/" + setting); }
  static std::string Universal() { return Zone("/ssl/universal/settings"); }

  // The universal answer has only success and result.enabled, with no errors or messages.
  static nlohmann::ordered_json Enabled(bool enabled) {
    return {{"success", true}, {"result", {{"enabled", enabled}}}};
  }

  // Answers the reads of the four zone settings, except `failing`.
  void AnswerSettings(const std::string& failing = "") {
    // Service values that tables show under display names, e.g. strict as "End-to-end CA signed",
    // off as "Off" and zrt as "Enabled+0RTT".
    const std::pair<std::string, std::string> values[] = {
        {"ssl", "strict"}, {"tls_1_2_only", "off"}, {"tls_1_3", "zrt"}, {"min_tls_version", "1.2"}};
    for (const auto& [setting, value] : values) {
      // The failing setting gets a 500 whose text names it, e.g. "tls_1_3 unavailable", which the
      // tests later expect word for word.
      if (setting == failing)
        fake_.On("GET", Settings(setting)).Respond(500, setting + " unavailable");
      else
        fake_.On("GET", Settings(setting)).RespondJson(Setting(setting, value));
    }
  }
};

// Each handler blocks until all five requests have arrived, so a program that sent them one after
// another would have the first handler report a failure.
TEST_F(TlsE2E, ReadHasTheFiveRequestsInFlightAtOnce) {
  auto latch = std::make_shared<testsupport::ArrivalLatch>(5);
  // Makes handlers that share the latch and copy the setting's name and answer into the returned
  // handler.
  auto held = [this, latch](const std::string& name, nlohmann::ordered_json answer) {
    return [this, latch, name, answer](const auto&) {
      // A false return from ArriveAndWait makes the fake record a failure naming the setting.
      if (!latch->ArriveAndWait()) fake_.Fail(name + " was answered before all requests arrived");
      return Response::Json(answer);
    };
  };
  fake_.On("GET", Universal()).RespondWith(held("universal", Enabled(true)));
  for (const auto& [setting, value] : std::vector<std::pair<std::string, std::string>>{
           {"ssl", "flexible"}, {"tls_1_2_only", "on"}, {"tls_1_3", "zrt"}, {"min_tls_version", "1.1"}})
    fake_.On("GET", Settings(setting)).RespondWith(held(setting, Setting(setting, value)));

  ProcessResult r = Run({"tls-settings", "z1"});

  ASSERT_EQ(r.exit_status, 0) << r;
  EXPECT_EQ(latch->arrived(), 5);
  // Rows come in the order ssl, universal, tls_1_2_only, tls_1_3, min_tls_version; flexible shows
  // as Client-to-edge and 1.1 as is.
  EXPECT_EQ(r.out,
            "Retrieving tls settings for DNS domain 'z1' ...\n"
            "                     \n"
            "ssl               Client-to-edge   \n"
            "universal         true   \n"
            "tls_1_2_only      On   \n"
            "tls_1_3           Enabled+0RTT   \n"
            "min_tls_version   1.1   \n");
}

// The 502 error line comes before the table, the universal row is left out, and the closing block
// names it.
TEST_F(TlsE2E, AFailedReadGetsNoRowAndIsNamed) {
  AnswerSettings();
  fake_.On("GET", Universal()).Respond(502, "bad gateway");

  ProcessResult r = Run({"tls-settings", "z1"});

  EXPECT_EQ(r.exit_status, 1) << r;
  EXPECT_EQ(r.out,
            "Retrieving tls settings for DNS domain 'z1' ...\n"
            "universal: Error response from server. Status code: 502; message: bad gateway\n"
            "                     \n"
            "ssl               End-to-end CA signed   \n"
            "tls_1_2_only      Off   \n"
            "tls_1_3           Enabled+0RTT   \n"
            "min_tls_version   1.2   \n"
            "FAILED\n"
            "These TLS settings could not be read: universal.\n\n");
}

// JSON keys are sorted, the failed tls_1_3 is absent, its error goes to standard error only, and
// universal stays a boolean false.
TEST_F(TlsE2E, AFailedReadInJsonHasNoKey) {
  AnswerSettings("tls_1_3");
  fake_.On("GET", Universal()).RespondJson(Enabled(false));

  ProcessResult r = Run({"tls-settings", "z1", "--output", "json"});

  EXPECT_EQ(r.exit_status, 1) << r;
  EXPECT_EQ(r.out,
            "{\n"
            "    \"min_tls_version\": \"1.2\",\n"
            "    \"ssl\": \"strict\",\n"
            "    \"tls_1_2_only\": \"off\",\n"
            "    \"universal\": false\n"
            "}\n");
  EXPECT_EQ(r.err, "tls_1_3: Error response from server. Status code: 500; message: tls_1_3 unavailable\n");
}

// The latch of three keeps all three changes in flight at once. Mode client-to-edge is sent as the
// value flexible and universal as enabled.
TEST_F(TlsE2E, UpdateSendsOneRequestPerOptionGivenAtOnce) {
  auto latch = std::make_shared<testsupport::ArrivalLatch>(3);
  fake_.On("PATCH", Settings("ssl")).RespondWith([this, latch](const auto&) {
    if (!latch->ArriveAndWait()) fake_.Fail("ssl was answered before all changes arrived");
    return Response::Json(Setting("ssl", "flexible"));
  });
  fake_.On("PATCH", Universal()).RespondWith([this, latch](const auto&) {
    if (!latch->ArriveAndWait()) fake_.Fail("universal was answered before all changes arrived");
    return Response::Json(Enabled(true));
  });
  fake_.On("PATCH", Settings("tls_1_3")).RespondWith([this, latch](const auto&) {
    if (!latch->ArriveAndWait()) fake_.Fail("tls_1_3 was answered before all changes arrived");
    return Response::Json(Setting("tls_1_3", "zrt"));
  });

  ProcessResult r = Run(
      {"tls-settings-update", "z1", "--tls-1-3", "zrt", "--mode", "client-to-edge", "--universal", "true"});

  ASSERT_EQ(r.exit_status, 0) << r;
  EXPECT_EQ(fake_.Requests("PATCH", Settings("ssl"))[0].body, R"({"value":"flexible"})");
  EXPECT_EQ(fake_.Requests("PATCH", Universal())[0].body, R"({"enabled":true})");
  EXPECT_EQ(fake_.Requests("PATCH", Settings("tls_1_3"))[0].body, R"({"value":"zrt"})");
  // Exactly three requests, so the update reads nothing before or after its changes.
  EXPECT_EQ(fake_.Requests().size(), 3u) << fake_.Describe();
  // No progress line and no "OK": only the settings changed.
  EXPECT_EQ(r.out,
            "               \n"
            "ssl         Client-to-edge   \n"
            "universal   true   \n"
            "tls_1_3     Enabled+0RTT   \n");
}

// A change refused with 400 prints its error first, leaves its row out of the table, and is named
// in the closing block.
TEST_F(TlsE2E, AFailedChangeIsNotShownAsTheValue) {
  fake_.On("PATCH", Settings("min_tls_version")).Respond(400, "min_tls_version: not allowed on this plan");
  fake_.On("PATCH", Settings("tls_1_2_only")).RespondJson(Setting("tls_1_2_only", "on"));

  ProcessResult table =
      Run({"tls-settings-update", "z1", "--min-tls-version", "1.3", "--tls-1-2-only", "on"});

  EXPECT_EQ(table.exit_status, 1) << table;
  EXPECT_EQ(table.out,
            "min_tls_version: Error response from server. Status code: 400; message: min_tls_version: not "
            "allowed on "
            "this plan\n"
            "                  \n"
            "tls_1_2_only   On   \n"
            "FAILED\n"
            "These TLS settings could not be changed: min_tls_version.\n\n");

  // The routes are registered again before the JSON run.
  fake_.On("PATCH", Settings("min_tls_version")).Respond(400, "refused");
  fake_.On("PATCH", Settings("tls_1_2_only")).RespondJson(Setting("tls_1_2_only", "on"));
  ProcessResult json = Run(
      {"tls-settings-update", "z1", "--min-tls-version", "1.3", "--tls-1-2-only", "on", "--output", "json"});

  EXPECT_EQ(json.exit_status, 1) << json;
  // Only the change that succeeded appears in the JSON.
  EXPECT_EQ(json.out, "{\n    \"tls_1_2_only\": \"on\"\n}\n");
  EXPECT_EQ(json.err, "min_tls_version: Error response from server. Status code: 400; message: refused\n");
}

// Each case gives one setting an answer that lacks a usable value; the read exits 1, its JSON has
// no key for that setting, and standard error reports the value as null.
TEST_F(TlsE2E, AnAnswerWithoutAValueFailsItsSettingInsteadOfShowingOne) {
  struct Case {
    const char* name;
    std::string setting;
    nlohmann::ordered_json answer;
  };
  const Case cases[] = {
      {"universal without a result", "universal", {{"success", true}, {"result", nullptr}}},
      {"universal with an empty result",
       "universal",
       {{"success", true}, {"result", nlohmann::ordered_json::object()}}},
      {"universal with enabled null", "universal", {{"success", true}, {"result", {{"enabled", nullptr}}}}},
      {"a zone setting without its value", "ssl", {{"success", true}, {"result", {{"id", "ssl"}}}}},
      {"a zone setting without a result", "tls_1_3", {{"success", true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All five settings are answered, and only the one under test gets the bad answer.
    for (const std::string setting : {"ssl", "universal", "tls_1_2_only", "tls_1_3", "min_tls_version"}) {
      auto answer = setting == "universal" ? Enabled(true) : Setting(setting, "on");
      fake_.On("GET", setting == "universal" ? Universal() : Settings(setting))
          .RespondJson(setting == c.setting ? c.answer : answer);
    }

    ProcessResult r = Run({"tls-settings", "z1", "--output", "json"});

    EXPECT_EQ(r.exit_status, 1) << r;
    EXPECT_FALSE(nlohmann::ordered_json::parse(r.out).contains(c.setting)) << r.out;
    EXPECT_EQ(r.err,
              c.setting + ": The service answered an unexpected value for '" + c.setting + "': null\n");
  }

  // A change answered without the new value is not shown as made.
  fake_.On("PATCH", Universal())
      .RespondJson({{"success", true}, {"result", nlohmann::ordered_json::object()}});
  // The only change fails, so no table is printed between the error line and the closing block.
  ProcessResult update = Run({"tls-settings-update", "z1", "--universal", "true"});
  EXPECT_EQ(update.exit_status, 1) << update;
  EXPECT_EQ(update.out,
            "universal: The service answered an unexpected value for 'universal': null\n"
            "FAILED\n"
            "These TLS settings could not be changed: universal.\n\n");
}

// An object or list value prints in the table as compact JSON, and the read still exits 0.
TEST_F(TlsE2E, AValueThatIsAListOrAnObjectIsShown) {
  fake_.On("GET", Universal()).RespondJson(Enabled(true));
  fake_.On("GET", Settings("ssl")).RespondJson(Setting("ssl", {{"mode", "strict"}}));
  fake_.On("GET", Settings("tls_1_2_only")).RespondJson(Setting("tls_1_2_only", "on"));
  fake_.On("GET", Settings("tls_1_3")).RespondJson(Setting("tls_1_3", "zrt"));
  fake_.On("GET", Settings("min_tls_version")).RespondJson(Setting("min_tls_version", {"1.2", "1.3"}));

  ProcessResult r = Run({"tls-settings", "z1"});

  ASSERT_EQ(r.exit_status, 0) << r;
  EXPECT_NE(r.out.find("\nssl               {\"mode\":\"strict\"}   \n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\nmin_tls_version   [\"1.2\",\"1.3\"]   \n"), std::string::npos) << r.out;
}

TEST_F(TlsE2E, TheServicesControlCharactersAreEscapedOnTheErrorStreamToo) {
  // A title change and a bell, then a screen clear.
  const std::string hostile = "\x1b]0;owned\x07\x1b[2J";
  // Both the read and the change are run, so escaping is checked on both paths to standard error.
  for (const auto& args :
       {std::vector<std::string>{"tls-settings", "z1", "--output", "json"},
        std::vector<std::string>{"tls-settings-update", "z1", "--tls-1-3", "on", "--output", "json"}}) {
    SCOPED_TRACE(args[0]);
    // The read needs the other four settings answered, so tls_1_3 is the only one that fails.
    if (args[0] == "tls-settings") {
      for (const std::string setting : {"ssl", "tls_1_2_only", "min_tls_version"})
        fake_.On("GET", Settings(setting)).RespondJson(Setting(setting, "on"));
      fake_.On("GET", Universal()).RespondJson(Enabled(true));
    }
    fake_.On(args[0] == "tls-settings" ? "GET" : "PATCH", Settings("tls_1_3")).Respond(500, hostile);
    ProcessResult r = Run(args);

    EXPECT_EQ(r.exit_status, 1) << r;
    // Each escape byte appears as the text \x1b and the bell as \a, so the terminal receives no
    // control characters.
    EXPECT_EQ(r.err,
              "tls_1_3: Error response from server. Status code: 500; message: \\x1b]0;owned\\a\\x1b[2J\n");
  }
}

// When every change fails, no table header line is printed, and the closing block lists both
// settings, separated by a comma.
TEST_F(TlsE2E, NoEmptyTableWhenEverySettingFailed) {
  fake_.On("PATCH", Settings("ssl")).Respond(500, "down");
  fake_.On("PATCH", Settings("tls_1_3")).Respond(500, "down");

  ProcessResult r = Run({"tls-settings-update", "z1", "--mode", "off", "--tls-1-3", "on"});

  EXPECT_EQ(r.exit_status, 1) << r;
  EXPECT_EQ(r.out,
            "ssl: Error response from server. Status code: 500; message: down\n"
            "tls_1_3: Error response from server. Status code: 500; message: down\n"
            "FAILED\n"
            "These TLS settings could not be changed: ssl, tls_1_3.\n\n");
}

// Bad options exit 1 with an Incorrect Usage message. Values are case-sensitive ("On" is refused),
// and one bad option fails the command even beside a valid one.
TEST_F(TlsE2E, UpdateChecksItsOptionsBeforeAnyRequest) {
  struct Case {
    std::vector<std::string> options;
    std::string message;
  };
  const Case cases[] = {
      {{}, "Flag missing. At least one tls setting shloud be given."},
      {{"--mode", "flexible"},
       R"(The value "flexible" is not valid for "mode". Valid values for "mode" are "client-to-edge", )"
       R"("end-to-end-ca-signed", "end-to-end-flexible", "https-only-origin-pull", "off".)"},
      {{"--universal", "yes"},
       R"(The value "yes" is not valid for "universal". Valid values for "universal" are "true", "false".)"},
      {{"--tls-1-2-only", "On"},
       R"(The value "On" is not valid for "tls-1-2-only". Valid values for "tls-1-2-only" are "on", "off".)"},
      {{"--tls-1-3", "on", "--min-tls-version", "1.4"},
       R"(The value "1.4" is not valid for "min-tls-version". Valid values for "min-tls-version" are "1.0", )"
       R"("1.1", "1.2", "1.3".)"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"tls-settings-update", "z1"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    ProcessResult r = Run(args);
    EXPECT_EQ(r.exit_status, 1) << r;
    EXPECT_EQ(r.out, "FAILED\nIncorrect Usage. " + c.message + "\n\n");
  }
  // Checked once after all cases, so no case sent any request.
  EXPECT_TRUE(fake_.Requests().empty()) << fake_.Describe();
}

}  // namespace
