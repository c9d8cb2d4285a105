/*
 * Tests the plug-in's start through StartWithArgs. Only the single exact argument "SendMetadata"
 * writes the metadata as compact JSON, without reading configuration or calling Run. Every other
 * argument list loads the host configuration and calls Run with those arguments and a context. A
 * configuration or output failure ends with status 1 and a message on `err`. Also checks
 * VersionType::String and NameAndAliases.
 */
#include "sdk/plugin/plugin.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "sdk/common/file_helpers/file_helpers.hpp"
#include "sdk/i18n/i18n.hpp"
#include "sdk/plugin/plugin_test_support.hpp"

namespace sdk::plugin {
namespace {

using test_support::CloseFile;
using test_support::OpenFile;
using test_support::StartTest;
using test_support::TestPlugin;

TEST_F(StartTest, MetadataAnswerIsExactCompactJSON) {
  TestPlugin plugin;
  plugin.metadata = {
      .Name = "testplugin",
      .Version = {1, 2, 3},
      .MinCliVersion = {0, 6, 5},
      .Namespaces = std::vector<Namespace>{{.Name = "ns",
                                            .Aliases = std::vector<std::string>{},
                                            .Description = "Plug-in for <b>Q&A</b>\u2028"}},
      .Commands =
          std::vector<Command>{{.Namespace = "ns",
                                .Name = "cmd",
                                .Description = "say \"hi\"",
                                .Usage = "${COMMAND_NAME} ns cmd\n",
                                .Flags = std::vector<Flag>{{.Name = "i, instance", .Description = "d"}}},
                               {.Name = "bare", .Hidden = true}},
      .SDKVersion = {9, 9, 9},
  };
  // Starts at -1, so a status that never gets assigned cannot pass for 0.
  int status = -1;
  std::string out = SendMetadata(plugin, &status);

  EXPECT_EQ(status, 0);
  EXPECT_EQ(
      out,
      R"({"Name":"testplugin","Aliases":null,"Version":{"Major":1,"Minor":2,"Build":3},)"
      R"("MinCliVersion":{"Major":0,"Minor":6,"Build":5},)"
      R"("Namespaces":[{"ParentName":"","Name":"ns","Aliases":[],)"
      R"("Description":"Plug-in for \u003cb\u003eQ\u0026A\u003c/b\u003e\u2028"}],)"
      R"("Commands":[{"Namespace":"ns","Name":"cmd","Alias":"","Aliases":null,"Description":"say \"hi\"",)"
      R"("Usage":"${COMMAND_NAME} ns cmd\n",)"
      R"("Flags":[{"Name":"i, instance","Description":"d","HasValue":false,"Hidden":false}],"Hidden":false},)"
      R"({"Namespace":"","Name":"bare","Alias":"","Aliases":null,"Description":"","Usage":"","Flags":null,)"
      R"("Hidden":true}],)"
      R"("SDKVersion":{"Major":0,"Minor":2,"Build":0}})");
  EXPECT_EQ(err.str(), "");
}

TEST_F(StartTest, MetadataRequestReadsNoConfigurationAndDoesNotRun) {
  TestPlugin plugin;
  std::string out = SendMetadata(plugin);
  EXPECT_TRUE(out.starts_with(R"({"Name":"testplugin",)")) << out;
  EXPECT_FALSE(plugin.runArgs);
  // No .skyvar directory afterwards shows that the metadata path neither read nor created the
  // configuration.
  EXPECT_FALSE(std::filesystem::exists(home / ".skyvar")) << "nothing read, nothing created";
}

// Only the single, exact argument asks for metadata; every other list is a
// command run and reaches the plug-in unchanged.
TEST_F(StartTest, NearMissesOfTheMetadataRequestRunThePlugin) {
  // Cases: an extra argument, a change of case, a space on either side, an empty list, and an
  // ordinary command.
  const std::vector<std::vector<std::string>> cases = {
      {"SendMetadata", "x"},      {"sendmetadata"}, {"SendMetadata "}, {" SendMetadata"}, {},
      {"dns-records", "-i", "x"},
  };
  for (const auto& args : cases) {
    TestPlugin plugin;
    std::string path = home / "out";
    // The output file is truncated for each case, so an empty file proves that this run wrote no
    // metadata.
    int fd = OpenFile(path, O_WRONLY | O_CREAT | O_TRUNC);
    ASSERT_GE(fd, 0);
    int status = StartWithArgs(plugin, args, {.OutFd = fd, .Err = &err});
    CloseFile(fd);
    EXPECT_EQ(file_helpers::ReadFile(path), "") << "no metadata written";
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(plugin.runArgs);
    EXPECT_EQ(*plugin.runArgs, args);
  }
}

// During Run the context carries the host's locale and the directory .skyvar/plugins/<name>, and
// i18n::T already translates into that locale.
TEST_F(StartTest, RunGetsAContextForThePluginAndTheHostLocaleForRuntimeTexts) {
  WriteHostConfig(R"({"Locale": "fr_FR"})");
  TestPlugin plugin;
  std::string locale, failed, directory;
  plugin.onRun = [&](PluginContext& context) {
    locale = context.Locale();
    directory = context.PluginDirectory();
    failed = i18n::T("FAILED");
  };
  EXPECT_EQ(StartWithArgs(plugin, {"cmd", "arg"}, {.Err = &err}), 0);

  EXPECT_EQ(locale, "fr_FR");
  EXPECT_EQ(directory, home / ".skyvar/plugins/testplugin");
  // French is installed only after the run, to learn the expected text; StartTest's destructor
  // puts English back with i18n::Init.
  i18n::SetT(i18n::Tfunc({"fr_FR"}));
  std::string french = i18n::T("FAILED");
  EXPECT_NE(french, "FAILED");
  EXPECT_EQ(failed, french);
  EXPECT_EQ(err.str(), "");
}

// French is installed before the start, yet Run sees English, so the start resets the translate
// function when the host has no Locale.
TEST_F(StartTest, RuntimeTextsStayEnglishWithoutAHostLocale) {
  i18n::SetT(i18n::Tfunc({"fr_FR"}));
  TestPlugin plugin;
  std::string failed;
  plugin.onRun = [&](PluginContext&) { failed = i18n::T("FAILED"); };
  StartWithArgs(plugin, {"cmd"}, {.Err = &err});
  EXPECT_EQ(failed, "FAILED");
}

TEST_F(StartTest, HostConfigurationThatCannotBeLoadedStopsBeforeRun) {
  WriteHostConfig("{not json");
  TestPlugin plugin;

  EXPECT_EQ(StartWithArgs(plugin, {"cmd"}, {.Err = &err}), 1);
  EXPECT_FALSE(plugin.runArgs);
  EXPECT_TRUE(err.str().starts_with("configuration error: ")) << err.str();
  EXPECT_TRUE(err.str().ends_with("\n"));
  // Invalid JSON stops the start with status 1, before Run, with one prefixed message ending in a
  // newline, and leaves the file as it was.
  EXPECT_EQ(file_helpers::ReadFile(home / ".skyvar/config.json"), "{not json") << "left as it was";
}

TEST_F(StartTest, MetadataIntoAnUnwritableOutputEndsWithStatusOne) {
  TestPlugin plugin;
  file_helpers::WriteFileAtomic(home / "read-only", "");
  int fd = OpenFile(home / "read-only", O_RDONLY);
  ASSERT_GE(fd, 0);
  // A descriptor opened read-only makes the metadata write fail, which must yield status 1 and not
  // a crash.
  EXPECT_EQ(StartWithArgs(plugin, {"SendMetadata"}, {.OutFd = fd, .Err = &err}), 1);
  CloseFile(fd);
  EXPECT_TRUE(err.str().starts_with("could not send the metadata: ")) << err.str();
}

TEST(Metadata, VersionTextAlwaysHasThreeNumbers) {
  // Zero parts are still printed, so the text always has three numbers.
  EXPECT_EQ((VersionType{0, 0, 0}).String(), "0.0.0");
  EXPECT_EQ((VersionType{1, 10, 3}).String(), "1.10.3");
}

TEST(Metadata, NameAndAliases) {
  using Names = std::vector<std::string>;
  EXPECT_EQ((PluginMetadata{.Name = "p"}).NameAndAliases(), Names{"p"});
  EXPECT_EQ((Namespace{.Name = "n", .Aliases = Names{"a", "b"}}).NameAndAliases(), (Names{"n", "a", "b"}));
  EXPECT_EQ((Command{.Name = "c", .Alias = "x"}).NameAndAliases(), (Names{"c", "x"}));
  // An empty Aliases list falls back to Alias, while a non-empty one replaces Alias entirely.
  EXPECT_EQ((Command{.Name = "c", .Alias = "x", .Aliases = Names{}}).NameAndAliases(), (Names{"c", "x"}));
  EXPECT_EQ((Command{.Name = "c", .Alias = "x", .Aliases = Names{"y"}}).NameAndAliases(), (Names{"c", "y"}));
}

}  // namespace
}  // namespace sdk::plugin
