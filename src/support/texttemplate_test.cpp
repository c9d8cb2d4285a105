/*
 * Checks the text-template engine in two layers. The first layer renders the real help and usage
 * templates against records built by small helper functions, and passes the result through the
 * same column aligner the help printer uses. The second layer is table-driven: it checks every
 * construct of the language, then the exact what() texts of parse errors, the nesting bound and
 * execution errors. Every check compares whole strings, so a change to spacing, number printing or
 * message wording fails a test.
 */
#include "support/texttemplate.hpp"

#include <gtest/gtest.h>

#include "support/tabwriter.hpp"

namespace support::texttemplate {
namespace {

using List = Value::List;
using Map = Value::Map;

// The help and usage templates of the two command models, with their
// catalog headings in English.
const std::string kAppHelp =
    "NAME:\n   {{.Name}}{{if .Usage}} - {{.Usage}}{{end}}\n\n"
    "USAGE:\n   {{if .UsageText}}{{.UsageText}}{{else}}{{.HelpName}} {{if .VisibleFlags}}[global "
    "options]{{end}}{{if .Commands}} command [command options]{{end}} {{if "
    ".ArgsUsage}}{{.ArgsUsage}}{{else}}[arguments...]{{end}}{{end}}{{if .Version}}{{if not "
    ".HideVersion}}\n\nVERSION:\n   {{.Version}}{{end}}{{end}}{{if .Description}}\n\nDESCRIPTION:\n   "
    "{{.Description}}{{end}}{{if len .Authors}}\n\nAUTHOR{{with $length := len .Authors}}{{if ne 1 "
    "$length}}S{{end}}{{end}}:\n   {{range $index, $author := .Authors}}{{if $index}}\n   "
    "{{end}}{{$author}}{{end}}{{end}}{{if .VisibleCommands}}\n\n"
    "COMMANDS:{{range .VisibleCommands}}\n     {{join .Names \", \"}}{{\"\\t\"}}{{.Usage}}{{end}}{{end}}"
    "{{if .VisibleFlags}}\n\nGLOBAL OPTIONS:{{range .VisibleFlags}}\n   {{.}}{{end}}{{end}}"
    "{{if .Copyright}}\n\nCOPYRIGHT:\n   {{.Copyright}}{{end}}\n";

// The OPTIONS range prints each flag followed by a newline and three spaces, so the rendered help
// always ends with a line holding only those spaces; the expected text keeps that line.
const std::string kCommandHelp =
    "NAME:\n   {{.HelpName}} - {{.Usage}}\n\n"
    "USAGE:\n   {{if .UsageText}}{{.UsageText}}{{else}}{{.HelpName}}{{if .VisibleFlags}} [command "
    "options]{{end}} {{if .ArgsUsage}}{{.ArgsUsage}}{{else}}[arguments...]{{end}}{{end}}{{if "
    ".VisibleFlags}}\n\n"
    "OPTIONS:\n   {{range .VisibleFlags}}{{.}}\n   {{end}}{{end}}\n";

// The inner range over .Aliases makes dot each alias text. Its {{"\t"}} action emits a tab that
// becomes a column break, and the literal space after it adds one more space before the usage.
const std::string kSubcommandHelp =
    "NAME:\n   {{.Name}} - {{.Usage}}\n"
    "USAGE:\n   {{.Name}} command [arguments...] [command options]\n{{if .Commands}}\n"
    "COMMANDS:\n   {{range .VisibleCommands}}{{.Name}}{{range .Aliases}}, {{.}}{{end}}{{\"\\t\"}} "
    "{{.Usage}}\n   {{end}}\n"
    "Enter '{{.Name}} help [command]' for more information about a command.{{end}}\n\n";

// This template reads the Name and Usage fields of each flag record and never prints a flag with
// {{.}}, so the flags' printed forms do not appear in the output.
const std::string kDocHelp =
    "## skyvar NAMESPACE {{.Name}}\n"
    "{: #skyvar_NAMESPACE_{{.Name}}}\n"
    "{{.Description}}\n"
    "\n"
    "```\n"
    "{{.Usage}}\n"
    "```\n"
    "\n"
    "<strong>Prerequisites</strong>: None\n"
    "\n"
    "<strong>Command Options</strong>:\n"
    "<dl>{{range .VisibleFlags}}\n  <dt>{{.Name}}</dt>\n  <dd>{{.Usage}}</dd>{{end}}\n"
    "</dl>\n"
    "\n"
    "<strong>Examples</strong>:\n";

// The or call yields its first true argument, or its last argument if none is true. An empty Long
// therefore falls back to Short, and with makes that text dot for the trim pipe.
const std::string kSecondModelHelp =
    "{{with (or .Long .Short)}}{{. | trimTrailingWhitespaces}}\n\n{{end}}{{if or .Runnable "
    ".HasSubCommands}}{{.UsageString}}{{end}}";

// .LocalFlags.FlagUsages walks a field of a nested record. Trimming drops the usage block's final
// newline, so the template's own newline ends the output without leaving a blank line.
const std::string kSecondModelUsage =
    "NAME:\n\t {{.Name}} - {{.Short}}\n\n"
    "USAGE:\n\t {{if .Runnable}}{{.Long}}{{end}}{{if .HasAvailableSubCommands}}\n  {{.CommandPath}} "
    "[command]{{end}}{{if .HasAvailableLocalFlags}}\n\n"
    "OPTIONS:\n{{.LocalFlags.FlagUsages | trimTrailingWhitespaces}}{{end}}\n";

// How the help printer lays out rendered help.
std::string Aligned(const std::string& text) {
  // As the expected texts show, a tab-separated column is padded to its widest cell plus two
  // spaces. For example, "instances, ls" (13 characters) sets the command column to 15.
  return tabwriter::Align(text, {1, 8, 2, ' '});
}

// The record offers Name and Usage fields to templates that read them, while {{.}} prints the
// tab-separated printed form that the aligner turns into two columns.
Value Flag(std::string name, std::string usage, std::string printed) {
  return Value::Record({{"Name", std::move(name)}, {"Usage", std::move(usage)}}, std::move(printed));
}

// Name repeats the first entry of names, so templates that read .Name and templates that join
// .Names both find a field. There is no printed form, so {{.}} would print the field values.
Value Command(List names, std::string usage) {
  Value name = names.front();
  return Value::Record({{"Name", name}, {"Names", std::move(names)}, {"Usage", std::move(usage)}});
}

// The record carries every field kAppHelp reads, because a missing field is an execution error. An
// empty version skips the VERSION section, and hide_version suppresses it even when a version is
// set.
Value App(List authors, std::string version, bool hide_version) {
  List commands{Command({"instance-set"}, "Set the context instance."),
                Command({"instances", "ls"}, "List all service instances."), Command({"help"}, "")};
  return Value::Record({{"Name", "skyvar quarn"},
                        {"HelpName", "skyvar quarn"},
                        {"Usage", "Plug-in for the Orvane Quarnline."},
                        {"UsageText", ""},
                        {"ArgsUsage", ""},
                        {"Version", std::move(version)},
                        {"HideVersion", hide_version},
                        {"Description", ""},
                        {"Authors", std::move(authors)},
                        {"Commands", commands},
                        {"VisibleCommands", commands},
                        {"VisibleFlags", List{Flag("help, h", "show help", "--help, -h\tshow help")}},
                        {"Copyright", ""}});
}

// The head and tail are the same in every case; only the optional VERSION and AUTHOR sections
// between them vary.
TEST(TextTemplateHelp, ApplicationHelp) {
  const std::string head =
      "NAME:\n"
      "   skyvar quarn - Plug-in for the Orvane Quarnline.\n"
      "\n"
      "USAGE:\n"
      "   skyvar quarn [global options] command [command options] [arguments...]";
  // The help command's empty usage still leaves its name cell padded to the column width, so that
  // line ends in spaces.
  const std::string tail =
      "\n\nCOMMANDS:\n"
      "     instance-set   Set the context instance.\n"
      "     instances, ls  List all service instances.\n"
      "     help           \n"
      "\n"
      "GLOBAL OPTIONS:\n"
      "   --help, -h  show help\n";
  // between is the text expected between the USAGE line and the COMMANDS section for that app.
  struct Case {
    Value app;
    std::string between;
  } cases[] = {
      {App({}, "1.2.3", true), ""},
      {App({"Ann <ann@example.com>"}, "1.2.3", false),
       "\n\nVERSION:\n   1.2.3\n\nAUTHOR:\n   Ann <ann@example.com>"},
      {App({"Ann", "Bob"}, "", false), "\n\nAUTHORS:\n   Ann\n   Bob"},
  };
  // The template is parsed once and executed for each case, which also checks that execution
  // leaves the parsed tree reusable.
  auto tmpl = Template::Parse("app", kAppHelp);
  // Case one has no authors, so len is 0 (false), and has HideVersion set, so both sections
  // vanish. Case two has one author: ne 1 1 is false, so the heading stays singular. Case three
  // has two authors and an empty version: the heading gets an S, and $index 0 being false keeps
  // the separator off the first name.
  for (const auto& c : cases) EXPECT_EQ(Aligned(tmpl.Execute(c.app)), head + c.between + tail);
}

// UsageText is not empty here, so the generic USAGE pattern in the else branch is skipped.
// ${COMMAND_NAME} is plain text to the engine and passes through unchanged.
TEST(TextTemplateHelp, CommandHelp) {
  auto overview = Value::Record({
      {"HelpName", "quarnline overview"},
      {"Usage", "Show the overview of a domain."},
      {"UsageText", "${COMMAND_NAME} quarn overview DNS_DOMAIN_ID [-i, --instance INSTANCE_NAME]"},
      {"ArgsUsage", ""},
      {"VisibleFlags",
       List{Flag("i, instance", "Instance name.", "--instance value, -i value\tInstance name."),
            Flag("output", "Output format.", "--output value\tOutput format.")}},
  });
  // The final three-space line comes from the separator the OPTIONS range prints after the last
  // flag.
  EXPECT_EQ(Aligned(Render("command", kCommandHelp, overview)),
            "NAME:\n"
            "   quarnline overview - Show the overview of a domain.\n"
            "\n"
            "USAGE:\n"
            "   ${COMMAND_NAME} quarn overview DNS_DOMAIN_ID [-i, --instance INSTANCE_NAME]\n"
            "\n"
            "OPTIONS:\n"
            "   --instance value, -i value  Instance name.\n"
            "   --output value              Output format.\n"
            "   \n");

  // Without a usage text or options the framework's generic pattern shows.
  auto bare = Value::Record({{"HelpName", "quarnline help"},
                             {"Usage", ""},
                             {"UsageText", ""},
                             {"ArgsUsage", ""},
                             {"VisibleFlags", List{}}});
  // The output has no tabs, so it is compared without alignment. The empty VisibleFlags list is
  // false, which drops both " [command options]" and the OPTIONS section, and the empty ArgsUsage
  // prints "[arguments...]".
  EXPECT_EQ(Render("command", kCommandHelp, bare),
            "NAME:\n   quarnline help - \n\nUSAGE:\n   quarnline help [arguments...]\n");
}

// The groups' commands need an Aliases list that App's Command helper does not provide, so a local
// helper builds them.
TEST(TextTemplateHelp, SubcommandHelp) {
  // Builds a command record with Name, Aliases and Usage.
  auto command = [](std::string name, List aliases, std::string usage) {
    return Value::Record(
        {{"Name", std::move(name)}, {"Aliases", std::move(aliases)}, {"Usage", std::move(usage)}});
  };
  // The help command has two aliases, so the inner range prints two ", alias" pieces after its
  // name.
  List commands{command("domains", {"ds"}, "List domains."), command("help", {"h", "?"}, "Show help.")};
  auto group = Value::Record({{"Name", "skyvar quarn"},
                              {"Usage", "Plug-in."},
                              {"Commands", commands},
                              {"VisibleCommands", commands}});
  // The non-empty Commands list makes the if true, so the COMMANDS block and the closing hint
  // appear.
  EXPECT_EQ(Aligned(Render("sub", kSubcommandHelp, group)),
            "NAME:\n"
            "   skyvar quarn - Plug-in.\n"
            "USAGE:\n"
            "   skyvar quarn command [arguments...] [command options]\n"
            "\n"
            "COMMANDS:\n"
            "   domains, ds   List domains.\n"
            "   help, h, ?    Show help.\n"
            "   \n"
            "Enter 'skyvar quarn help [command]' for more information about a command.\n\n");
}

// Each flag's printed form is "unused", so any output containing it would show the template
// printed a flag record instead of reading its fields.
TEST(TextTemplateHelp, DocumentationPage) {
  auto overview = Value::Record({
      {"Name", "overview"},
      {"Description", ""},
      {"Usage", "Show the overview of a domain."},
      {"VisibleFlags",
       List{Flag("i, instance", "Instance name.", "unused"), Flag("output", "Output format.", "unused")}},
  });
  // The empty Description still prints its own line, which gives the two consecutive newlines
  // after the anchor line.
  EXPECT_EQ(Render("doc", kDocHelp, overview),
            "## skyvar NAMESPACE overview\n"
            "{: #skyvar_NAMESPACE_overview}\n"
            "\n"
            "\n"
            "```\n"
            "Show the overview of a domain.\n"
            "```\n"
            "\n"
            "<strong>Prerequisites</strong>: None\n"
            "\n"
            "<strong>Command Options</strong>:\n"
            "<dl>\n"
            "  <dt>i, instance</dt>\n"
            "  <dd>Instance name.</dd>\n"
            "  <dt>output</dt>\n"
            "  <dd>Output format.</dd>\n"
            "</dl>\n"
            "\n"
            "<strong>Examples</strong>:\n");
}

// The help template prints a usage string rendered beforehand, so this test runs two templates,
// one feeding the other.
TEST(TextTemplateHelp, SecondModelHelpAndUsage) {
  const std::string long_usage =
      "${COMMAND_NAME} quarn domains [-i, --instance INSTANCE_NAME]\n\nARGUMENTS:\n\t none  ";
  // Builds a command record whose UsageString field is already rendered from the record's other
  // fields.
  auto command = [&](std::string long_text, bool runnable) {
    Map fields{{"Name", "domains"},
               {"Short", "List all domains."},
               {"Long", std::move(long_text)},
               {"Runnable", runnable},
               {"HasSubCommands", false},
               {"HasAvailableSubCommands", false},
               {"CommandPath", "quarn domains"},
               {"HasAvailableLocalFlags", true},
               {"LocalFlags", Value::Record({{"FlagUsages",
                                              "  -i, --instance string   Instance name.\n"
                                              "      --output string     Output format.\n"}})}};
    // Record(fields) copies the map before UsageString is added. The usage template never reads
    // UsageString, so rendering without it succeeds.
    fields["UsageString"] = Render("usage", kSecondModelUsage, Value::Record(fields));
    // Moving is safe only after the copy above has been taken.
    return Value::Record(std::move(fields));
  };

  // The Long text ends in "none  ". The usage template prints it untrimmed, so these spaces
  // survive here, while the help's trimmed copy ends at "none".
  const std::string usage =
      "NAME:\n"
      "   domains - List all domains.\n"
      "\n"
      "USAGE:\n"
      "   ${COMMAND_NAME} quarn domains [-i, --instance INSTANCE_NAME]\n"
      "\n"
      "ARGUMENTS:\n"
      "   none  \n"
      "\n"
      "OPTIONS:\n"
      "  -i, --instance string   Instance name.\n"
      "      --output string     Output format.\n";
  // Each "\t " in the texts becomes an empty tab cell padded to two spaces plus the literal space,
  // which gives the three-space indents.
  EXPECT_EQ(
      Aligned(Render("help", kSecondModelHelp, command(long_usage, true))),
      "${COMMAND_NAME} quarn domains [-i, --instance INSTANCE_NAME]\n\nARGUMENTS:\n   none\n\n" + usage);
  // No long text: the one-line description stands in; not runnable: no usage.
  EXPECT_EQ(Render("help", kSecondModelHelp, command("", false)), "List all domains.\n\n");
}

// One row of a table test: template text, data given to Execute, expected output.
struct Case {
  std::string text;
  Value data;
  std::string want;
};

// data mixes every kind of value so one record serves most rows.
TEST(TextTemplate, Constructs) {
  auto data = Value::Record({
      {"S", "text"},
      {"Empty", ""},
      {"N", 3},
      {"L", List{"a", "b", "c"}},
      {"M", Map{{"z", 1}, {"a", "x"}}},
      {"R", Value::Record({{"In", Value::Record({{"Deep", "deep"}})}})},
      {"T", true},
  });
  const Case cases[] = {
      {"plain text", nullptr, "plain text"},
      {"{{.}}", "dot", "dot"},
      {"{{.}}|{{.}}|{{.}}", 42, "42|42|42"},
      {"{{.}}", nullptr, "<no value>"},
      {"{{.}}", List{"a", 1, true, nullptr, List{}}, "[a 1 true <nil> []]"},
      // Elements that print empty keep their separators.
      {"{{.}}", List{"", "x"}, "[ x]"},
      {"{{.}}", List{"", "", ""}, "[  ]"},
      {"{{.M}} {{.M.a}} {{.M.missing}}", data, "map[a:x z:1] x <no value>"},
      {"{{.}}", Value::Record({{"B", 2}, {"A", "x"}}), "{x 2}"},
      {"{{.}}", Value::Record({{"A", 1}}, "printed"), "printed"},
      {"{{ .R.In.Deep }} {{.R.In}}", data, "deep {deep}"},
      {"{{\"a\\tb\\\"c\\\\\"}} {{-7}} {{+7}} {{true}}", nullptr, "a\tb\"c\\ -7 7 true"},
      {"{{\n  .S\n}}", data, "text"},
      // Number constants: prefixes, octal after a leading 0, floats printed as %v prints them.
      {"{{010}} {{-010}} {{0}} {{0x1F}} {{0o17}} {{0b101}} {{1_000}}", nullptr, "8 -8 0 31 15 5 1000"},
      {"{{1e6}} {{1e+6}} {{1.5}} {{-2.5e-7}} {{1234567.0}} {{100000.0}} {{0.0001}}", nullptr,
       "1e+06 1e+06 1.5 -2.5e-07 1.234567e+06 100000 0.0001"},
      {"{{.}}", 1e6, "1e+06"},
      {"{{if 0.0}}y{{else}}n{{end}} {{ne 1.5 2.5}}", nullptr, "n true"},
      // Invalid UTF-8 in a string constant reads as U+FFFD.
      {"{{\"a\xff"
       "b\"}}",
       nullptr, "a\uFFFDb"},
      // A missing value: its fields are missing too, and it compares unequal to anything present.
      {"{{.M.missing.Field}} {{.M.missing.A.B}}", data, "<no value> <no value>"},
      {"{{ne .M.missing \"x\"}} {{ne .M.missing .M.other}} {{ne 1 .M.missing}}", data, "true false true"},
      // if / else and truth
      {"{{if .S}}y{{else}}n{{end}}{{if .Empty}}y{{else}}n{{end}}", data, "yn"},
      {"{{if .R}}y{{end}}{{if .L}}y{{end}}{{if .M}}y{{end}}{{if .N}}y{{end}}", data, "yyyy"},
      {"{{if 0}}y{{end}}{{if false}}y{{end}}{{if .M.missing}}y{{end}}", data, ""},
      {"{{if .}}y{{else}}n{{end}}", List{}, "n"},
      {"{{if .}}y{{else}}n{{end}}", Map{}, "n"},
      {"{{if .}}y{{else}}n{{end}}", Value::Record({}), "y"},
      // with
      {"{{with .R.In}}{{.Deep}}{{end}}", data, "deep"},
      {"{{with .Empty}}y{{else}}{{.S}}{{end}}", data, "text"},
      {"{{with $v := .S}}{{$v}}{{.}}{{end}}", data, "texttext"},
      // range
      {"{{range .L}}<{{.}}>{{end}}", data, "<a><b><c>"},
      {"{{range $i, $e := .L}}{{if $i}},{{end}}{{$i}}={{$e}}{{end}}", data, "0=a,1=b,2=c"},
      {"{{range $e := .L}}{{$e}}{{end}}", data, "abc"},
      {"{{range $k, $v := .M}}{{$k}}:{{$v}};{{end}}", data, "a:x;z:1;"},
      {"{{range .M.missing}}x{{else}}none{{end}}", data, "none"},
      {"{{range .}}x{{else}}none{{end}}", List{}, "none"},
      {"{{range .L}}{{$.S}}{{end}}", data, "texttexttext"},
      // variables and scope
      {"{{$x := .N}}{{$x}}", data, "3"},
      {"{{$x := 1}}{{if true}}{{$x := 2}}{{$x}}{{end}}{{$x}}", nullptr, "21"},
      {"{{range .L}}{{$x := .}}{{$x}}{{end}}", data, "abc"},
      // calls, parentheses, pipes
      {"{{or .Empty .S}} {{or .Empty 0}} {{or .S .Missing}}", data, "text 0 text"},
      {"{{.Empty | or .S}}", data, "text"},
      {"{{not .T}} {{not .Empty}} {{not (or .Empty .S)}}", data, "false true false"},
      {"{{len .S}} {{len .L}} {{len .M}} {{len \"h\u00e9\"}}", data, "4 3 2 3"},
      {"{{ne 1 .N}} {{ne 3 .N}} {{ne .S \"text\"}} {{ne true false}}", data, "true false false true"},
      {"{{join .L \", \"}} {{join .Names \"-\"}}", Value::Record({{"L", List{"a", "b"}}, {"Names", List{}}}),
       "a, b "},
      {"{{.L | len}} {{len (join .L \"::\")}}", data, "3 7"},
      {"[{{. | trimTrailingWhitespaces}}]", " a b \t\n\r\v\f\u00a0\u0085\u2003\u3000", "[ a b]"},
      {"[{{. | trimTrailingWhitespaces}}]", "x\xff ", "[x\xff]"},
      {"{{.S | trimTrailingWhitespaces | len}}", data, "4"},
  };
  // Because all rows share one test, each failure is labelled with its template text.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Render("t", c.text, c.data), c.want);
  }
}

// Parse errors carry only a line number, counted from 1 by the newlines before the offending
// token.
TEST(TextTemplate, ParseErrors) {
  // Trim markers ("{{-"), comments and "else if" are outside the supported language, so they must
  // fail to parse instead of being silently accepted.
  const std::pair<std::string, std::string> cases[] = {
      {"{{.A", "template: t:1: unclosed action"},
      {"a\nb\n{{if .A}}x", "template: t:3: unexpected EOF: {{if}} without {{end}}"},
      {"x\n{{end}}", "template: t:2: unexpected {{end}}"},
      {"{{else}}", "template: t:1: unexpected {{else}}"},
      {"{{if .A}}{{else}}{{else}}{{end}}", "template: t:1: expected end; found {{else}}"},
      {"{{if .A}}{{else if .B}}{{end}}", "template: t:1: unexpected \"if\" in else"},
      {"{{end .A}}", "template: t:1: unexpected \".A\" in end"},
      {"{{foo .A}}", "template: t:1: function \"foo\" not defined"},
      {"{{$x}}", "template: t:1: undefined variable \"$x\""},
      {"{{if true}}{{$x := 1}}{{end}}{{$x}}", "template: t:1: undefined variable \"$x\""},
      {"{{if true}}{{$x := 1}}{{else}}{{$x}}{{end}}", "template: t:1: undefined variable \"$x\""},
      {"{{}}", "template: t:1: missing value for command"},
      {"{{if}}{{end}}", "template: t:1: missing value for if"},
      {"{{.A | }}", "template: t:1: missing value for command"},
      {"{{.A .B}}", "template: t:1: can't give argument to non-function .A"},
      {"{{.A | .B}}", "template: t:1: can't give piped value to non-function .B"},
      {"{{nil}}", "template: t:1: nil is not a command"},
      {"{{not (.A}}", "template: t:1: unclosed left paren"},
      {"{{.A)}}", "template: t:1: unexpected \")\" in command"},
      {"{{.A(.B)}}", "template: t:1: unexpected \"(\" in action"},
      {"{{\"abc}}", "template: t:1: unterminated quoted string"},
      {"{{\"a\\qb\"}}", "template: t:1: bad escape in quoted string"},
      {"{{09}}", "template: t:1: bad number syntax: \"09\""},
      {"{{1__0}}", "template: t:1: bad number syntax: \"1__0\""},
      {"{{0x}}", "template: t:1: bad number syntax: \"0x\""},
      {"{{99999999999999999999}}", "template: t:1: bad number syntax: \"99999999999999999999\""},
      {"{{1.5.2}}", "template: t:1: bad number syntax: \"1.5.2\""},
      {"{{- .A}}", "template: t:1: unexpected \"-\" in action"},
      {"{{/* note */}}", "template: t:1: unexpected \"/\" in action"},
      {"{{with $a, $b := .L}}{{end}}", "template: t:1: too many declarations in with"},
      {"{{$.B := 1}}", "template: t:1: unexpected \":=\" in command"},
  };
  // Parse must throw. Only ParseError is caught, so any other exception also fails the test.
  for (const auto& [text, want] : cases) {
    SCOPED_TRACE(text);
    try {
      Template::Parse("t", text);
      // Reached only when Parse returned normally.
      ADD_FAILURE() << "parsed";
    } catch (const ParseError& e) {
      EXPECT_EQ(std::string(e.what()), want);
    }
  }
}

// Parentheses and nested actions share one depth count checked at parse time.
TEST(TextTemplate, NestingPastTheBoundIsAParseError) {
  // Concatenates n copies of piece.
  auto repeat = [](std::string_view piece, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += piece;
    return out;
  };
  // Inputs built from n sit exactly at the bound.
  const int n = kMaxNestingDepth;
  // At the bound both forms parse and run.
  EXPECT_EQ(Render("t", "{{" + repeat("(", n) + "1" + repeat(")", n) + "}}", nullptr), "1");
  EXPECT_EQ(Render("t", repeat("{{if 1}}", n) + "x" + repeat("{{end}}", n), nullptr), "x");
  // The three texts are: one extra parenthesis, one extra if, and 500 withs around 501
  // parentheses. The last totals 1001, which shows the two kinds of nesting add up.
  for (const auto& text : {"{{" + repeat("(", n + 1) + "1" + repeat(")", n + 1) + "}}",
                           repeat("{{if 1}}", n + 1) + "x" + repeat("{{end}}", n + 1),
                           repeat("{{with 1}}", n / 2) + "{{" + repeat("(", n / 2 + 1) + "1" +
                               repeat(")", n / 2 + 1) + "}}" + repeat("{{end}}", n / 2)}) {
    try {
      Template::Parse("t", text);
      ADD_FAILURE() << "parsed";
    } catch (const ParseError& e) {
      EXPECT_EQ(std::string(e.what()), "template: t:1: max expression depth exceeded");
    }
  }
}

// COLUMN is the 1-based byte column where the failing command starts. In "{{if ne .N \"1\"}}", for
// example, ne begins at column 6. The <ACTION> text names only the failing command, so a nested
// call such as (len .N) is reported at its own column 8.
TEST(TextTemplate, ExecutionErrors) {
  // L holds a string and then an int, which lets join fail at element 2; element numbers in
  // messages count from 1.
  auto data = Value::Record({{"S", "text"}, {"N", 1}, {"L", List{"a", 2}}, {"M", Map{}}});
  const std::pair<std::string, std::string> cases[] = {
      {"{{.Missing}}",
       "template: t:1:3: executing \"t\" at <.Missing>: can't evaluate field Missing in type record"},
      {"ab\n  {{.S.Len}}",
       "template: t:2:5: executing \"t\" at <.S.Len>: can't evaluate field Len in type string"},
      {"{{len .N}}", "template: t:1:3: executing \"t\" at <len .N>: error calling len: len of type int"},
      {"{{if ne .N \"1\"}}{{end}}",
       "template: t:1:6: executing \"t\" at <ne .N \"1\">: error calling ne: incompatible types for "
       "comparison: int "
       "and string"},
      {"{{ne .L .L}}",
       "template: t:1:3: executing \"t\" at <ne .L .L>: error calling ne: invalid type for "
       "comparison: list"},
      {"{{not}}", "template: t:1:3: executing \"t\" at <not>: wrong number of args for not: want 1 got 0"},
      {"{{or}}",
       "template: t:1:3: executing \"t\" at <or>: wrong number of args for or: want at least 1 got 0"},
      {"{{join .S \",\"}}",
       "template: t:1:3: executing \"t\" at <join .S \",\">: wrong type for argument 1 of join: expected "
       "list of "
       "strings, got string"},
      {"{{join .L \",\"}}",
       "template: t:1:3: executing \"t\" at <join .L \",\">: wrong type for element 2 of argument 1 of join: "
       "expected string, got int"},
      {"{{.N | trimTrailingWhitespaces}}",
       "template: t:1:8: executing \"t\" at <trimTrailingWhitespaces>: wrong type for argument 1 of "
       "trimTrailingWhitespaces: expected string, got int"},
      {"{{not (len .N)}}",
       "template: t:1:8: executing \"t\" at <len .N>: error calling len: len of type int"},
      {"{{range .S}}{{end}}", "template: t:1:9: executing \"t\" at <.S>: range can't iterate over text"},
  };
  // Parsing succeeds in every row, so the error must come from Execute, and only ExecError is
  // caught.
  for (const auto& [text, want] : cases) {
    SCOPED_TRACE(text);
    try {
      Render("t", text, data);
      // Reached only when rendering returned normally.
      ADD_FAILURE() << "executed";
    } catch (const ExecError& e) {
      EXPECT_EQ(std::string(e.what()), want);
    }
  }
}

}  // namespace
}  // namespace support::texttemplate
