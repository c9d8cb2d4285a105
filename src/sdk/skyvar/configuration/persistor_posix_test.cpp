/*
 * Checks the disk persistor's POSIX permission behaviour: a save keeps the existing file's mode,
 * and an unreadable file makes Load throw without being altered.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <system_error>

#include "sdk/common/file_helpers/file_helpers.hpp"
#include "sdk/skyvar/configuration/persistor.hpp"
#include "tests/support/system.hpp"
#include "tests/support/temp_dir.hpp"

// Permission bits as POSIX has them.
namespace sdk::configuration::persistor_posix_test {
namespace {

// A one-field record; Unmarshal throws when the text has no "name" member.
struct Record : DataInterface {
  std::string name = "default";
  std::string Marshal() const override { return nlohmann::json{{"name", name}}.dump(2); }
  void Unmarshal(std::string_view bytes) override {
    name = nlohmann::json::parse(bytes).at("name").get<std::string>();
  }
};

TEST(DiskPersistor, SaveKeepsTheHostsPermission) {
  testsupport::TempDir home;
  std::ofstream(home / "config.json") << R"({"name": "old"})";
  ::chmod((home / "config.json").c_str(), 0640);
  Record r;
  r.name = "new";
  DiskPersistor(home / "config.json").Save(r);
  // The 0640 mode set before the save is expected to survive the rename of the temporary file over
  // the target.
  EXPECT_EQ(testsupport::FileMode(home / "config.json"), 0640) << "the host's own permission is kept";
  EXPECT_EQ(file_helpers::ReadFile(home / "config.json"), "{\n  \"name\": \"new\"\n}");
}

TEST(DiskPersistor, UnreadableFileIsReportedAndLeftAlone) {
  // Root ignores mode bits, so the read would succeed and the test would prove nothing.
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

}  // namespace
}  // namespace sdk::configuration::persistor_posix_test
