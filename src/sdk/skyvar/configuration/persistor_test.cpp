/*
 * Tests DiskPersistor on real files in a temporary directory. They cover the first load creating
 * directories and file with their modes and default contents, paths in non-ASCII scripts, the save
 * and load round trip, lock exclusivity, lock error text, and the refusal to replace damaged or
 * directory paths.
 */
#include "sdk/skyvar/configuration/persistor.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "sdk/common/file_helpers/file_helpers.hpp"
#include "support/utf8_path.hpp"
#include "tests/support/system.hpp"
#include "tests/support/temp_dir.hpp"

namespace sdk::configuration {
namespace {

// A one-field record whose Marshal output is exactly the text the tests compare against.
struct Record : DataInterface {
  std::string name = "default";
  std::string Marshal() const override { return nlohmann::json{{"name", name}}.dump(2); }
  void Unmarshal(std::string_view bytes) override {
    name = nlohmann::json::parse(bytes).at("name").get<std::string>();
  }
};

int Mode(const std::string& path) {
  return testsupport::FileMode(path);
}

TEST(DiskPersistor, FirstLoadCreatesDirectoryAndFileFromDefaults) {
  testsupport::TempDir home;
  DiskPersistor p(home / "a/b/config.json");
  Record r;
  p.Load(r);
  EXPECT_EQ(Mode(home / "a"), 0700);
  EXPECT_EQ(Mode(home / "a/b"), 0700);
  EXPECT_EQ(Mode(home / "a/b/config.json"), 0600);
  // dump(2) of the default record gives this exact text, proving the file was created from the
  // record's defaults.
  EXPECT_EQ(file_helpers::ReadFile(home / "a/b/config.json"), "{\n  \"name\": \"default\"\n}");
}

TEST(DiskPersistor, FirstLoadMakesTheDirectoryAsNamedInAnyScript) {
  testsupport::TempDir home;
  const std::string name = "Jürgen Ørsted 東京";
  DiskPersistor p(home.path() + "/" + name + "/.skyvar/config.json");
  Record r;
  p.Load(r);
  std::vector<std::string> made;
  for (const auto& entry : std::filesystem::directory_iterator(home.path()))
    made.push_back(support::Utf8FromPath(entry.path().filename()));
  // Exactly one entry with the same UTF-8 name shows the path was neither re-encoded nor
  // duplicated.
  EXPECT_EQ(made, std::vector<std::string>{name});
  EXPECT_EQ(file_helpers::ReadFile(home.path() + "/" + name + "/.skyvar/config.json"),
            "{\n  \"name\": \"default\"\n}");
}

TEST(DiskPersistor, SaveReplacesTheWholeFileAndLoadReadsIt) {
  testsupport::TempDir home;
  DiskPersistor p(home / "config.json");
  // An old value longer than the new one would leave trailing bytes if a save wrote in place
  // instead of replacing the file.
  std::ofstream(home / "config.json") << R"({"name": "a much longer old value"})";
  Record r;
  r.name = "new";
  p.Save(r);
  Record back;
  p.Load(back);
  EXPECT_EQ(back.name, "new");
  DiskPersistor fresh(home / "fresh.json");
  fresh.Save(r);
  EXPECT_EQ(Mode(home / "fresh.json"), 0600);
  std::filesystem::remove(home / "fresh.json");
  // With fresh.json removed only config.json remains, so neither save left its temporary file
  // behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.path()), {}), 1) << "no temporary left";
}

TEST(DiskPersistor, TheLockIsHeldByOneHolderAtATime) {
  testsupport::TempDir home;
  DiskPersistor p(home / "config.json");
  auto held = p.Lock();
  ASSERT_TRUE(held);
  std::atomic<bool> taken{false};
  // A second open of the lock file, as another process makes.
  std::thread other([&] {
    // A separate persistor opens its own descriptor, and flock locks on separate open descriptions
    // conflict even within one process.
    auto second = DiskPersistor(home / "config.json").Lock();
    taken = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(taken) << "the second holder waits";
  // Dropping the handle closes the descriptor, which releases the lock and lets the other thread
  // finish.
  held.reset();
  other.join();
  EXPECT_TRUE(taken);
  // The lock file stays after release, so later holders reuse it.
  EXPECT_TRUE(std::filesystem::exists(home / "config.json.lock"));
}

TEST(DiskPersistor, ALockThatCannotBeOpenedIsToldInPosixWords) {
  testsupport::TempDir home;
  // A directory at the lock path makes open fail, and the message is "open <path>: " followed by
  // the system's error text.
  std::filesystem::create_directory(home / "config.json.lock");
  try {
    DiskPersistor(home / "config.json").Lock();
    ADD_FAILURE() << "locked";
  } catch (const std::system_error& e) {
    EXPECT_STREQ(e.what(), ("open " + (home / "config.json.lock") + ": Is a directory").c_str());
  }
}

TEST(DiskPersistor, DamagedFileIsReportedAndLeftAlone) {
  testsupport::TempDir home;
  const std::string damaged = "{\"name\": \"half";
  std::ofstream(home / "config.json") << damaged;
  DiskPersistor p(home / "config.json");
  Record r;
  EXPECT_ANY_THROW(p.Load(r));
  // The parse throws before any assignment, so the record keeps its default.
  EXPECT_EQ(r.name, "default");
  EXPECT_EQ(file_helpers::ReadFile(home / "config.json"), damaged);
}

TEST(DiskPersistor, SaveIntoMissingDirectoryFails) {
  testsupport::TempDir home;
  DiskPersistor p(home / "missing/config.json");
  // Save creates no directories, unlike Load.
  EXPECT_THROW(p.Save(Record{}), std::system_error);
}

TEST(DiskPersistor, LoadOfADirectoryIsAnErrorNotAReplacement) {
  testsupport::TempDir home;
  std::filesystem::create_directory(home / "config.json");
  DiskPersistor p(home / "config.json");
  Record r;
  // Reading a directory fails with an error other than a missing file, so Load throws instead of
  // saving over it.
  EXPECT_THROW(p.Load(r), std::system_error);
  EXPECT_TRUE(std::filesystem::is_directory(home / "config.json"));
}

}  // namespace
}  // namespace sdk::configuration
