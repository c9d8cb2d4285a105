// instance-set and instances end to end: the real binary, the fake resource
// catalog and controller, and the plug-in's cache file.
#include <gtest/gtest.h>

#include <filesystem>

#include "plugin/context/context.hpp"
#include "tests/support/e2e_fixture.hpp"
#include "tests/support/instance_discovery.hpp"

namespace {

using quarn::context::Cache;
using quarn::context::CONTEXT_INSTANCE_KEY;
using testsupport::CatalogEntry;
using testsupport::InstanceSpec;
using testsupport::ProcessResult;
using testsupport::RunOptions;

const std::string kContextKey(CONTEXT_INSTANCE_KEY);

quarn::models::Instance Make(const InstanceSpec& spec) {
  return quarn::models::FromJSON<quarn::models::Instance>(testsupport::InstanceJson(spec, "c1"));
}

class InstanceE2E : public testsupport::E2ETest {
 protected:
  // As the host starts the plug-in: its command name and the namespace in the environment.
  ProcessResult Host(const std::vector<std::string>& args) {
    return Run(args, RunOptions().Env("ORVANECLOUD_CLI", "ovc").Env("ORVANECLOUD_PLUGIN_NAMESPACE", "quarn"));
  }

  void ServeAccount(const std::vector<std::vector<InstanceSpec>>& pages) {
    testsupport::ServeInstances(fake_, {CatalogEntry{"c1", pages}});
  }

  void WriteCache(const Cache& cache) { home_.WriteCache(quarn::context::EncodeCache(cache)); }
  Cache SavedCache() { return quarn::context::DecodeCache(home_.ReadFile(home_.CachePath())); }

  static std::vector<std::string> Keys(const Cache& cache) {
    std::vector<std::string> keys;
    for (const auto& [key, instance] : cache) keys.push_back(key);
    return keys;
  }
};

TEST_F(InstanceE2E, InstancesListsTheAccountInTheServicesOrderAndRewritesTheCache) {
  // The cache knows an instance the account no longer has; the context
  // instance is still listed, in another region now.
  WriteCache({{"gone", Make({"gone"})}, {"zeta", Make({"zeta"})}, {kContextKey, Make({"zeta"})}});
  ServeAccount({{{"zeta", "quarnline-svcs", "eu-de"}, {"alpha", "quarnline-svcs", "global", "inactive"}},
                {{"mid", "quarnline-svcs-dev", "us-south"}}});

  ProcessResult r = Host({"instances"});

  ASSERT_EQ(r.exit_status, 0) << r;
  EXPECT_EQ(r.out,
            "Retrieving service instances for service 'quarnline-svcs' ...\n"
            "OK\n"
            "Name    Location   State      Service Name   \n"
            "zeta    eu-de      active     quarnline-svcs   \n"
            "alpha   global     inactive   quarnline-svcs   \n"
            "mid     us-south   active     quarnline-svcs-dev   \n");
  Cache saved = SavedCache();
  EXPECT_EQ(Keys(saved), (std::vector<std::string>{"alpha", "mid", kContextKey, "zeta"}));
  EXPECT_EQ(saved.at(kContextKey).RegionID, "eu-de") << "the context instance's record is the fresh one";
  // The cache names the account's instances. Wine shows an access list for
  // the user alone as permission bits for nobody else.
  if (RunsWindowsProgram()) {
    EXPECT_EQ(home_.Mode(home_.CachePath()) & 07, 0);
  } else {
    EXPECT_EQ(home_.Mode(home_.CachePath()), 0600);
  }
}

TEST_F(InstanceE2E, AnEmptyAccountLeavesNoInstanceAndNoContextInstance) {
  WriteCache({{"a", Make({"a"})}, {kContextKey, Make({"a"})}});
  ServeAccount({});

  ProcessResult r = Host({"instances"});

  ASSERT_EQ(r.exit_status, 0) << r;
  EXPECT_EQ(r.out,
            "Retrieving service instances for service 'quarnline-svcs' ...\n"
            "OK\n"
            "Name   Location   State   Service Name   \n");
  EXPECT_TRUE(SavedCache().empty());
}

TEST_F(InstanceE2E, AFailedListLeavesTheCacheAlone) {
  const std::string before = quarn::context::EncodeCache({{"a", Make({"a"})}});
  home_.WriteCache(before);
  fake_.On("GET", testsupport::kCatalogPath).Respond(500, R"({"error":"down"})");

  ProcessResult r = Host({"instances"});

  EXPECT_EQ(r.exit_status, 1) << r;
  EXPECT_TRUE(r.out.starts_with("Retrieving service instances for service 'quarnline-svcs' ...\nFAILED\n"))
      << r.out;
  EXPECT_EQ(home_.ReadFile(home_.CachePath()), before);
}

TEST_F(InstanceE2E, SetThenShowThenUnset) {
  ServeAccount({{{"dev"}, {"prod"}}});

  ProcessResult set = Host({"instance-set", "prod"});
  ASSERT_EQ(set.exit_status, 0) << set;
  EXPECT_EQ(set.out,
            "Setting context service instance to 'prod' ...\nOK\nContext service instance set succeeded.\n");
  EXPECT_EQ(Keys(SavedCache()), (std::vector<std::string>{"dev", "prod", kContextKey}));
  EXPECT_EQ(SavedCache().at(kContextKey).Name, "prod");

  // Without a name, and with more than one, the context instance is shown;
  // no further run asks the service (its routes answer once).
  for (const auto& args : {std::vector<std::string>{"instance-set"}, {"instance-set", "dev", "prod"}}) {
    ProcessResult show = Host(args);
    EXPECT_EQ(show.exit_status, 0) << show;
    EXPECT_EQ(show.out, "Current context service instance is 'prod'.\n");
  }
  ProcessResult again = Host({"instance-set", "dev"});
  EXPECT_EQ(again.exit_status, 0) << again;
  EXPECT_EQ(SavedCache().at(kContextKey).Name, "dev");

  // --unset wins over a name.
  ProcessResult unset = Host({"instance-set", "prod", "--unset"});
  ASSERT_EQ(unset.exit_status, 0) << unset;
  EXPECT_EQ(unset.out, "OK\nContext service instances unset succeeded.\n");
  EXPECT_EQ(Keys(SavedCache()), (std::vector<std::string>{"dev", "prod"}));

  ProcessResult none = Host({"instance-set"});
  EXPECT_EQ(none.exit_status, 1) << none;
  EXPECT_EQ(none.out, "FAILED\nContext service instance is not set yet.\n\n");
}

TEST_F(InstanceE2E, SettingAnInstanceTheAccountDoesNotHaveIsAUsageError) {
  ServeAccount({{{"prod"}}});

  ProcessResult r = Host({"instance-set", "Prod"});

  EXPECT_EQ(r.exit_status, 1) << r;
  EXPECT_EQ(r.out,
            "Setting context service instance to 'Prod' ...\n"
            "FAILED\nIncorrect Usage. Instance 'Prod' does not exist.\n\n");
  EXPECT_EQ(Keys(SavedCache()), (std::vector<std::string>{"prod"}));
}

// A change of the context instance that never reached the cache file would
// be gone with the next run: it is reported as the failure it is.
TEST_F(InstanceE2E, ACacheFileThatCannotBeWrittenFailsTheChange) {
  struct Case {
    std::vector<std::string> args;
    std::string before;
  };
  const Case cases[] = {
      {{"instance-set", "prod"}, "Setting context service instance to 'prod' ...\n"},
      {{"instance-set", "--unset"}, ""},
  };
  ServeAccount({{{"prod"}}});
  // Tests run as root, for whom permissions do not bind: a directory in
  // the file's place stops the write.
  std::filesystem::create_directories(home_.CachePath());

  for (const auto& c : cases) {
    ProcessResult r = Host(c.args);
    EXPECT_EQ(r.exit_status, 1) << r;
    EXPECT_EQ(r.out, c.before + "FAILED\nUnable to write the cache file: open " +
                         ProgramPath(home_.CachePath()) + ": Is a directory\n\n");
  }
}

}  // namespace
