/*
 * Tests the instance cache's file format and single-record lookup, then drives QuarnContext over a
 * temporary home and a fake catalog service. The free tests round-trip Cache maps through
 * EncodeCache and DecodeCache, and check how far FindCached reads into a file before it answers or
 * throws. The fixture builds a fresh context for each simulated run, so what one run saves is what
 * the next one reads. Fetches counts catalog GET requests, which is how the tests tell an answer
 * from the cache apart from one that needed the service.
 */
#include "plugin/context/context.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "plugin/api/api_testing.hpp"
#include "plugin/errors/errors.hpp"
#include "sdk/common/file_helpers/file_helpers.hpp"
#include "support/json_writer.hpp"
#include "tests/support/instance_discovery.hpp"

namespace quarn::context {
namespace {

using testsupport::CatalogEntry;
using testsupport::InstanceSpec;

// Parses the JSON the test support writes for the spec under catalog entry "c1", so every test
// instance goes through the same decoding as served data.
models::Instance Make(const InstanceSpec& spec) {
  return models::FromJSON<models::Instance>(testsupport::InstanceJson(spec, "c1"));
}

// Returns the keys in the cache's own iteration order, so comparing two results checks both the
// members and their order.
std::vector<std::string> Keys(const Cache& cache) {
  std::vector<std::string> keys;
  for (const auto& [key, instance] : cache) keys.push_back(key);
  return keys;
}

// A round trip must keep members set after construction (LastOperation, Migrated), and a record
// stored both under its own name and under the context key.
TEST(CacheFile, KeepsEveryMemberOfEveryRecord) {
  Cache cache;
  auto a = Make({"a"});
  a.LastOperation = utils::Value::parse(R"({"type":"create","state":"succeeded","async":false})");
  a.Migrated = true;
  cache.emplace("a", a);
  cache.emplace("b", Make({"b", "quarnline-svcs-dev", "us-south"}));
  cache.emplace(std::string(CONTEXT_INSTANCE_KEY), a);

  // Comparing ToJSON output key by key checks every member without needing an equality operator on
  // Instance.
  Cache loaded = DecodeCache(EncodeCache(cache));

  ASSERT_EQ(Keys(loaded), Keys(cache));
  for (const auto& [key, instance] : cache)
    EXPECT_EQ(models::ToJSON(loaded.at(key)), models::ToJSON(instance)) << key;
  // The spec's second element is the service name; it must survive decoding rather than fall back
  // to the default seen for other records.
  EXPECT_EQ(loaded.at("b").Crn.ServiceName, "quarnline-svcs-dev");
}

TEST(CacheFile, KeepsTheFileFormatByteForByte) {
  // The file as one indented object of the records, the context instance
  // first: files on users' disks are in this form.
  auto a = Make({"a"});
  // Nested arrays and empty containers make the comparison cover how nested and empty values are
  // indented.
  a.LastOperation = utils::Value::parse(R"({"type":"create","steps":[1,{"x":[]}],"none":{}})");
  // A key holding a quote and angle brackets checks that key escaping matches
  // support::json::Indent's output.
  const Cache cache{{"a", a}, {"b\"<q>", Make({"b\"<q>"})}, {std::string(CONTEXT_INSTANCE_KEY), a}};
  utils::Value file = utils::Value::object();
  file[std::string(CONTEXT_INSTANCE_KEY)] = models::ToJSON(a);
  file["a"] = models::ToJSON(a);
  file["b\"<q>"] = models::ToJSON(cache.at("b\"<q>"));
  // The expected file puts the context key first, whatever order the cache iterates in.
  EXPECT_EQ(EncodeCache(cache), support::json::Indent(file, 2));
  // An empty cache is written as "{}" with no line breaks.
  EXPECT_EQ(EncodeCache({}), "{}");
}

// Each input must make DecodeCache throw rather than return part of a cache: empty text, an
// unterminated object, a top-level array, a non-object record, a malformed crn, a wrong-typed
// name, and a valid file cut in half.
TEST(CacheFile, DamagedFilesAreRefusedWhole) {
  const std::string good = EncodeCache({{"a", Make({"a"})}});
  for (const std::string& bytes :
       {std::string(""), std::string("{"), std::string("[]"), std::string("{\"a\": 3}"),
        std::string("{\"a\": {\"crn\": \"not a crn\"}}"), std::string("{\"a\": {\"name\": 1}}"),
        good.substr(0, good.size() / 2)}) {
    EXPECT_ANY_THROW(DecodeCache(bytes)) << bytes;
  }
}

TEST(CacheFile, FindsOneRecordWithoutReadingTheOthers) {
  const std::string file = EncodeCache({{"a", Make({"a"})}, {"b\"q", Make({"b\"q"})}, {"c", Make({"c"})}});
  EXPECT_EQ(FindCached(file, "c")->Name, "c");
  EXPECT_EQ(FindCached(file, "b\"q")->Name, "b\"q") << "an escaped key";
  EXPECT_FALSE(FindCached(file, "d"));
  EXPECT_FALSE(FindCached("{}", "a"));
  // A brace and an escaped quote inside a string of an earlier record must not end or confuse the
  // scan for "a".
  EXPECT_EQ(FindCached(R"({"x": {"name": "}\"{"}, "a": {"name": "a"}})", "a")->Name, "a");

  // What follows the record is not read: a damaged record or a cut-off end
  // after it does not count, one before it does.
  const std::string a = EncodeCache({{"a", Make({"a"})}});
  // The single-record file without its final closing brace, so more members can be appended after
  // record "a".
  const std::string tail = a.substr(0, a.rfind('}'));
  // The record after "a" has a numeric name, but it is never decoded, so the lookup still
  // succeeds.
  EXPECT_EQ(FindCached(tail + ", \"z\": {\"name\": 7}}", "a")->Name, "a");
  // Text cut off in the middle of a key after "a" is likewise ignored.
  EXPECT_EQ(FindCached(tail + ", \"z\": {\"na", "a")->Name, "a");
  // These fail because the damage lies before or inside the record sought: a top-level array, a
  // non-object record earlier in the file, the record's own numeric name, or the record cut off
  // before it closes.
  for (const std::string& bytes :
       {std::string(""), std::string("[]"), std::string("{\"x\": 3, \"a\": {}}"),
        std::string("{\"a\": {\"name\": 1}}"), std::string("{\"a\": {\"name\": \"a\"")}) {
    EXPECT_ANY_THROW(FindCached(bytes, "a")) << bytes;
  }
}

// Each context gets the base fixture's context and fake service, the command arguments
// {"overview"}, the plugin directory under the temporary home, a UI over the in and out streams,
// and a client of its own.
class QuarnContextTest : public api::testing::ClientFixture {
 protected:
  // The context of a run over the temporary home, with a client of its own.
  std::unique_ptr<QuarnContext> MakeContext() {
    Client();
    // The directory is created with mode 0700, which
    // SettingAnUncachedInstanceFetchesOnceAndSavesEverything checks is still there after a save.
    sdk::file_helpers::MakeDirs(home.PluginDir(), 0700);
    return std::make_unique<QuarnContext>(*context, std::vector<std::string>{"overview"}, home.PluginDir(),
                                          sdk::terminal::NewUI(in, out), api::NewQuarnClient(*context));
  }

  void ServeAccount(const std::vector<InstanceSpec>& instances) {
    testsupport::ServeInstances(fake, {CatalogEntry{"c1", {instances}}});
  }

  // Decodes the file on disk with DecodeCache, so a damaged saved file fails the test instead of
  // being read partly.
  Cache SavedCache() { return DecodeCache(home.ReadFile(home.CachePath())); }

  // Catalog queries made so far: one per fetch of the instance list.
  size_t Fetches() { return fake.Requests("GET", testsupport::kCatalogPath).size(); }

  std::istringstream in;
  std::ostringstream out;
};

// With no cache file, asking for the context instance throws the hint to set it, and the failed
// read must not create the file.
TEST_F(QuarnContextTest, FirstRunHasNoContextInstanceAndWritesNothing) {
  auto ctx = MakeContext();
  try {
    ctx->GetContextInstance(*context);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(
        e.what(),
        "Context instance is not set yet. Use ' quarn instance-set' to set the context instance before "
        "running commands.");
  }
  EXPECT_FALSE(home.Exists(home.CachePath()));
}

TEST_F(QuarnContextTest, DamagedCacheFileStartsEmpty) {
  // The context record's name is a number, so the lookup throws instead of returning a half-read
  // record.
  home.WriteCache("{\"" + std::string(CONTEXT_INSTANCE_KEY) + "\": {\"name\": 7}}");
  EXPECT_ANY_THROW(MakeContext()->GetContextInstance(*context));

  // A run reads only the record it needs: a damaged one beside it counts once
  // the whole file is read, for a change, and then nothing of it is kept.
  auto file = utils::Value::parse(EncodeCache({{std::string(CONTEXT_INSTANCE_KEY), Make({"a"})}}));
  // A damaged record "b" sits beside the good context record; the lookup of the context key alone
  // does not reach it.
  file["b"] = {{"name", 7}};
  home.WriteCache(file.dump());
  auto ctx = MakeContext();
  EXPECT_EQ(ctx->GetContextInstance(*context).Name, "a");
  // Unsetting has to save the cache, which reads the whole file; the damage there makes the run
  // drop the file's contents, so the saved cache is empty.
  ctx->UnSetContextInstance();
  EXPECT_TRUE(SavedCache().empty());
}

TEST_F(QuarnContextTest, SettingAnUncachedInstanceFetchesOnceAndSavesEverything) {
  // Two instances share the name "dup" in different services; the cache keeps only the first one
  // served.
  ServeAccount({{"dup"}, {"prod"}, {"dup", "quarnline-svcs-dev"}});
  auto ctx = MakeContext();

  // "prod" is not cached yet, so setting it fetches the list once and saves every instance by name
  // plus the context key.
  ctx->SetContextInstance("prod");

  EXPECT_EQ(Fetches(), 1u);
  EXPECT_EQ(ctx->GetContextInstance(*context).Name, "prod");
  Cache saved = SavedCache();
  EXPECT_EQ(Keys(saved), (std::vector<std::string>{"dup", "prod", std::string(CONTEXT_INSTANCE_KEY)}));
  EXPECT_EQ(saved.at("dup").Crn.ServiceName, "quarnline-svcs") << "the first of two equal names stays";
  // The cache file is written with mode 0600 and the plugin directory keeps 0700.
  EXPECT_EQ(home.Mode(home.CachePath()), 0600);
  EXPECT_EQ(home.Mode(home.PluginDir()), 0700);

  // A later run uses the cache without asking the service.
  auto next = MakeContext();
  EXPECT_EQ(next->GetContextInstance(*context).Name, "prod");
  EXPECT_EQ(next->GetInstanceByName("dup").Name, "dup");
  EXPECT_EQ(Fetches(), 1u);
}

TEST_F(QuarnContextTest, SettingAnUnknownInstanceIsAUsageErrorAfterOneFetch) {
  ServeAccount({{"prod"}});
  auto ctx = MakeContext();
  try {
    // Names are matched case-sensitively, so "Prod" does not match "prod" even after the fetch.
    ctx->SetContextInstance("Prod");
    FAIL();
  } catch (const errors::InvalidUsageError& e) {
    EXPECT_EQ(e.Message(), "Instance 'Prod' does not exist.");
  }
  EXPECT_EQ(Fetches(), 1u);
  // The fetched list is saved even though setting failed, but no context key is written.
  EXPECT_EQ(Keys(SavedCache()), (std::vector<std::string>{"prod"}));
}

TEST_F(QuarnContextTest, FindingAnInstanceByName) {
  ServeAccount({{"a"}, {"b"}});
  auto ctx = MakeContext();
  EXPECT_EQ(ctx->GetInstanceByName("b").Name, "b");
  EXPECT_EQ(ctx->GetInstanceByName("a").Name, "a");
  EXPECT_EQ(Fetches(), 1u);

  // "c" is in neither the cache nor the newly served list, so the lookup fetches a second time and
  // then throws.
  ServeAccount({{"a"}});
  try {
    ctx->GetInstanceByName("c");
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Instance c does not exist.");
  }
  EXPECT_EQ(Fetches(), 2u);
}

TEST_F(QuarnContextTest, ALargeFileIsReadOnWhenTheRecordLiesFurther) {
  // Far more than a run reads of the file at first.
  Cache cache;
  // Three hundred records with zero-padded names i000 to i299 push the file past the 256 KiB
  // asserted below.
  for (int i = 0; i < 300; ++i) cache.emplace(fmt::format("i{:03}", i), Make({fmt::format("i{:03}", i)}));
  // A key with a quote and a backslash checks that escaped keys still match once the scan reads
  // further into the file.
  cache.emplace("i1\"q\\", Make({"i1\"q\\"}));
  cache.emplace(std::string(CONTEXT_INSTANCE_KEY), cache.at("i000"));
  const std::string file = EncodeCache(cache);
  ASSERT_GT(file.size(), 256u * 1024);
  // The same records written otherwise: on one line, the context instance in its place.
  nlohmann::ordered_json compact = nlohmann::ordered_json::object();
  for (const auto& [key, instance] : cache) compact[key] = models::ToJSON(instance);
  for (const std::string& bytes : {file, compact.dump()}) {
    home.WriteCache(bytes);
    auto ctx = MakeContext();
    EXPECT_EQ(ctx->GetContextInstance(*context).Name, "i000");
    for (const char* name : {"i299", "i071", "i150", "i298", "i1\"q\\"})
      EXPECT_EQ(ctx->GetInstanceByName(name).Name, name) << bytes.substr(0, 40);
  }
  // Every lookup in both layouts came from the file; none reached the service.
  EXPECT_EQ(Fetches(), 0u);
  {
    home.WriteCache(file);
    auto ctx = MakeContext();
    EXPECT_EQ(ctx->GetInstanceByName("i299").Name, "i299");
    ctx->UnSetContextInstance();
    // Unsetting saves the whole cache: 301 named records (300 numbered plus the escaped key), with
    // the context key removed.
    EXPECT_EQ(SavedCache().size(), 301u) << "the whole file was kept";
  }

  // Damage past the beginning counts once the lookup reaches it.
  home.WriteCache(file.substr(0, file.size() - 100));
  ServeAccount({{"i299"}});
  auto ctx = MakeContext();
  EXPECT_EQ(ctx->GetContextInstance(*context).Name, "i000");
  EXPECT_EQ(ctx->GetInstanceByName("i299").Name, "i299");
  EXPECT_EQ(Fetches(), 1u);
}

TEST_F(QuarnContextTest, AFailedFetchLeavesTheCacheAlone) {
  home.WriteCache(EncodeCache({{"a", Make({"a"})}}));
  // The catalog answers 500, so the lookup of the uncached "b" throws and the saved file still
  // holds only "a".
  fake.On("GET", testsupport::kCatalogPath).Respond(500, "{\"error\":\"down\"}");
  auto ctx = MakeContext();
  EXPECT_ANY_THROW(ctx->GetInstanceByName("b"));
  EXPECT_EQ(Keys(SavedCache()), (std::vector<std::string>{"a"}));
}

TEST_F(QuarnContextTest, RefreshKeepsTheContextInstanceOnlyWhileItIsListed) {
  auto ctx = MakeContext();
  // Refresh saves the given list; "a" can then be set as the context instance without a fetch.
  ctx->Refresh(models::Instances({Make({"a"}), Make({"b"})}));
  ctx->SetContextInstance("a");

  auto fresh = Make({"a", "quarnline-svcs", "eu-de"});
  // "a" is still listed, so the context record is replaced by the fresh copy with region eu-de,
  // both on disk and in this run's memory.
  ctx->Refresh(models::Instances({fresh}));
  EXPECT_EQ(SavedCache().at(std::string(CONTEXT_INSTANCE_KEY)).RegionID, "eu-de");
  EXPECT_EQ(ctx->GetContextInstance(*context).RegionID, "eu-de");

  // "a" is no longer listed: the saved cache drops both "a" and the context key, while this run
  // keeps the instance it already holds.
  ctx->Refresh(models::Instances({Make({"b"})}));
  EXPECT_EQ(Keys(SavedCache()), (std::vector<std::string>{"b"}));
  EXPECT_EQ(ctx->GetContextInstance(*context).Name, "a") << "this run keeps it";
  EXPECT_ANY_THROW(MakeContext()->GetContextInstance(*context)) << "later runs do not";
}

TEST_F(QuarnContextTest, UnsettingForgetsTheContextInstance) {
  auto ctx = MakeContext();
  ctx->Refresh(models::Instances({Make({"a"})}));
  ctx->SetContextInstance("a");
  // Unsetting removes only the context key; the record saved under the name "a" stays.
  ctx->UnSetContextInstance();
  EXPECT_ANY_THROW(ctx->GetContextInstance(*context));
  EXPECT_EQ(Keys(SavedCache()), (std::vector<std::string>{"a"}));
}

// After a successful save SaveError is empty.
TEST_F(QuarnContextTest, AFailedWriteIsKeptUntilTheNextSave) {
  auto ctx = MakeContext();
  ctx->Refresh(models::Instances({Make({"a"})}));
  EXPECT_EQ(ctx->SaveError(), "");

  // A directory in the file's place: the rename over it fails.
  std::filesystem::remove(home.CachePath());
  // With a directory at the cache path the next save fails; the error text names the path, and the
  // change stays in memory.
  std::filesystem::create_directory(home.CachePath());
  ctx->SetContextInstance("a");
  EXPECT_NE(ctx->SaveError().find(home.CachePath()), std::string::npos) << ctx->SaveError();
  EXPECT_EQ(ctx->GetContextInstance(*context).Name, "a") << "the run goes on in memory";

  // Once the directory is gone the next save succeeds and clears SaveError; only "a" is saved
  // because the context key was just unset.
  std::filesystem::remove_all(home.CachePath());
  ctx->UnSetContextInstance();
  EXPECT_EQ(ctx->SaveError(), "");
  EXPECT_EQ(Keys(SavedCache()), (std::vector<std::string>{"a"}));
}

}  // namespace
}  // namespace quarn::context
