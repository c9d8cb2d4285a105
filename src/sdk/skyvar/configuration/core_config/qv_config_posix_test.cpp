/*
 * Checks that a config file the process may not read is reported through the handler and left
 * untouched. The first read fails, the save of the following setter is refused, and once read
 * permission is restored the file still holds its original text.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "sdk/common/file_helpers/file_helpers.hpp"
#include "sdk/skyvar/configuration/core_config/qv_config.hpp"
#include "sdk/skyvar/configuration/core_config/store_testing.hpp"
#include "tests/support/temp_dir.hpp"

// A file the process may not read, as POSIX permission bits make one.
namespace sdk::core_config::qv_config_posix_test {
namespace {

using testing::Errors;
using testing::WriteText;

std::shared_ptr<qvConfig> Store(const std::string& path, Errors& errors) {
  return createSkyvarConfigFromPersistor(std::make_shared<configuration::DiskPersistor>(path),
                                         errors.Handler());
}

const char* kHostFile = R"({
  "Locale": "de_DE",
  "HostOnly": {"zeta": 1}
})";

TEST(QVConfig, FileWithoutReadPermissionReachesTheHandlerAndIsKept) {
  // Root is not bound by permission bits, so the read would succeed and the test would check
  // nothing.
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind for root";
  testsupport::TempDir home;
  WriteText(home / "config.json", kHostFile);
  ::chmod((home / "config.json").c_str(), 0);
  Errors errors;
  auto store = Store(home / "config.json", errors);
  EXPECT_EQ(store->Locale(), "");
  store->SetLocale("x");
  // One error comes from the failed load and one from the refused save.
  EXPECT_EQ(errors.texts.size(), 2u);
  ::chmod((home / "config.json").c_str(), 0600);
  EXPECT_EQ(file_helpers::ReadFile(home / "config.json"), kHostFile);
}

}  // namespace
}  // namespace sdk::core_config::qv_config_posix_test
