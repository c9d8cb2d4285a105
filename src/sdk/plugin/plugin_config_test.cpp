/*
 * Tests pluginConfig through real files in temporary directories. Each test writes or omits
 * config.json, builds a config on it and checks what the getters return, which errors they raise
 * and what ends up on disk. The table test runs every case on a fresh directory, so each one loads
 * its own file. Further tests cover first-use file creation, null as no value, save format and
 * ordering, a failed save and a file that cannot be loaded.
 */
#include "sdk/plugin/plugin_config.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "sdk/abort.hpp"
#include "sdk/common/file_helpers/file_helpers.hpp"
#include "sdk/i18n/i18n.hpp"
#include "tests/support/system.hpp"
#include "tests/support/temp_dir.hpp"

namespace sdk::plugin {
namespace {

using nlohmann::json;

pluginConfig Config(const std::string& dir) {
  // Each config gets its own config.json under the given directory, so every call loads its file
  // afresh.
  return pluginConfig(configuration::DiskPersistor(dir + "/config.json"));
}

// The "error: " prefix matches the one the table loop puts before what() when it catches the
// error.
std::string Err(const std::string& expected, const std::string& found) {
  return fmt::format("error: plugin config: invalid type of value for key 'k', expected type {}, but got {}",
                     expected, found);
}

TEST(PluginConfig, FirstUseCreatesTheDirectoryAndAnEmptyFile) {
  testsupport::TempDir home;
  auto config = Config(home / "plugins/quarnline");
  // The first operation triggers the load. The checks after it show the load creating an empty
  // object file, with owner-only modes on both the directory and the file.
  EXPECT_FALSE(config.Get("anything"));
  EXPECT_EQ(file_helpers::ReadFile(home / "plugins/quarnline/config.json"), "{}");
  EXPECT_EQ(testsupport::FileMode(home / "plugins/quarnline"), 0700);
  EXPECT_EQ(testsupport::FileMode(home / "plugins/quarnline/config.json"), 0600);
}

TEST(PluginConfig, TypedGettersConvertOrReport) {
  using Call = std::function<std::string(const pluginConfig&)>;
  Call getInt = [](const pluginConfig& c) { return std::to_string(c.GetIntWithDefault("k", -1)); };
  Call getBool = [](const pluginConfig& c) { return std::string(c.GetBool("k") ? "true" : "false"); };
  Call getString = [](const pluginConfig& c) { return c.GetStringWithDefault("k", "default"); };
  Call getFloat = [](const pluginConfig& c) { return fmt::format("{}", c.GetFloat("k")); };
  Call getStrings = [](const pluginConfig& c) { return fmt::format("{}", c.GetStringSlice("k")); };
  Call getInts = [](const pluginConfig& c) { return fmt::format("{}", c.GetIntSlice("k")); };
  Call getFloats = [](const pluginConfig& c) { return fmt::format("{}", c.GetFloatSlice("k")); };
  Call getTextMap = [](const pluginConfig& c) { return fmt::format("{}", c.GetStringMapString("k")); };
  Call getMap = [](const pluginConfig& c) { return std::to_string(c.GetStringMap("k").size()); };
  Call getSlice = [](const pluginConfig& c) { return std::to_string(c.GetSlice("k").size()); };
  struct Case {
    const char* stored;  // JSON; nullptr: key missing
    const Call& call;
    std::string want;
  } cases[] = {
      {"\"0x1F\"", getInt, "31"},
      {"\"-0X10\"", getInt, "-16"},
      {"\"010\"", getInt, "8"},
      {"\"9223372036854775807\"", getInt, "9223372036854775807"},
      {"3.9", getInt, "3"},
      {"-2.9", getInt, "-2"},
      {"\"3.9\"", getInt, Err("int", "string")},
      {"\"08\"", getInt, Err("int", "string")},
      {"\"9223372036854775808\"", getInt, Err("int", "string")},
      {"1e300", getInt, Err("int", "float64")},
      {"true", getInt, Err("int", "bool")},
      {nullptr, getInt, "-1"},
      {"null", getInt, "-1"},
      {"\"T\"", getBool, "true"},
      {"\"False\"", getBool, "false"},
      {"\"yes\"", getBool, Err("bool", "string")},
      {"1", getBool, Err("bool", "float64")},
      {"12", getString, "12"},
      {"2.5", getString, "2.5"},
      {"1e21", getString, "1000000000000000000000"},
      {"true", getString, "true"},
      {"[1]", getString, Err("string", "[]interface {}")},
      {"{}", getString, Err("string", "map[string]interface {}")},
      {nullptr, getString, "default"},
      {"\"1e3\"", getFloat, "1000"},
      {"\"-Inf\"", getFloat, "-inf"},
      {"\"NaN\"", getFloat, "nan"},
      {"\"-nan\"", getFloat, Err("float", "string")},
      {"\"0x10\"", getFloat, Err("float", "string")},
      {"\"1e999\"", getFloat, Err("float", "string")},
      {"[\"a\", null, 3]", getStrings, "[\"a\", \"\", \"3\"]"},
      {"[1, null]", getInts, Err("[]int", "[]interface {}")},
      {"[1, \"2\", 3.5]", getInts, "[1, 2, 3]"},
      {"[\"x\"]", getFloats, Err("[]float64", "[]interface {}")},
      {"\"a\"", getStrings, Err("[]string", "string")},
      {"{\"a\": 1, \"b\": null}", getTextMap, "{\"a\": \"1\", \"b\": \"\"}"},
      {"{\"a\": [1]}", getTextMap, Err("map[string]string", "map[string]interface {}")},
      {"{\"a\": [1], \"b\": {}}", getMap, "2"},
      {"\"x\"", getMap, Err("map[string]interface{}", "string")},
      {"[null, 1]", getSlice, "2"},
      {"{}", getSlice, Err("[]interface{}", "map[string]interface {}")},
  };
  // Each case gets a new directory and config, because the load happens only once per config
  // object.
  for (const auto& c : cases) {
    testsupport::TempDir home;
    // With stored null, no file is written, so the getter sees a missing key.
    if (c.stored) std::ofstream(home / "config.json") << "{\"k\": " << c.stored << "}";
    auto config = Config(home.path());
    std::string got;
    try {
      got = c.call(config);
    } catch (const PluginConfigInvalidTypeError& e) {
      got = std::string("error: ") + e.what();
      EXPECT_EQ(e.Key, "k");
      // nlohmann compares numbers by value across integer and float kinds, so the parsed 1 matches
      // the stored 1.0.
      EXPECT_EQ(e.Value, json::parse(c.stored).get<json>());
    }
    EXPECT_EQ(got, c.want) << (c.stored ? c.stored : "(missing)");
  }
}

TEST(PluginConfig, NullIsNoValue) {
  testsupport::TempDir home;
  std::ofstream(home / "config.json") << R"({"k": null})";
  auto config = Config(home.path());
  EXPECT_FALSE(config.Exists("k"));
  // A stored null counts as absent, so the default is returned without conversion.
  EXPECT_EQ(config.GetWithDefault("k", "fallback"), "fallback");
}

TEST(PluginConfig, SetSavesSortedAndTwoBlankIndented) {
  testsupport::TempDir home;
  {
    auto config = Config(home.path());
    config.Set("b", 5);
    config.Set("a", json{{"z", true}, {"y", "<t>"}});
    config.Set("c", 1);
    config.Erase("c");
    config.Erase("never-set");
    EXPECT_EQ(config.GetInt("b"), 5);
  }
  // The expected file has sorted keys with two-blank indentation. "c" is gone, 5 is written
  // without a fraction, and the angle brackets are escaped.
  EXPECT_EQ(file_helpers::ReadFile(home / "config.json"), R"({
  "a": {
    "y": "\u003ct\u003e",
    "z": true
  },
  "b": 5
})");
  auto again = Config(home.path());
  // A new config reads the file back, and the escapes decode to the original text.
  EXPECT_EQ(again.GetStringMapString("a").at("y"), "<t>");
}

TEST(PluginConfig, FailedSaveIsReportedAndTheChangeStays) {
  i18n::Init();
  testsupport::TempDir home;
  auto config = Config(home / "dir");
  EXPECT_FALSE(config.Exists("k"));
  // Removing the directory after the first load makes the next save fail.
  std::filesystem::remove_all(home / "dir");
  try {
    config.Set("k", "v");
    ADD_FAILURE() << "saved";
  } catch (const std::runtime_error& e) {
    EXPECT_TRUE(std::string(e.what()).starts_with("Unable to save plugin config: ")) << e.what();
  }
  // The value stays in memory even though it was never saved.
  EXPECT_EQ(config.GetString("k"), "v");
}

TEST(PluginConfig, AFileThatCannotBeLoadedEndsTheRunAndIsKept) {
  i18n::Init();
  testsupport::TempDir home;
  // The text is cut off so that it cannot be parsed.
  const std::string damaged = R"({"token": "secret-value", )";
  std::ofstream(home / "config.json") << damaged;
  auto config = Config(home.path());
  try {
    config.Get("k");
    ADD_FAILURE() << "loaded";
  } catch (const Abort& e) {
    // The abort message must not quote the file's contents; this checks for a fragment of them.
    EXPECT_EQ(std::string(e.what()).find("secret"), std::string::npos) << e.what();
  }
  // Only the first operation aborts; the later Set fails at save because the file exists but could
  // not be loaded, so the file is left unchanged.
  EXPECT_THROW(config.Set("k", 1), std::runtime_error);
  EXPECT_EQ(file_helpers::ReadFile(home / "config.json"), damaged);
}

TEST(PluginConfigData, UnmarshalAddsToTheKeysItHas) {
  pd data;
  data.values["kept"] = "x";
  data.Unmarshal(R"({"new": 7, "kept2": [1]})");
  EXPECT_EQ(data.values["kept"], "x");
  EXPECT_TRUE(data.values["new"].is_number_float()) << "numbers are held as floating-point values";
  // Blank text adds nothing, leaving the three keys.
  data.Unmarshal("");
  EXPECT_EQ(data.values.size(), 3u);
}

}  // namespace
}  // namespace sdk::plugin
