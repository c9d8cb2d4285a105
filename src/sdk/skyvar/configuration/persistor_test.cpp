#include "sdk/skyvar/configuration/persistor.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "sdk/common/file_helpers/file_helpers.hpp"
#include "tests/support/temp_dir.hpp"

namespace sdk::configuration {
namespace {

struct Record : DataInterface {
  std::string name = "default";
  std::string Marshal() const override { return nlohmann::json{{"name", name}}.dump(2); }
  void Unmarshal(std::string_view bytes) override {
    name = nlohmann::json::parse(bytes).at("name").get<std::string>();
  }
};

mode_t Mode(const std::string& path) {
  struct stat st;
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 0777;
}

TEST(DiskPersistor, FirstLoadCreatesDirectoryAndFileFromDefaults) {
  testsupport::TempDir home;
  DiskPersistor p(home / "a/b/config.json");
  Record r;
  p.Load(r);
  EXPECT_EQ(Mode(home / "a"), 0700u);
  EXPECT_EQ(Mode(home / "a/b"), 0700u);
  EXPECT_EQ(Mode(home / "a/b/config.json"), 0600u);
  EXPECT_EQ(file_helpers::ReadFile(home / "a/b/config.json"), "{\n  \"name\": \"default\"\n}");
}

TEST(DiskPersistor, SaveReplacesTheWholeFileAndLoadReadsIt) {
  testsupport::TempDir home;
  DiskPersistor p(home / "config.json");
  std::ofstream(home / "config.json") << R"({"name": "a much longer old value"})";
  ::chmod((home / "config.json").c_str(), 0640);
  Record r;
  r.name = "new";
  p.Save(r);
  Record back;
  p.Load(back);
  EXPECT_EQ(back.name, "new");
  EXPECT_EQ(Mode(home / "config.json"), 0640u) << "the host's own permission is kept";
  DiskPersistor fresh(home / "fresh.json");
  fresh.Save(r);
  EXPECT_EQ(Mode(home / "fresh.json"), 0600u);
  ::unlink((home / "fresh.json").c_str());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.path()), {}), 1) << "no temporary left";
}

TEST(DiskPersistor, DamagedFileIsReportedAndLeftAlone) {
  testsupport::TempDir home;
  const std::string damaged = "{\"name\": \"half";
  std::ofstream(home / "config.json") << damaged;
  DiskPersistor p(home / "config.json");
  Record r;
  EXPECT_ANY_THROW(p.Load(r));
  EXPECT_EQ(r.name, "default");
  EXPECT_EQ(file_helpers::ReadFile(home / "config.json"), damaged);
}

TEST(DiskPersistor, UnreadableFileIsReportedAndLeftAlone) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind for root";
  testsupport::TempDir home;
  std::ofstream(home / "config.json") << R"({"name": "x"})";
  ::chmod((home / "config.json").c_str(), 0);
  DiskPersistor p(home / "config.json");
  Record r;
  EXPECT_THROW(p.Load(r), std::system_error);
  ::chmod((home / "config.json").c_str(), 0600);
  EXPECT_EQ(file_helpers::ReadFile(home / "config.json"), R"({"name": "x"})");
}

TEST(DiskPersistor, SaveIntoMissingDirectoryFails) {
  testsupport::TempDir home;
  DiskPersistor p(home / "missing/config.json");
  EXPECT_THROW(p.Save(Record{}), std::system_error);
}

TEST(DiskPersistor, LoadOfADirectoryIsAnErrorNotAReplacement) {
  testsupport::TempDir home;
  std::filesystem::create_directory(home / "config.json");
  DiskPersistor p(home / "config.json");
  Record r;
  EXPECT_THROW(p.Load(r), std::system_error);
  EXPECT_TRUE(std::filesystem::is_directory(home / "config.json"));
}

}  // namespace
}  // namespace sdk::configuration
