/*
 * Tests which of a setting's names Env reads, and VersionType's text form.
 */
#include "sdk/skyvar/env.hpp"

#include <gtest/gtest.h>

#include "sdk/skyvar/version.hpp"
#include "tests/support/scoped_env.hpp"

namespace sdk::skyvar {
namespace {

TEST(Env, FirstNonEmptyValueWins) {
  struct Case {
    const char* fresh;  // nullptr: unset
    const char* old;
    const char* want;
  } cases[] = {
      {"", "true", "true"},        {"false", "true", "false"}, {nullptr, nullptr, ""},
      {nullptr, "file.log", "file.log"}, {"x", nullptr, "x"},  {"", "", ""},
  };
  for (const auto& c : cases) {
    testsupport::ScopedEnv env;
    c.fresh ? env.Set("ORVANECLOUD_TRACE", c.fresh) : env.Unset("ORVANECLOUD_TRACE");
    c.old ? env.Set("SKYVAR_TRACE", c.old) : env.Unset("SKYVAR_TRACE");
    EXPECT_EQ(EnvTrace.Get(), c.want) << (c.fresh ? c.fresh : "-") << "/" << (c.old ? c.old : "-");
  }
}

TEST(Version, TextForm) {
  // A version of all zeros prints as empty text, unlike 1.0.0.
  EXPECT_EQ((VersionType{0, 0, 0}).String(), "");
  EXPECT_EQ(Version.String(), "0.2.0");
  EXPECT_EQ((VersionType{1, 0, 0}).String(), "1.0.0");
}

}  // namespace
}  // namespace sdk::skyvar
