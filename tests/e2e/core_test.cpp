// The plug-in core end to end: metadata, help, the dispatcher's exit
// statuses and the cache file, with the real binary.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <nlohmann/json.hpp>
#include <regex>

#include "plugin/context/context.hpp"
#include "support/utf8_path.hpp"
#include "tests/support/e2e_fixture.hpp"
#include "tests/support/iam_service.hpp"
#include "tests/support/instance_discovery.hpp"
#include "tests/support/raw_server.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using testsupport::ProcessResult;
using testsupport::RunOptions;

class CoreE2E : public testsupport::E2ETest {
 protected:
  // As the host starts the plug-in: its command name and the namespace in the environment.
  ProcessResult Host(const std::vector<std::string>& args, RunOptions options = {}) {
    options.Env("ORVANECLOUD_CLI", "ovc").Env("ORVANECLOUD_PLUGIN_NAMESPACE", "quarn");
    return Run(args, options);
  }
};

TEST_F(CoreE2E, MetadataListsTheRegisteredCommandsWithHelpLast) {
  ProcessResult r = Host({"SendMetadata"});
  ASSERT_EQ(r.exit_status, 0) << r;
  auto metadata = nlohmann::ordered_json::parse(r.out);
  EXPECT_EQ(metadata["Name"], "quarnline");
  EXPECT_EQ(metadata["Version"], (nlohmann::ordered_json{{"Major", 1}, {"Minor", 2}, {"Build", 3}}));
  EXPECT_EQ(metadata["MinCliVersion"], (nlohmann::ordered_json{{"Major", 0}, {"Minor", 6}, {"Build", 5}}));
  ASSERT_EQ(metadata["Namespaces"].size(), 1u);
  EXPECT_EQ(metadata["Namespaces"][0]["Name"], "quarn");
  EXPECT_EQ(metadata["Namespaces"][0]["Description"], "Plug-in for the Orvane Quarnline.");

  const auto& commands = metadata["Commands"];
  ASSERT_FALSE(commands.empty());
  const auto& help = commands.back();
  EXPECT_EQ(help["Namespace"], "quarn");
  EXPECT_EQ(help["Name"], "help");
  EXPECT_EQ(help["Usage"], "${COMMAND_NAME} quarn help ");
  EXPECT_EQ(help["Flags"],
            nlohmann::ordered_json::parse(
                R"([{"Name":"t, type","Description":"Type to get.","HasValue":false,"Hidden":false}])"));
  for (const auto& command : commands)
    for (const auto& flag : command["Flags"]) EXPECT_FALSE(flag["HasValue"].get<bool>()) << command["Name"];
}

TEST_F(CoreE2E, HelpByCommandByNameAndByOptionAgree) {
  ProcessResult byCommand = Host({"help", "help"});
  ProcessResult byOption = Host({"help", "-h"});
  ASSERT_EQ(byCommand.exit_status, 0) << byCommand;
  ASSERT_EQ(byOption.exit_status, 0) << byOption;
  EXPECT_EQ(byCommand.out, byOption.out);
  EXPECT_EQ(byCommand.out, "NAME: \n   quarnline help - \n\nUSAGE: \n   ovc quarn help \n");

  ProcessResult app = Host({"help"});
  ASSERT_EQ(app.exit_status, 0) << app;
  EXPECT_TRUE(
      app.out.starts_with("NAME: \n   ovc quarn - Plug-in for the Orvane Quarnline.\n\nUSAGE: \n"
                          "   quarnline [global options] command [command options] [arguments...]\n\n"
                          "COMMANDS: \n"))
      << app.out;
  // "help" closes the command list.
  EXPECT_TRUE(std::regex_search(app.out, std::regex("\n     help *\n\nGLOBAL OPTIONS:\n"))) << app.out;
  EXPECT_EQ(Host({}).out, app.out);
}

TEST_F(CoreE2E, UnknownCommandEndsWithStatusThree) {
  ProcessResult r = Host({"no-such-command", "x"});
  EXPECT_EQ(r.exit_status, 3) << r;
  EXPECT_EQ(r.err, "No help topic for 'no-such-command'\n");
  EXPECT_EQ(r.out, "");
}

TEST_F(CoreE2E, HelpOfAnUnknownCommandFailsThroughTheDispatcher) {
  ProcessResult r = Host({"help", "no-such-command"});
  EXPECT_EQ(r.exit_status, 1) << r;
  EXPECT_EQ(r.out, "FAILED\nNo help topic for 'no-such-command'\n\n");
}

TEST_F(CoreE2E, RejectedOptionEndsWithStatusOne) {
  ProcessResult r = Host({"help", "--no-such-option"});
  EXPECT_EQ(r.exit_status, 1) << r;
  EXPECT_TRUE(r.out.starts_with("Incorrect Usage. Unknown option: --no-such-option\n\n")) << r.out;
  EXPECT_NE(r.out.find("NAME: \n   quarnline help"), std::string::npos) << r.out;
}

TEST_F(CoreE2E, DocumentationPageWhenAskedForEvenWithAnEmptyValue) {
  ProcessResult r = Host({"help", "help"}, RunOptions().Env("QV_GEN_DOC", ""));
  ASSERT_EQ(r.exit_status, 0) << r;
  EXPECT_EQ(r.out,
            "## skyvar NAMESPACE help\n{: #skyvar_NAMESPACE_help}\n\n\n```\n\n```\n\n"
            "<strong>Prerequisites</strong>: None\n\n<strong>Command Options</strong>:\n<dl>\n</dl>\n\n"
            "<strong>Examples</strong>:\n");
  EXPECT_EQ(Host({"help"}, RunOptions().Env("QV_GEN_DOC", "")).out, Host({"help"}).out);
}

TEST_F(CoreE2E, PluginDirectoryIsCreatedPrivate) {
  ASSERT_FALSE(home_.Exists(home_.PluginDir()));
  ProcessResult r = Host({"help"});
  ASSERT_EQ(r.exit_status, 0) << r;
  if (RunsWindowsProgram()) {
    // Wine shows an access list for the user alone as permission bits for nobody else.
    EXPECT_EQ(home_.Mode(home_.PluginDir()) & 07, 0);
  } else {
    EXPECT_EQ(home_.Mode(home_.PluginDir()), 0700);
  }
  EXPECT_FALSE(home_.Exists(home_.CachePath())) << "nothing changed, nothing written";
}

TEST_F(CoreE2E, DamagedCacheFileDoesNotStopARun) {
  home_.WriteCache("{\"half\": {\"name\": ");
  ProcessResult r = Host({"help"});
  EXPECT_EQ(r.exit_status, 0) << r;
  EXPECT_EQ(r.err, "");
  // Only a change of the instances rewrites the cache.
  EXPECT_EQ(home_.ReadFile(home_.CachePath()), "{\"half\": {\"name\": ");
}

// Runs with a context instance, as after "instance-set prod".
class CoreRequestE2E : public CoreE2E {
 protected:
  CoreRequestE2E() {
    auto prod = quarn::models::FromJSON<quarn::models::Instance>(testsupport::InstanceJson(kProd, "c1"));
    home_.WriteCache(quarn::context::EncodeCache(
        {{kProd.name, prod}, {std::string(quarn::context::CONTEXT_INSTANCE_KEY), prod}}));
  }
  static std::string Zone() { return "/v1/" + testsupport::InstanceCrn(kProd) + "/zones/z1"; }
  static nlohmann::ordered_json ZoneAnswer() {
    return {{"success", true}, {"errors", nlohmann::ordered_json::array()}, {"result", {{"id", "z1"}}}};
  }
  static inline const testsupport::InstanceSpec kProd{"prod"};
  // The zone read is refused once for an expired token, and the token
  // service answers a refresh with a rotated refresh token.
  void ExpiredThenRefreshed() {
    fake_.On("GET", Zone())
        .Respond(401, R"({"success":false,"errors":[{"code":10000,"message":"expired"}]})");
    fake_.On("POST", testsupport::kIamTokenPath)
        .RespondJson({{"access_token", testsupport::MakeAccessToken({})},
                      {"refresh_token", "QVrt-rotated"},
                      {"token_type", "Bearer"},
                      {"expires_in", 3600},
                      {"expiration", 1700003600}});
  }
};

std::string Nested(int levels) {
  return std::string(static_cast<std::size_t>(levels), '[') +
         std::string(static_cast<std::size_t>(levels), ']');
}

TEST_F(CoreRequestE2E, TheHostsHttpTimeOutEndsARequestTheServiceNeverAnswers) {
  std::promise<void> ended;
  auto released = ended.get_future().share();
  fake_.On("GET", Zone()).RespondWith([released](const testsupport::RecordedRequest&) {
    released.wait_for(std::chrono::seconds(30));
    return testsupport::Response::Json(ZoneAnswer());
  });
  home_.WriteHostConfig(DefaultHostConfig().Set("HTTPTimeout", 2));

  auto start = std::chrono::steady_clock::now();
  ProcessResult r = Host({"domain", "z1"}, RunOptions().Timeout(std::chrono::seconds(20)));
  auto waited = std::chrono::steady_clock::now() - start;
  ended.set_value();

  EXPECT_EQ(r.exit_status, 1) << r;
  EXPECT_LT(waited, std::chrono::seconds(10));
  const std::string host = "127.0.0.1:" + std::to_string(fake_.port());
  EXPECT_NE(r.out.find("no complete answer from " + host + " within 2 seconds"), std::string::npos) << r;
}

TEST_F(CoreRequestE2E, DeeplyNestedJsonIsADecodingErrorNotACrash) {
  fake_.On("GET", Zone())
      .Respond(testsupport::Response::Text(
          R"({"success":true,"result":{"id":"z1","name":)" + Nested(100000) + "}}", 200, "application/json"));

  ProcessResult r = Host({"domain", "z1"});

  EXPECT_EQ(r.signal, 0) << r;
  EXPECT_EQ(r.exit_status, 1) << r;
  EXPECT_NE(r.out.find("invalid JSON at line 1, column 1042: nested deeper than 1000 levels"),
            std::string::npos)
      << r;
}

TEST_F(CoreRequestE2E, ADeeplyNestedCacheFileCountsAsEmpty) {
  home_.WriteCache(R"({"prod":{"name":"prod","last_operation":)" + Nested(200000) + "}}");

  ProcessResult help = Host({"help"});
  ProcessResult list = Host({"help", "domains"});

  EXPECT_EQ(help.exit_status, 0) << help;
  EXPECT_EQ(list.exit_status, 0) << list;
}

TEST_F(CoreE2E, ACacheThatIsNoRegularFileLocksNothing) {
  home_.WriteCache("{}");
  ASSERT_EQ(::unlink(home_.CachePath().c_str()), 0);
  ASSERT_EQ(::mkfifo(home_.CachePath().c_str(), 0600), 0);

  ProcessResult r = Host({"help"}, RunOptions().Timeout(std::chrono::seconds(10)));

  EXPECT_EQ(r.exit_status, 0) << r;
}

TEST_F(CoreE2E, BadNumbersInTheHostConfigurationAreDecodingErrorsThatQuoteNothing) {
  const std::string secret = "QVrt-do-not-show";
  for (std::string timeout : {"1e400", "99999999999999999999", "-1e999"}) {
    SCOPED_TRACE(timeout);
    std::string text = DefaultHostConfig().IAMRefreshToken(secret).Text();
    auto at = text.find("\"HTTPTimeout\": 0");
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, 16, "\"HTTPTimeout\": " + timeout);
    home_.WriteFile(home_.ConfigFilePath(), text);

    ProcessResult r = Host({"help"});

    EXPECT_EQ(r.exit_status, 1) << r;
    std::string all = r.out + r.err;
    EXPECT_NE(all.find("configuration error: cannot decode the"), std::string::npos) << r;
    for (const std::string& quoted : {timeout, secret, std::string("json.exception")})
      EXPECT_EQ(all.find(quoted), std::string::npos) << quoted << " in " << r;
  }
}

TEST_F(CoreE2E, AFailedWriteToStandardOutputIsAFailure) {
  ProcessResult full = RunScript("quarnline help >/dev/full", {});

  EXPECT_EQ(full.exit_status, 1) << full;
  EXPECT_TRUE(full.err.starts_with("write error on standard output")) << full;
}

TEST_F(CoreRequestE2E, AFailedWriteToStandardOutputSaysWhyOnEveryPlatform) {
  testsupport::TempDir dir;
  struct Case {
    const char* what;
    std::string script;
    std::string err;
  } cases[] = {
      {"a full disk", "(quarnline domain z1) >/dev/full; echo $? >\"$2\"",
       "write error on standard output: No space left on device\n"},
      // The reader has gone before the program starts: it closes its end and
      // only then lets the program run.
      {"a reader that has gone",
       "mkfifo \"$1\"\n"
       "{ read _ <\"$1\"; (quarnline domain z1); echo $? >\"$2\"; } | { exec <&-; echo >\"$1\"; }",
       "write error on standard output: Broken pipe\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fake_.On("GET", Zone()).RespondJson(ZoneAnswer());

    ProcessResult r = RunScript(c.script, {dir / "ready", dir / "status"});

    EXPECT_EQ(home_.ReadFile(dir / "status"), "1\n") << r;
    EXPECT_EQ(r.err, c.err) << r;
    std::filesystem::remove(dir / "ready");
  }
}

TEST_F(CoreRequestE2E, ATokenRefreshKeepsWhatTheHostWroteMeanwhile) {
  fake_.On("GET", Zone()).Respond(401, R"({"success":false,"errors":[{"code":10000,"message":"expired"}]})");
  fake_.On("GET", Zone()).RespondJson(ZoneAnswer());
  const std::string access = testsupport::MakeAccessToken({});
  fake_.On("POST", testsupport::kIamTokenPath).RespondWith([&](const testsupport::RecordedRequest&) {
    // The host changes a setting while the refresh is under way.
    home_.WriteHostConfig(DefaultHostConfig().Set("HTTPTimeout", 90).Set("HostOnlyKey", "kept"));
    return testsupport::Response::Json({{"access_token", access},
                                        {"refresh_token", "QVrt-rotated"},
                                        {"token_type", "Bearer"},
                                        {"expires_in", 3600},
                                        {"expiration", 1700003600}});
  });

  ProcessResult r = Host({"domain", "z1"});

  ASSERT_EQ(r.exit_status, 0) << r;
  auto saved = nlohmann::ordered_json::parse(home_.ReadFile(home_.ConfigFilePath()));
  EXPECT_EQ(saved["HTTPTimeout"], 90);
  EXPECT_EQ(saved["HostOnlyKey"], "kept");
  EXPECT_EQ(saved["IAMToken"], "Bearer " + access);
  EXPECT_EQ(saved["IAMRefreshToken"], "QVrt-rotated");
}

TEST_F(CoreRequestE2E, ARunThatFindsAnotherRunRefreshedUsesItsTokens) {
  // Another run rotates the refresh token between this run's request and its refresh.
  fake_.On("GET", Zone()).RespondWith([&](const testsupport::RecordedRequest&) {
    home_.WriteHostConfig(
        DefaultHostConfig().IAMToken("Bearer from-the-other-run").IAMRefreshToken("QVrt-the-other-runs"));
    return testsupport::Response::Json({{"success", false}, {"errors", {{{"code", 10000}}}}}, 401);
  });
  fake_.On("GET", Zone()).RespondJson(ZoneAnswer());

  ProcessResult r = Host({"domain", "z1"});

  ASSERT_EQ(r.exit_status, 0) << r;
  auto sent = fake_.Requests("GET", Zone());
  ASSERT_EQ(sent.size(), 2u) << fake_.Describe();
  EXPECT_EQ(sent[1].Header("Authorization"), "Bearer from-the-other-run");
  EXPECT_TRUE(fake_.Requests("POST", testsupport::kIamTokenPath).empty()) << "no second refresh";
  auto saved = nlohmann::ordered_json::parse(home_.ReadFile(home_.ConfigFilePath()));
  EXPECT_EQ(saved["IAMRefreshToken"], "QVrt-the-other-runs");
}

// Homes a Windows user may have: named in letters of several scripts, under
// a parent the user may not write to (as C:\Users), and in the long-path form
// (\\?\C:\...). The program reads, refreshes and writes the configuration in
// that home and makes nothing beside it.
TEST_F(CoreRequestE2E, AHomeNamedInAnyScriptOrInTheLongPathFormIsUsedAsNamed) {
  const std::string users = home_.path() + "/users";
  const std::string name = "Jürgen Ørsted 東京";
  const std::string home = users + "/" + name;
  std::filesystem::create_directories(support::PathFromUtf8(home));
  std::filesystem::copy(support::PathFromUtf8(home_.ConfigDir()),
                        support::PathFromUtf8(home + "/.orvanecloud"),
                        std::filesystem::copy_options::recursive);
  // Binds all but root (who runs the tests here); the listing below shows
  // what was made either way.
  ASSERT_EQ(::chmod(users.c_str(), 0555), 0);
  struct Case {
    const char* what;
    std::string home;
  };
  std::vector<Case> cases{{"letters of several scripts", ProgramPath(home)}};
  if (RunsWindowsProgram()) cases.push_back({"the long-path form", "\\\\?\\" + ProgramPath(home)});

  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fake_.On("GET", Zone())
        .Respond(401, R"({"success":false,"errors":[{"code":10000,"message":"expired"}]})");
    fake_.On("POST", testsupport::kIamTokenPath)
        .RespondJson({{"access_token", testsupport::MakeAccessToken({})},
                      {"refresh_token", std::string("QVrt-for-") + c.what},
                      {"token_type", "Bearer"},
                      {"expires_in", 3600},
                      {"expiration", 1700003600}});
    fake_.On("GET", Zone()).RespondJson(ZoneAnswer());

    ProcessResult r = Host({"domain", "z1"}, RunOptions().Env("ORVANECLOUD_HOME", c.home));

    EXPECT_EQ(r.exit_status, 0) << r;
    EXPECT_EQ(r.err, "") << r;
    auto saved = nlohmann::ordered_json::parse(home_.ReadFile(home + "/.orvanecloud/config.json"));
    EXPECT_EQ(saved["IAMRefreshToken"], std::string("QVrt-for-") + c.what);
    std::vector<std::string> made;
    for (const auto& entry : std::filesystem::directory_iterator(support::PathFromUtf8(users)))
      made.push_back(support::Utf8FromPath(entry.path().filename()));
    EXPECT_EQ(made, std::vector<std::string>{name});
  }
  ::chmod(users.c_str(), 0755);
}

// A home given in the device namespace's drive form (\\.\Z:\...) is the
// directory it names, as the long-path form is: the instance cache is
// written, and a token refresh leaves a configuration that later runs read.
TEST_F(CoreRequestE2E, AHomeInTheDeviceNamespaceIsTheDirectoryItNames) {
  if (!RunsWindowsProgram()) GTEST_SKIP() << "only Windows has a device namespace";
  struct Case {
    const char* what;
    std::string home;
  } cases[] = {
      {"as Windows writes it", "\\\\.\\" + ProgramPath(home_.path())},
      {"a small drive letter and forward slashes", "\\\\.\\z:" + home_.path()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RunOptions inHome = RunOptions().Env("ORVANECLOUD_HOME", c.home);
    // The configuration the refresh replaces is longer than the new one:
    // written into, it would keep the old tail.
    home_.WriteHostConfig(DefaultHostConfig().IAMRefreshToken("QVrt-" + std::string(400, 'o')));
    std::filesystem::remove(home_.CachePath());
    testsupport::ServeInstances(fake_, {testsupport::CatalogEntry{"c1", {{kProd, {"dev"}}}}});

    ProcessResult set = Host({"instance-set", "prod"}, inHome);

    ASSERT_EQ(set.exit_status, 0) << set;
    auto cache = quarn::context::DecodeCache(home_.ReadFile(home_.CachePath()));
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_EQ(cache.at(std::string(quarn::context::CONTEXT_INSTANCE_KEY)).Name, "prod");

    ExpiredThenRefreshed();
    fake_.On("GET", Zone()).Times(2).RespondJson(ZoneAnswer());

    ProcessResult refreshed = Host({"domain", "z1"}, inHome);
    ProcessResult later = Host({"domain", "z1"}, inHome);

    EXPECT_EQ(refreshed.exit_status, 0) << refreshed;
    auto saved = nlohmann::ordered_json::parse(home_.ReadFile(home_.ConfigFilePath()));
    EXPECT_EQ(saved["IAMRefreshToken"], "QVrt-rotated");
    EXPECT_EQ(later.exit_status, 0) << later;
    EXPECT_EQ(later.err, "") << later;
  }
}

// A configuration file and a cache that are symbolic links (relative, one
// through another, or absolute) stay links on every platform: the files they
// finally name take the refreshed tokens and the new list.
TEST_F(CoreRequestE2E, AConfigurationAndACacheThatAreLinksStayLinks) {
  namespace fs = std::filesystem;
  const std::string shared = home_.path() + "/shared";
  fs::create_directory(shared);
  fs::rename(home_.ConfigFilePath(), shared + "/config.json");
  fs::create_symlink("config.json", shared + "/hop.json");
  fs::create_symlink("../shared/hop.json", home_.ConfigFilePath());
  fs::rename(home_.CachePath(), shared + "/cache");
  fs::create_symlink(shared + "/cache", home_.CachePath());
  ExpiredThenRefreshed();
  fake_.On("GET", Zone()).RespondJson(ZoneAnswer());
  testsupport::ServeInstances(fake_, {testsupport::CatalogEntry{"c1", {{kProd, {"dev"}}}}});

  ProcessResult refreshed = Host({"domain", "z1"});
  ProcessResult listed = Host({"instances"});

  EXPECT_EQ(refreshed.exit_status, 0) << refreshed;
  EXPECT_EQ(listed.exit_status, 0) << listed;
  EXPECT_TRUE(fs::is_symlink(home_.ConfigFilePath()));
  EXPECT_TRUE(fs::is_symlink(shared + "/hop.json"));
  EXPECT_TRUE(fs::is_symlink(home_.CachePath()));
  auto saved = nlohmann::ordered_json::parse(home_.ReadFile(shared + "/config.json"));
  EXPECT_EQ(saved["IAMRefreshToken"], "QVrt-rotated");
  EXPECT_TRUE(quarn::context::DecodeCache(home_.ReadFile(shared + "/cache")).contains("dev"));
  std::vector<std::string> beside;
  for (const auto& entry : fs::directory_iterator(shared)) beside.push_back(entry.path().filename());
  std::sort(beside.begin(), beside.end());
  EXPECT_EQ(beside, (std::vector<std::string>{"cache", "config.json", "hop.json"})) << "no temporary file";
}

// The same failure reads the same on every platform: this table runs against
// the Linux program and, under Wine, against the Windows one.
TEST_F(CoreRequestE2E, AFailureReadsTheSameOnEveryPlatform) {
  std::string closed;  // a port nothing listens on
  {
    testsupport::RawServer gone([](testsupport::RawConnection&) {});
    closed = gone.Host();
  }
  // A label longer than a name may have: it fails without a query going out.
  const std::string unknown = std::string(64, 'q') + ".example.com";
  const std::string dir = home_.path() + "/zones";
  std::filesystem::create_directory(dir);
  const std::string lock = home_.ConfigFilePath() + ".lock";
  const std::string progress = "Getting domain 'z1' for service instance 'prod' ...\n";
  struct Case {
    const char* what;
    std::function<ProcessResult()> run;
    std::string out;
  } cases[] = {
      {"no server listens",
       [&] {
         return Host({"domain", "z1"}, RunOptions().Env("QUARN_API_ENDPOINT", "http://" + closed));
       },
       progress + "FAILED\nGet \"http://" + closed + Zone() + "\": cannot connect to " + closed + "\n\n"},
      {"an unknown host",
       [&] {
         return Host({"domain", "z1"}, RunOptions().Env("QUARN_API_ENDPOINT", "http://" + unknown));
       },
       progress + "FAILED\nGet \"http://" + unknown + Zone() + "\": cannot resolve the host name " + unknown +
           "\n\n"},
      {"a directory as the JSON file",
       [&] {
         return Host({"dns-record-create", "z1", "--json-file", dir});
       },
       "FAILED\nread " + ProgramPath(dir) + ": Is a directory\n\n"},
      {"a directory as the zone file",
       [&] {
         return Host({"dns-records-import", "z1", "--file", dir});
       },
       "Uploading '" + ProgramPath(dir) + "' for domain 'z1'...\nFAILED\nread " + ProgramPath(dir) +
           ": Is a directory\n\n"},
      {"a refresh lock that cannot be opened",
       [&] {
         std::filesystem::create_directory(lock);
         fake_.On("GET", Zone()).Respond(401, R"({"success":false,"errors":[{"code":10000}]})");
         return Host({"domain", "z1"});
       },
       progress + "configuration error: open " + ProgramPath(lock) + ": Is a directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProcessResult r = c.run();
    EXPECT_EQ(r.exit_status, 1) << r;
    EXPECT_EQ(r.out, c.out) << r;
  }
}

// Every number option, on either command model, is read by the framework
// before its command runs: a value that is no number of the option's kind is
// a usage error naming the option, the value and what it takes, and nothing
// is sent, although a context instance would let the command send.
TEST_F(CoreRequestE2E, NumberOptionsTakeOnlyNumbersOfTheirKind) {
  const std::string whole =
      "It takes a whole number in decimal digits, from -9223372036854775808 to 9223372036854775807.";
  const std::string real = "It takes a finite number in decimal notation, such as 0.5.";
  auto invalid = [](const std::string& value, const std::string& option, const std::string& rule) {
    return "The value \"" + value + "\" is not valid for \"" + option + "\". " + rule;
  };
  const std::vector<std::string> ssh = {"range-app-create", "z1",          "--name", "ssh.example.com",
                                        "--origin-direct",  "192.0.2.1:22"};
  auto with = [](std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {"empty", {"dns-records", "z1", "--page", ""}, invalid("", "--page", whole)},
      {"empty after =", {"dns-records", "z1", "--per-page="}, invalid("", "--per-page", whole)},
      {"empty port", with(ssh, {"--edge-port", ""}), invalid("", "--edge-port", whole)},
      {"empty validity",
       {"origin-certificate-create", "z1", "--cert-type", "origin-rsa", "--hostnames", "example.com",
        "--requested-validity", ""},
       invalid("", "--requested-validity", whole)},
      {"empty interval",
       {"ratelimit-analytics", "z1", "--time-delta", ""},
       invalid("", "--time-delta", whole)},
      {"empty, second model", {"logpull", "z1", "--count", ""}, invalid("", "--count", whole)},
      {"empty page, second model", {"domains", "--page="}, invalid("", "--page", whole)},
      {"empty real", {"logpull", "z1", "--sample="}, invalid("", "--sample", real)},
      {"beyond 64 bits",
       {"range-app-update", "z1", "app1", "--origin-lb-port", "9223372036854775808"},
       invalid("9223372036854775808", "--origin-lb-port", whole)},
      {"hexadecimal", {"waf-groups", "z1", "p1", "--page", "0x10"}, invalid("0x10", "--page", whole)},
      {"exponent in a whole number",
       {"waf-rules", "z1", "p1", "--per-page", "1e3"},
       invalid("1e3", "--per-page", whole)},
      {"negative beyond 64 bits",
       {"firewalls", "-t", "access-rules", "--page", "-9223372036854775809"},
       invalid("-9223372036854775809", "--page", whole)},
      {"real out of range", {"logpull", "z1", "--sample", "1e400"}, invalid("1e400", "--sample", real)},
      {"not a number", {"logpull", "z1", "--sample", "NaN"}, invalid("NaN", "--sample", real)},
      {"infinite", {"logpull", "z1", "--sample", "Inf"}, invalid("Inf", "--sample", real)},
      {"hexadecimal real", {"logpull", "z1", "--sample", "0x1p-3"}, invalid("0x1p-3", "--sample", real)},
      {"repeated: every value is read", with(ssh, {"--edge-port", "abc", "--edge-port", "22"}),
       invalid("abc", "--edge-port", whole)},
      {"no value", {"dns-records", "z1", "--page"}, "'--page' needs a value. " + whole},
      {"no real value", {"logpull", "z1", "--sample"}, "'--sample' needs a value. " + real},
      {"no text value", {"dns-records", "z1", "--order"}, "'--order' needs a value."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProcessResult r = Host(c.args);
    EXPECT_EQ(r.exit_status, 1) << r;
    // Then the command's help.
    EXPECT_TRUE(r.out.starts_with("Incorrect Usage. " + c.message + "\n\nNAME: \n   ")) << r.out;
    EXPECT_EQ(r.err, "");
  }
  EXPECT_TRUE(fake_.Requests().empty()) << fake_.Describe();
}

}  // namespace
