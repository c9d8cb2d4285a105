/*
 * Tests the framework end to end: FlagString and FormatFloat on their own, then App::Run on
 * command lines prefixed with a program name, with the output and error streams captured as
 * strings. Recorder's command binds one option of each kind to fields that start away from every
 * default, so a test sees what parsing wrote and whether the action ran. Lazy's application builds
 * its commands through a CommandSource that records each name it is asked for.
 */
#include "plugin/command/cli/app.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace quarn::cli {
namespace {

// A "short, long" name yields both forms with the placeholder "value"; empty list items are
// dropped from the default, so {"a", "", "b"} shows "a", "b"; a usage's surrounding blanks and
// newlines are trimmed.
TEST(FlagString, RendersNamesPlaceholderAndDefault) {
  struct Case {
    const char* name;
    Flag flag;
    std::string want;
  } cases[] = {
      {"short and long text", StringFlag{.Name = "i, instance", .Usage = "Instance name."},
       "-i value, --instance value\tInstance name."},
      {"text default quoted", StringFlag{.Name = "mode", .Usage = "Mode.", .Value = "a \"b\""},
       "--mode value\tMode. (default: \"a \\\"b\\\"\")"},
      {"boolean has no placeholder", BoolFlag{.Name = "unset", .Usage = "Unset."}, "--unset\tUnset."},
      {"whole number always shows its default", IntFlag{.Name = "page", .Usage = "Page."},
       "--page value\tPage. (default: 0)"},
      {"float default", Float64Flag{.Name = "sample", .Usage = "Rate.", .Value = 0.5},
       "--sample value\tRate. (default: 0.5)"},
      {"list default", StringSliceFlag{.Name = "f, file", .Usage = "Files.", .Value = {"a", "", "b"}},
       "-f value, --file value\tFiles. (default: \"a\", \"b\")"},
      {"usage trimmed", StringFlag{.Name = "s", .Usage = "\n  text\n"}, "-s value\ttext"},
  };
  for (const auto& c : cases) EXPECT_EQ(FlagString(c.flag), c.want) << c.name;
}

// 123456 stays "123456" but 1e6 becomes "1e+06"; 0.0001 stays as it is while 0.00001 becomes
// "1e-05".
TEST(FormatFloat, ShortestDigitsWithExponentOutsideTheUsualRange) {
  struct Case {
    double value;
    const char* want;
  } cases[] = {{1, "1"},           {0.5, "0.5"},       {123456, "123456"}, {1e6, "1e+06"},
               {0.0001, "0.0001"}, {0.00001, "1e-05"}, {-2.25, "-2.25"},   {1234567.5, "1.2345675e+06"}};
  for (const auto& c : cases) EXPECT_EQ(FormatFloat(c.value), c.want) << c.value;
}

// A command whose options cover every kind, recording what its action saw.
struct Recorder {
  // Starting values differ from every default, so a test can tell an option written at its default
  // from one never written; count 99 is what the rejected-line test checks was left alone.
  std::string instance = "unchanged";
  bool unset = true;
  std::int64_t count = 99;
  double sample = 9;
  std::vector<std::string> hosts{"unchanged"};
  std::vector<std::string> positionals;
  int runs = 0;

  Command Make() {
    return Command{
        .Name = "cmd",
        .Usage = "Does things.",
        .UsageText = "cmd ARG",
        .Flags = {StringFlag{.Name = "i, instance", .Usage = "Instance.", .Destination = &instance},
                  BoolFlag{.Name = "unset", .Usage = "Unset.", .Destination = &unset},
                  IntFlag{.Name = "count", .Usage = "Count.", .Value = 7, .Destination = &count},
                  Float64Flag{.Name = "sample", .Usage = "Sample.", .Value = 1, .Destination = &sample},
                  StringSliceFlag{.Name = "host", .Usage = "Hosts.", .Destination = &hosts},
                  StringFlag{.Name = "secret", .Usage = "Hidden.", .Hidden = true}},
        .Action =
            [this](Context& c) {
              ++runs;
              positionals = c.Args();
            },
    };
  }
};

struct Run {
  int status;
  std::string out;
  std::string err;
};

Run RunApp(App& app, std::vector<std::string> args) {
  std::ostringstream out, err;
  app.Writer = &out;
  app.ErrWriter = &err;
  // Run skips the first argument as the program name, so each test lists only the command line
  // after it.
  args.insert(args.begin(), "prog");
  int status = app.Run(args);
  return {status, out.str(), err.str()};
}

App MakeApp(Recorder& r) {
  App app;
  app.Name = "tool";
  app.HelpName = "tool";
  app.Usage = "A tool.";
  app.Commands = {r.Make()};
  return app;
}

TEST(AppRun, BindsOptionsAndPositionalsInAnyOrder) {
  Recorder r;
  App app = MakeApp(r);
  // Single-dash long names, a value starting with a dash, a list option given twice with the
  // second value empty, and "=" forms all bind; "a,b" stays one item, and everything after "--" is
  // positional.
  auto run = RunApp(app, {"cmd", "first", "-instance", "x", "--count", "-1", "second", "--host", "a,b",
                          "--host=", "--sample=2.5", "--unset=false", "--", "--not-an-option"});
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(r.runs, 1);
  EXPECT_EQ(r.instance, "x");
  EXPECT_FALSE(r.unset);
  EXPECT_EQ(r.count, -1);
  EXPECT_EQ(r.sample, 2.5);
  EXPECT_EQ(r.hosts, (std::vector<std::string>{"a,b", ""}));
  EXPECT_EQ(r.positionals, (std::vector<std::string>{"first", "second", "--not-an-option"}));
}

TEST(AppRun, AbsentOptionsTakeTheirDefaultsAndEmptyValuesAreKept) {
  Recorder r;
  App app = MakeApp(r);
  // An option given the empty string is set to it, absent options get their defaults (unset goes
  // from true to false, count to 7), and a trailing empty argument is a positional.
  auto run = RunApp(app, {"cmd", "--instance", "", ""});
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(r.instance, "");
  EXPECT_FALSE(r.unset);
  EXPECT_EQ(r.count, 7);
  EXPECT_EQ(r.sample, 1);
  EXPECT_TRUE(r.hosts.empty());
  EXPECT_EQ(r.positionals, (std::vector<std::string>{""}));
}

TEST(AppRun, OptionNamesWithDigits) {
  std::string only, v13;
  App app;
  app.Commands = {Command{.Name = "tls",
                          .Flags = {StringFlag{.Name = "tls-1-2-only", .Destination = &only},
                                    StringFlag{.Name = "tls-1-3", .Destination = &v13}}}};
  // Digits inside option names are read as part of the name, with one dash or two.
  EXPECT_EQ(RunApp(app, {"tls", "--tls-1-2-only", "on", "-tls-1-3=zrt"}).status, 0);
  EXPECT_EQ(only, "on");
  EXPECT_EQ(v13, "zrt");
}

// Either name of a two-name option answers; an option left at its default is not IsSet, and an
// unknown name yields the kind's zero value.
TEST(AppRun, ContextAnswersForOptionsByAnyName) {
  App app;
  bool checked = false;
  app.Commands = {Command{.Name = "c",
                          .Flags = {StringFlag{.Name = "i, instance"}, StringSliceFlag{.Name = "h2"},
                                    IntFlag{.Name = "n", .Value = 3}},
                          .Action = [&](Context& c) {
                            checked = true;
                            EXPECT_EQ(c.String("i"), "v");
                            EXPECT_TRUE(c.IsSet("instance"));
                            EXPECT_EQ(c.StringSlice("h2"), (std::vector<std::string>{"a", "b"}));
                            EXPECT_EQ(c.Int("n"), 3);
                            EXPECT_FALSE(c.IsSet("n"));
                            EXPECT_EQ(c.String("missing"), "");
                          }}};
  auto run = RunApp(app, {"c", "--instance=v", "--h2", "a", "--h2", "b"});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(checked);
}

TEST(AppRun, RejectedCommandLinesEndWithStatusOneAndTheCommandHelp) {
  // Appended to every message about a whole-number option; its bounds are those of std::int64_t.
  const std::string whole =
      "It takes a whole number in decimal digits, from -9223372036854775808 to 9223372036854775807.";
  const std::string real = "It takes a finite number in decimal notation, such as 0.5.";
  // Three dashes, or a dash followed by "!", make an unknown option rather than a positional; all
  // unknown options are named in one message; an empty "--count=" rejects the line even though a
  // valid "--count 3" follows.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string reason;
  } cases[] = {
      {"unknown options", {"cmd", "--bogus", "x", "-y=1"}, "Unknown option: --bogus -y=1"},
      // Names the parser would take for positional arguments are options all the same.
      {"three dashes", {"cmd", "x", "---force"}, "Unknown option: ---force"},
      {"three dashes and a value", {"cmd", "---count=3"}, "Unknown option: ---count=3"},
      {"no name after the dash", {"cmd", "-!x", "--", "y"}, "Unknown option: -!x"},
      {"every unknown one", {"cmd", "---a", "--bogus"}, "Unknown option: --bogus ---a"},
      {"missing value", {"cmd", "--instance"}, "'--instance' needs a value."},
      {"missing number", {"cmd", "-count"}, "'--count' needs a value. " + whole},
      {"not a number",
       {"cmd", "--count", "many"},
       "The value \"many\" is not valid for \"--count\". " + whole},
      {"a bad value before a good one",
       {"cmd", "--count=", "--count", "3"},
       "The value \"\" is not valid for \"--count\". " + whole},
      {"not finite", {"cmd", "--sample", "inf"}, "The value \"inf\" is not valid for \"--sample\". " + real},
      {"not a yes or no",
       {"cmd", "--unset=maybe"},
       "The value \"maybe\" is not valid for \"--unset\". It takes true or false."},
  };
  for (const auto& c : cases) {
    Recorder r;
    App app = MakeApp(r);
    auto run = RunApp(app, c.args);
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_EQ(r.runs, 0) << c.name;
    EXPECT_EQ(r.count, 99) << c.name << ": nothing is written when the line is rejected";
    // The message comes first, then a blank line, then the command's help under the HelpName "tool
    // cmd" that Run set.
    EXPECT_TRUE(run.out.starts_with("Incorrect Usage. " + c.reason + "\n\nNAME:\n   tool cmd - Does things."))
        << c.name << ": " << run.out;
  }
}

TEST(AppRun, ALoneDashAndNegativeNumbersArePositional) {
  Recorder r;
  App app = MakeApp(r);
  // "-" alone and negative numbers are not options; "---x" would be an unknown option but follows
  // "--".
  auto run = RunApp(app, {"cmd", "-", "-5", "-0.5", "--", "---x"});
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(r.positionals, (std::vector<std::string>{"-", "-5", "-0.5", "---x"}));
}

TEST(AppRun, WholeNumbersHoldSixtyFourBits) {
  Recorder r;
  App app = MakeApp(r);
  // The smallest int64 is accepted, and the later value, which needs more than 32 bits, is the one
  // written.
  ASSERT_EQ(RunApp(app, {"cmd", "--count", "-9223372036854775808", "--count=3000000000"}).status, 0);
  EXPECT_EQ(r.count, 3000000000);
}

TEST(AppRun, HelpOptionAndHelpByNameAgree) {
  Recorder r;
  App app = MakeApp(r);
  // "-h" after a positional still asks for help and keeps the action from running.
  auto byOption = RunApp(app, {"cmd", "x", "-h"});
  EXPECT_EQ(byOption.status, 0);
  EXPECT_EQ(r.runs, 0);
  std::ostringstream byName;
  app.Writer = &byName;
  app.ShowCommandHelp("cmd");
  EXPECT_EQ(byOption.out, byName.str());
  // Only the options with a set default, count and sample, show one; the hidden secret option is
  // absent.
  EXPECT_EQ(byOption.out,
            "NAME:\n   tool cmd - Does things.\n\n"
            "USAGE:\n   cmd ARG\n\n"
            "OPTIONS:\n"
            "   -i value, --instance value  Instance.\n"
            "   --unset                     Unset.\n"
            "   --count value               Count. (default: 7)\n"
            "   --sample value              Sample. (default: 1)\n"
            "   --host value                Hosts.\n"
            "   \n");
}

TEST(AppRun, ApplicationLevelCases) {
  // An unknown command's own options are never parsed: "-x" after "nosuch" raises no usage error,
  // and the help-topic message goes to the error stream with status 3; an unknown option before
  // the command name is rejected before any lookup.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* outStart;
    const char* err;
  } cases[] = {
      {"no arguments", {}, 0, "NAME:\n   tool - A tool.\n", ""},
      {"help option", {"--help"}, 0, "NAME:\n   tool - A tool.\n", ""},
      {"unknown command", {"nosuch", "-x"}, 3, "", "No help topic for 'nosuch'\n"},
      {"unknown application option",
       {"--bogus", "cmd"},
       1,
       "Incorrect Usage. Unknown option: --bogus\n\n",
       ""},
  };
  for (const auto& c : cases) {
    Recorder r;
    App app = MakeApp(r);
    auto run = RunApp(app, c.args);
    EXPECT_EQ(run.status, c.status) << c.name;
    EXPECT_TRUE(run.out.starts_with(c.outStart)) << c.name << ": " << run.out;
    EXPECT_EQ(run.err, c.err) << c.name;
    EXPECT_EQ(r.runs, 0) << c.name;
  }
}

TEST(AppRun, ApplicationHelpListsCommandsInOrder) {
  App app;
  app.Name = "host quarn";
  app.HelpName = "prog";
  app.Usage = "Plug-in.";
  app.Commands = {Command{.Name = "zeta", .Usage = "Last letter."}, Command{.Name = "alpha-long"},
                  Command{.Name = "help"}};
  // The command list keeps the order of Commands; NAME shows Name, USAGE shows HelpName, and the
  // help option is the only global one.
  auto run = RunApp(app, {});
  EXPECT_EQ(run.out,
            "NAME:\n   host quarn - Plug-in.\n\n"
            "USAGE:\n   prog [global options] command [command options] [arguments...]\n\n"
            "COMMANDS:\n"
            "     zeta        Last letter.\n"
            "     alpha-long  \n"
            "     help        \n\n"
            "GLOBAL OPTIONS:\n"
            "   --help, -h  show help\n");
}

TEST(AppRun, ActionFailuresPassThrough) {
  App app;
  app.Commands = {Command{.Name = "boom", .Action = [](Context&) { throw std::runtime_error("broken"); }}};
  // An action's exception is not turned into a status.
  EXPECT_THROW(RunApp(app, {"boom"}), std::runtime_error);
}

// Called directly, outside Run, the ExitError reaches the caller instead of being printed.
TEST(AppRun, ShowCommandHelpOfAnUnknownNameIsAnExitError) {
  App app;
  try {
    app.ShowCommandHelp("nosuch");
    FAIL();
  } catch (const ExitError& e) {
    EXPECT_STREQ(e.what(), "No help topic for 'nosuch'");
    EXPECT_EQ(e.Code(), 3);
  }
}

// An application whose commands come from a source that records what it was
// asked for; "help" lists every command from inside its action.
struct Lazy {
  std::vector<std::string> asked;
  int twoRuns = 0;

  App Make() {
    App app;
    app.Name = "tool";
    app.HelpName = "tool";
    // Adds only the asked command unless the name is empty, skips names already present, and on an
    // empty name reorders Commands into its own order, as App requires of a source.
    app.CommandSource = [this](std::vector<Command>& commands, std::string_view name) {
      asked.emplace_back(name);
      const std::vector<Command> all = {
          Command{.Name = "one", .Usage = "First."},
          Command{.Name = "two", .Usage = "Second.", .Action = [this](Context&) { ++twoRuns; }},
          Command{.Name = "help", .Action = [](Context& c) { c.GetApp().ShowAppHelp(); }},
      };
      for (const auto& c : all) {
        if (!name.empty() && c.Name != name) continue;
        bool have = false;
        for (const auto& h : commands) have = have || h.Name == c.Name;
        if (!have) commands.push_back(c);
      }
      if (name.empty()) {
        // Complete: in the source's order.
        std::vector<Command> ordered;
        for (const auto& c : all)
          for (auto& h : commands)
            if (h.Name == c.Name) ordered.push_back(std::move(h));
        commands = std::move(ordered);
      }
    };
    return app;
  }
};

TEST(AppRun, CommandSourceIsAskedOnlyForWhatTheRunNeeds) {
  // Running or rejecting a command asks only for its name; no command or a leading "-h" asks only
  // for everything, so "two" after "-h" is never looked up; the help command and an unknown name
  // ask for their name first and then for everything.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> wantAsked;
    std::vector<std::string> wantBuilt;
    int wantStatus;
    int wantTwoRuns;
  } cases[] = {
      {"a command runs alone", {"two", "x"}, {"two"}, {"two"}, 0, 1},
      {"a command's own help", {"two", "--help"}, {"two"}, {"two"}, 0, 0},
      {"a rejected command line", {"two", "--bogus"}, {"two"}, {"two"}, 1, 0},
      {"no command: every command", {}, {""}, {"one", "two", "help"}, 0, 0},
      {"application help", {"-h", "two"}, {""}, {"one", "two", "help"}, 0, 0},
      {"the help command lists every command", {"help"}, {"help", ""}, {"one", "two", "help"}, 0, 0},
      {"an unknown name", {"nosuch"}, {"nosuch", ""}, {"one", "two", "help"}, 3, 0},
  };
  for (const auto& c : cases) {
    Lazy lazy;
    App app = lazy.Make();
    auto run = RunApp(app, c.args);
    EXPECT_EQ(run.status, c.wantStatus) << c.name;
    EXPECT_EQ(lazy.asked, c.wantAsked) << c.name;
    std::vector<std::string> built;
    for (const auto& command : app.Commands) built.push_back(command.Name);
    EXPECT_EQ(built, c.wantBuilt) << c.name;
    EXPECT_EQ(lazy.twoRuns, c.wantTwoRuns) << c.name;
    // Only full listings printed as application help are checked for the source's order.
    if (c.wantBuilt.size() == 3 && c.wantStatus == 0) {
      EXPECT_NE(run.out.find("one   First.\n     two   Second.\n     help"), std::string::npos)
          << c.name << "\n"
          << run.out;
    }
  }
}

TEST(AppRun, CommandsFromASourceAreNamedInHelp) {
  Lazy lazy;
  App app = lazy.Make();
  // The help name "tool two" comes from Load, since Run named only the commands present before the
  // source added this one.
  auto run = RunApp(app, {"two", "-h"});
  EXPECT_NE(run.out.find("tool two - Second."), std::string::npos) << run.out;
}

TEST(AppRun, HelpPrinterCanBeReplaced) {
  Recorder r;
  App app = MakeApp(r);
  std::vector<std::string> seen;
  // Command help passes the command by value and application help passes the App; both templates
  // start with "NAME:", which is all each run prints.
  app.HelpPrinter = [&](std::ostream& out, const std::string& templ, const HelpData& data) {
    seen.push_back(std::holds_alternative<Command>(data) ? std::get<Command>(data).Name : "app");
    out << templ.substr(0, 5);
  };
  EXPECT_EQ(RunApp(app, {"cmd", "-h"}).out, "NAME:");
  EXPECT_EQ(RunApp(app, {}).out, "NAME:");
  EXPECT_EQ(seen, (std::vector<std::string>{"cmd", "app"}));
}

}  // namespace
}  // namespace quarn::cli
