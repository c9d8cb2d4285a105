#include "sdk/plugin/plugin.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "sdk/common/file_helpers/file_helpers.hpp"
#include "sdk/i18n/i18n.hpp"
#include "tests/support/scoped_env.hpp"
#include "tests/support/temp_dir.hpp"

namespace sdk::plugin {
namespace {

// A plug-in that hands out the metadata it is given and records its runs.
class TestPlugin : public Plugin {
 public:
  PluginMetadata metadata{.Name = "testplugin"};
  int metadataCalls = 0;
  std::optional<std::vector<std::string>> runArgs;
  std::function<void(PluginContext&)> onRun;

  PluginMetadata GetMetadata() override {
    ++metadataCalls;
    return metadata;
  }
  void Run(PluginContext& context, const std::vector<std::string>& args) override {
    runArgs = args;
    if (onRun) onRun(context);
  }
};

// A configuration home of its own for each test; the runtime's translate
// function is English again afterwards.
class StartTest : public ::testing::Test {
 protected:
  StartTest() {
    for (const auto& name : skyvar::EnvConfigHome.names()) env.Unset(name);
    env.Set(skyvar::EnvConfigHome.names().front(), home.path());
  }
  ~StartTest() override { i18n::Init(); }

  void WriteHostConfig(const std::string& text) {
    file_helpers::MakeDirs(home / ".skyvar", 0700);
    file_helpers::WriteFileAtomic(home / ".skyvar/config.json", text, 0600);
  }

  // The bytes written to standard output by a metadata request, read back
  // from a file.
  std::string SendMetadata(TestPlugin& plugin, int* status = nullptr) {
    std::string path = home / "stdout";
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    EXPECT_GE(fd, 0);
    int rc = StartWithArgs(plugin, {"SendMetadata"}, {.OutFd = fd, .Err = &err});
    ::close(fd);
    if (status) *status = rc;
    return file_helpers::ReadFile(path);
  }

  testsupport::TempDir home;
  testsupport::ScopedEnv env;
  std::ostringstream err;
};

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
  EXPECT_FALSE(std::filesystem::exists(home / ".skyvar")) << "nothing read, nothing created";
}

// Only the single, exact argument asks for metadata; every other list is a
// command run and reaches the plug-in unchanged.
TEST_F(StartTest, NearMissesOfTheMetadataRequestRunThePlugin) {
  const std::vector<std::vector<std::string>> cases = {
      {"SendMetadata", "x"},      {"sendmetadata"}, {"SendMetadata "}, {" SendMetadata"}, {},
      {"dns-records", "-i", "x"},
  };
  for (const auto& args : cases) {
    TestPlugin plugin;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    int status = StartWithArgs(plugin, args, {.OutFd = fds[1], .Err = &err});
    ::close(fds[1]);
    char byte;
    EXPECT_EQ(::read(fds[0], &byte, 1), 0) << "no metadata written";
    ::close(fds[0]);
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(plugin.runArgs);
    EXPECT_EQ(*plugin.runArgs, args);
  }
}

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
  i18n::SetT(i18n::Tfunc({"fr_FR"}));
  std::string french = i18n::T("FAILED");
  EXPECT_NE(french, "FAILED");
  EXPECT_EQ(failed, french);
  EXPECT_EQ(err.str(), "");
}

TEST_F(StartTest, RuntimeTextsStayEnglishWithoutAHostLocale) {
  i18n::SetT(i18n::Tfunc({"fr_FR"}));
  TestPlugin plugin;
  std::string failed;
  plugin.onRun = [&](PluginContext&) { failed = i18n::T("FAILED"); };
  StartWithArgs(plugin, {"cmd"}, {.Err = &err});
  EXPECT_EQ(failed, "FAILED");
}

TEST_F(StartTest, HostConfigurationThatCannotBeLoadedStopsBeforeRun) {
  struct Case {
    const char* name;
    const char* contents;
    mode_t mode;
  };
  const Case cases[] = {
      {"malformed", "{not json", 0600},
      {"unreadable", "{}", 0000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Permissions do not bind the super-user.
    if (c.mode == 0000 && ::geteuid() == 0) continue;
    WriteHostConfig(c.contents);
    ::chmod((home / ".skyvar/config.json").c_str(), c.mode);
    TestPlugin plugin;
    err.str("");

    EXPECT_EQ(StartWithArgs(plugin, {"cmd"}, {.Err = &err}), 1);
    EXPECT_FALSE(plugin.runArgs);
    EXPECT_TRUE(err.str().starts_with("configuration error: ")) << err.str();
    EXPECT_TRUE(err.str().ends_with("\n"));
    ::chmod((home / ".skyvar/config.json").c_str(), 0600);
    EXPECT_EQ(file_helpers::ReadFile(home / ".skyvar/config.json"), c.contents) << "left as it was";
  }
}

// More than a pipe holds, into a pipe left non-blocking: the writer meets
// full-pipe refusals and partial writes and must still deliver every byte.
TEST_F(StartTest, LargeMetadataReachesASlowNonBlockingReaderWhole) {
  TestPlugin plugin;
  plugin.metadata.Commands = std::vector<Command>{{.Name = "big", .Usage = std::string(1 << 20, 'u')}};
  std::string expected = [&] {
    auto m = plugin.metadata;
    m.SDKVersion = {0, 2, 0};
    return MetadataJSON(m);
  }();
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_EQ(::fcntl(fds[1], F_SETFL, O_NONBLOCK), 0);
  std::string received;
  std::thread reader([&] {
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0) {
      received.append(buf, static_cast<std::size_t>(n));
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
  });
  int status = StartWithArgs(plugin, {"SendMetadata"}, {.OutFd = fds[1], .Err = &err});
  ::close(fds[1]);
  reader.join();
  ::close(fds[0]);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(received.size(), expected.size());
  EXPECT_TRUE(received == expected);
}

// A reader that has gone away: the process says so and ends with status 1
// instead of dying of SIGPIPE without a word.
TEST_F(StartTest, MetadataIntoAClosedPipeEndsWithStatusOne) {
  EXPECT_EXIT(
      {
        TestPlugin plugin;
        int fds[2];
        if (::pipe(fds) != 0) std::_Exit(99);
        ::close(fds[0]);
        std::exit(StartWithArgs(plugin, {"SendMetadata"}, {.OutFd = fds[1]}));
      },
      ::testing::ExitedWithCode(1), "could not send the metadata: Broken pipe");
}

TEST_F(StartTest, MetadataIntoAnUnwritableOutputEndsWithStatusOne) {
  TestPlugin plugin;
  int fd = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(StartWithArgs(plugin, {"SendMetadata"}, {.OutFd = fd, .Err = &err}), 1);
  ::close(fd);
  EXPECT_TRUE(err.str().starts_with("could not send the metadata: ")) << err.str();
}

TEST(Metadata, VersionTextAlwaysHasThreeNumbers) {
  EXPECT_EQ((VersionType{0, 0, 0}).String(), "0.0.0");
  EXPECT_EQ((VersionType{1, 10, 3}).String(), "1.10.3");
}

TEST(Metadata, NameAndAliases) {
  using Names = std::vector<std::string>;
  EXPECT_EQ((PluginMetadata{.Name = "p"}).NameAndAliases(), Names{"p"});
  EXPECT_EQ((Namespace{.Name = "n", .Aliases = Names{"a", "b"}}).NameAndAliases(), (Names{"n", "a", "b"}));
  EXPECT_EQ((Command{.Name = "c", .Alias = "x"}).NameAndAliases(), (Names{"c", "x"}));
  EXPECT_EQ((Command{.Name = "c", .Alias = "x", .Aliases = Names{}}).NameAndAliases(), (Names{"c", "x"}));
  EXPECT_EQ((Command{.Name = "c", .Alias = "x", .Aliases = Names{"y"}}).NameAndAliases(), (Names{"c", "y"}));
}

}  // namespace
}  // namespace sdk::plugin
