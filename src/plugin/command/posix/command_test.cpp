/*
 * Tests the POSIX-style command model end to end. A fixture command has one option of each kind.
 * Argument lists are fed to it through Execute, and the tests then check the bound fields, the
 * positional arguments, the thrown errors and the text written to the captured streams. Help and
 * usage are compared against texts the command renders itself, so the tests pin the layout and the
 * order of steps rather than the templates' wording.
 */
#include "plugin/command/posix/command.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>

namespace quarn::posix {
namespace {

// A command with one option of each kind, two with short names.
struct Fixture {
  std::string instance, output;
  bool all = false, verbose = false;
  std::int64_t page = 0;
  double sample = 0;
  std::vector<std::string> fields;
  // The command writes help to out and errors and usage to err through SetOut and SetErr, so each
  // test reads what would have gone to the terminal.
  std::ostringstream out, err;
  // Its options hold pointers to the fields above in this same object, so a Fixture is used in
  // place and never copied.
  Command cmd;

  Fixture() {
    cmd.Use = "things";
    cmd.Short = "List things.";
    // An empty Run makes the command runnable without doing anything, so only the parsing is
    // observed.
    cmd.Run = [] {};
    cmd.SetOut(&out);
    cmd.SetErr(&err);
    auto& f = cmd.Flags();
    // Definition order is kept, and the expected option list in the listing test depends on it.
    f.SortFlags = false;
    // Defining the option writes 1 into page and 1.5 into sample at once, which is why the
    // empty-argument case expects page 1.
    f.Int("page", "", &page, 1, "Page number.");
    f.Float64("sample", "", &sample, 1.5, "Sample rate.");
    f.StringSlice("fields", "", &fields, {}, "Fields.");
    f.Bool("all", "a", &all, false, "All of them.");
    f.Bool("verbose", "v", &verbose, false, "Talk more.");
    f.String("instance", "i", &instance, "", "Instance name.");
    f.String("output", "", &output, "", "Output format.");
    // The hidden option binds the same field as --output. It supplies "-o" while staying out of
    // the option list, which is why the listing shows no -o line.
    f.String("deprecated-short-output", "o", &output, "", "").Hidden = true;
  }

  void Execute(std::vector<std::string> args) {
    cmd.SetArgs(std::move(args));
    cmd.Execute();
  }
};

TEST(PosixCommand, ReadsOptionsThePosixWay) {
  struct Case {
    std::vector<std::string> args;
    std::string instance;
    std::int64_t page;
    bool all, verbose;
    std::vector<std::string> positionals;
  };
  // Notable cases: "--page -7" takes a dash-led value; 3000000000 needs more than 32 bits; "-i ''"
  // accepts an empty string; in "-vix" the i takes the rest of the group, "x", so all stays false;
  // "-i a -i b" keeps the last value; after "--" and for a lone "-", everything is positional.
  const Case cases[] = {
      {{}, "", 1, false, false, {}},
      {{"--instance", "a", "--page", "3"}, "a", 3, false, false, {}},
      {{"--instance=a=b", "--page=-2"}, "a=b", -2, false, false, {}},
      {{"--page", "-7", "--instance", "-x"}, "-x", -7, false, false, {}},
      {{"--page", "3000000000"}, "", 3000000000, false, false, {}},
      {{"-i", "a"}, "a", 1, false, false, {}},
      {{"-ia"}, "a", 1, false, false, {}},
      {{"-i=a"}, "a", 1, false, false, {}},
      {{"-i", ""}, "", 1, false, false, {}},
      {{"-av"}, "", 1, true, true, {}},
      {{"-avi", "x"}, "x", 1, true, true, {}},
      {{"-vix"}, "x", 1, false, true, {}},
      {{"--all", "--verbose=false", "-v=true"}, "", 1, true, true, {}},
      {{"one", "-i", "a", "two", "--page", "2", "three"}, "a", 2, false, false, {"one", "two", "three"}},
      {{"-i", "a", "-i", "b"}, "b", 1, false, false, {}},
      {{"--", "-i", "a", "--page"}, "", 1, false, false, {"-i", "a", "--page"}},
      {{"-"}, "", 1, false, false, {"-"}},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh Fixture, so every field starts from the defaults its option
    // definitions wrote.
    Fixture f;
    f.Execute(c.args);
    std::string line = ::testing::PrintToString(c.args);
    EXPECT_EQ(f.instance, c.instance) << line;
    EXPECT_EQ(f.page, c.page) << line;
    EXPECT_EQ(f.all, c.all) << line;
    EXPECT_EQ(f.verbose, c.verbose) << line;
    EXPECT_EQ(f.cmd.Arguments(), c.positionals) << line;
  }
}

// The hidden "-o" fills output. "--fields a,b" then "--fields=c" gather into three entries,
// because each value is split at commas and appended.
TEST(PosixCommand, HiddenOptionSetsTheSameFieldAndListsGatherEveryValue) {
  Fixture f;
  f.Execute({"-o", "json", "--fields", "a,b", "--fields=c", "--sample", "0.25"});

  EXPECT_EQ(f.output, "json");
  EXPECT_EQ(f.fields, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_DOUBLE_EQ(f.sample, 0.25);
}

TEST(PosixCommand, RefusesWhatItCannotReadAndRunsNothing) {
  // This text follows every refused --page value, and also the message for --page given with no
  // value.
  const std::string whole =
      "It takes a whole number in decimal digits, from -9223372036854775808 to 9223372036854775807.";
  const std::string real = "It takes a finite number in decimal notation, such as 0.5.";
  struct Case {
    std::vector<std::string> args;
    // Beyond the plain cases: "--page x --page 2" fails on the first value even though a later one
    // would be valid; in "-ai", i ends the group with nothing left for its value; "-v= x" gives v
    // an empty value, which is not a boolean.
    std::string message;
  } cases[] = {
      {{"--no-such"}, "Unknown option: --no-such"},
      {{"-x"}, "Unknown option: -x"},
      {{"--page", "abc"}, "The value \"abc\" is not valid for \"--page\". " + whole},
      {{"--page=1.5"}, "The value \"1.5\" is not valid for \"--page\". " + whole},
      {{"--page="}, "The value \"\" is not valid for \"--page\". " + whole},
      {{"--page", "0x10"}, "The value \"0x10\" is not valid for \"--page\". " + whole},
      {{"--page", "x", "--page", "2"}, "The value \"x\" is not valid for \"--page\". " + whole},
      {{"--sample", "much"}, "The value \"much\" is not valid for \"--sample\". " + real},
      {{"--sample", "NaN"}, "The value \"NaN\" is not valid for \"--sample\". " + real},
      {{"--sample", "1e400"}, "The value \"1e400\" is not valid for \"--sample\". " + real},
      {{"--instance"}, "'--instance' needs a value."},
      {{"-ai"}, "'--instance' needs a value."},
      {{"--page"}, "'--page' needs a value. " + whole},
      {{"--all=maybe"}, "The value \"maybe\" is not valid for \"--all\". It takes true or false."},
      {{"-v=", "x"}, "The value \"\" is not valid for \"--verbose\". It takes true or false."},
  };
  for (const auto& c : cases) {
    Fixture f;
    bool ran = false;
    f.cmd.Run = [&] { ran = true; };
    // The usage is silenced, but the "Error:" line is still written, and the check after the loop
    // reads it.
    f.cmd.SilenceUsage = true;
    try {
      f.Execute(c.args);
      // Reached only when Execute returned without throwing.
      ADD_FAILURE() << ::testing::PrintToString(c.args) << " accepted";
    } catch (const FlagError& e) {
      EXPECT_EQ(e.Message(), c.message) << ::testing::PrintToString(c.args);
    }
    // A refused command line stops before the argument check and every step.
    EXPECT_FALSE(ran);
    EXPECT_TRUE(f.err.str().starts_with("Error: Incorrect Usage. ")) << f.err.str();
  }
}

TEST(PosixCommand, ChecksArgumentsThenPreRunThenRun) {
  Fixture f;
  std::vector<std::string> steps;
  // The check sees only positionals; a throw from it ends Execute before PreRun and Run.
  f.cmd.Args = [&](const std::vector<std::string>& args) {
    steps.push_back("args:" + std::to_string(args.size()));
    if (args.size() > 1) throw std::runtime_error("too many");
  };
  f.cmd.PreRun = [&] { steps.push_back("prerun"); };
  f.cmd.Run = [&] { steps.push_back("run"); };

  f.Execute({"x"});
  EXPECT_EQ(steps, (std::vector<std::string>{"args:1", "prerun", "run"}));
  // Nothing reached err on the successful run, so the later check can compare the whole stream
  // after the failure.
  EXPECT_EQ(f.err.str(), "");

  // The same fixture is reused, so only the step log needs clearing.
  steps.clear();
  // An error that is not a FlagError is rethrown unchanged after it is reported.
  EXPECT_THROW(f.Execute({"x", "y"}), std::runtime_error);
  EXPECT_EQ(steps, (std::vector<std::string>{"args:2"}));
  // Not silenced: the error line, then the usage.
  EXPECT_EQ(f.err.str(), "Error: too many\n" + f.cmd.UsageString());
}

// With both silences on, the failure writes nothing to either stream, yet it is still thrown.
TEST(PosixCommand, SilencedFailureWritesNothing) {
  Fixture f;
  f.cmd.SilenceErrors = true;
  f.cmd.SilenceUsage = true;
  f.cmd.PreRun = [] { throw std::runtime_error("no instance"); };

  EXPECT_THROW(f.Execute({}), std::runtime_error);
  EXPECT_EQ(f.err.str(), "");
  EXPECT_EQ(f.out.str(), "");
}

TEST(PosixCommand, OptionListLinesUpVisibleOptionsWithTheirDefaults) {
  Fixture f;
  // Added last with a default of "x" and a two-line usage, so it lists last and shows both the
  // continuation and a quoted default.
  f.cmd.Flags().String("name", "n", &f.instance, "x", "First line.\nSecond line.");

  // The usage column starts three spaces past the longest left part: "  -i, --instance string" is
  // 23 characters, so usage texts begin at column 26, and "      --page int" (16) is padded with
  // 10 spaces. Zero defaults (false, empty) print no "(default ...)".
  EXPECT_EQ(f.cmd.Flags().FlagUsages(),
            "      --page int          Page number. (default 1)\n"
            "      --sample float64    Sample rate. (default 1.5)\n"
            "      --fields strings    Fields.\n"
            "  -a, --all               All of them.\n"
            "  -v, --verbose           Talk more.\n"
            "  -i, --instance string   Instance name.\n"
            "      --output string     Output format.\n"
            "  -n, --name string       First line.\n"
            "                          Second line. (default \"x\")\n");

  // Sorted by long name, "all" comes first; the hidden deprecated-short-output would sort before
  // fields but is left out.
  f.cmd.Flags().SortFlags = true;
  std::string sorted = f.cmd.Flags().FlagUsages();
  EXPECT_TRUE(sorted.starts_with("  -a, --all")) << sorted;
  EXPECT_LT(sorted.find("--instance"), sorted.find("--name"));
  EXPECT_LT(sorted.find("--output"), sorted.find("--page"));
}

TEST(PosixCommand, HelpOnTheCommandLineShowsTheHelpInsteadOfRunning) {
  // "-ah x" groups a boolean with h, so help also wins inside a group and with a positional
  // present.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"}, {"-h"}, {"-ah", "x"}}) {
    Fixture f;
    bool ran = false;
    f.cmd.Run = [&] { ran = true; };
    // Long is set so the help starts with it, and its own newline is followed by a blank line
    // before "Usage:".
    f.cmd.Long = "Lists things.\n";

    f.Execute(args);

    EXPECT_FALSE(ran);
    EXPECT_EQ(f.out.str(), "Lists things.\n\nUsage:\n  things\n\nFlags:\n" +
                               f.cmd.Flags().FlagUsages().substr(0, f.cmd.Flags().FlagUsages().size() - 1) +
                               "\n");
  }
}

TEST(PosixCommand, ReplacedTemplatesAndFunctionsMakeTheTexts) {
  Fixture f;
  f.cmd.Long = "long text";
  // The templates read the fields listed for TemplateData; HasAvailableLocalFlags is true because
  // the fixture has visible options.
  f.cmd.SetUsageTemplate("{{.Name}} - {{.Short}} [{{.CommandPath}}] {{.HasAvailableLocalFlags}}");
  f.cmd.SetHelpTemplate("{{.Long}} / {{.UsageString}}");
  EXPECT_EQ(f.cmd.UsageString(), "things - List things. [things] true");
  EXPECT_EQ(f.cmd.HelpString(), "long text / things - List things. [things] true");

  f.cmd.SetUsageFunc([](const Command& c) { return "usage of " + c.Name(); });
  // The help's UsageString comes from the usage function once one is set, not from the usage
  // template.
  EXPECT_EQ(f.cmd.HelpString(), "long text / usage of things");
  // Usage writes the text to err exactly, with no newline added.
  f.cmd.Usage();
  EXPECT_EQ(f.err.str(), "usage of things");
  f.cmd.SetHelpFunc([](const Command&) { return std::string("help!"); });
  f.cmd.Help();
  EXPECT_EQ(f.out.str(), "help!");
}

}  // namespace
}  // namespace quarn::posix
