// The plug-in's messages in each built-in locale, end to end: the locale comes
// from LANG or from the host configuration, and the texts expected are read
// from that locale's built-in catalog, so the test holds whatever the wording.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "plugin/i18n/i18n.hpp"
#include "tests/e2e/dns_e2e.hpp"

namespace {

using testsupport::ProcessResult;
using testsupport::RunOptions;

// Pairs each built-in catalog with a LANG value that selects it; the two differ for the Chinese
// catalogs, which are named by script while LANG carries a region, so "zh_CN.UTF-8" has to select
// "zh_Hans".
struct Locale {
  std::string catalog;  // the built-in catalog it selects
  std::string lang;     // a LANG value that selects it
};

// gtest calls this to print the parameter in failure messages, so a failing case names its catalog
// rather than dumping the struct's bytes.
void PrintTo(const Locale& locale, std::ostream* os) {
  *os << locale.catalog;
}

const Locale kLocales[] = {
    {"de_DE", "de_DE.UTF-8"}, {"es_ES", "es_ES.UTF-8"},   {"fr_FR", "fr_FR.UTF-8"},
    {"it_IT", "it_IT.UTF-8"}, {"ja_JP", "ja_JP.UTF-8"},   {"ko_KR", "ko_KR.UTF-8"},
    {"pt_BR", "pt_BR.UTF-8"}, {"zh_Hans", "zh_CN.UTF-8"}, {"zh_Hant", "zh_TW.UTF-8"},
};

// std::getline drops each '\n', and a final line break yields no empty last element, so "a\nb\n"
// gives {"a", "b"}.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The cells of a table line: the aligner puts at least two blanks between columns.
std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  // A single blank stays inside a cell, so a two-word label such as "Service Name" is one cell;
  // static so the pattern is compiled once.
  static const std::regex gap(" {2,}");
  // With submatch -1 the iterator yields the text between gaps; the aligner pads the last column
  // with trailing blanks, which leaves an empty last piece, and the check drops it, so "ID   Name
  // " gives {"ID", "Name"}.
  for (std::sregex_token_iterator it(line.begin(), line.end(), gap, -1), end; it != end; ++it)
    if (!it->str().empty()) cells.push_back(it->str());
  return cells;
}

// Each label through a translate function.
std::vector<std::string> Labels(const support::TranslateFunc& t, const std::vector<std::string>& ids) {
  std::vector<std::string> labels;
  for (const auto& id : ids) labels.push_back(t(id, {}));
  return labels;
}

// One record in the service's envelope, so a successful list prints exactly four lines: progress,
// OK, the header and one row starting "rec-1".
const nlohmann::ordered_json kListAnswer = {
    {"success", true},
    {"errors", nlohmann::ordered_json::array()},
    {"messages", nlohmann::ordered_json::array()},
    {"result",
     {{{"id", "rec-1"},
       {"name", "www.example.com"},
       {"type", "A"},
       {"content", "192.0.2.1"},
       {"zone_id", "z1"},
       {"zone_name", "example.com"},
       {"proxiable", true},
       {"proxied", false},
       {"ttl", 300}}}},
    {"result_info", {{"page", 1}, {"per_page", 20}, {"count", 1}, {"total_count", 1}}},
};

// Each instance gets its own fake service and home from the DNS fixture, and one Locale from
// kLocales.
class LocaleE2E : public dnse2e::DnsE2ETest, public ::testing::WithParamInterface<Locale> {};

TEST_P(LocaleE2E, ProgressTableHeaderAndErrorPrintInTheLocale) {
  const Locale& locale = GetParam();
  const auto t = quarn::i18n::initWithLocale(locale.catalog);
  const auto english = quarn::i18n::initWithLocale("en_US");

  const std::string progressId =
      "Getting DNS Records in domain '{{.Domain}}' for service instance '{{.Instance}}' ...";
  const support::TemplateValues progressValues = {{"Domain", "z1"}, {"Instance", kSpec.name}};
  const std::vector<std::string> headerIds = {"ID", "Name", "Type", "Content", "Proxied", "TTL"};
  // The second line of a usage failure: "Incorrect Usage." and the required-argument text joined
  // by one blank, each translated on its own.
  auto usageError = [](const support::TranslateFunc& tr) {
    return tr("Incorrect Usage.", {}) + " " + tr("'{{.Input}}' is required.", {{"Input", "DNS_DOMAIN_ID"}});
  };
  const std::string progress = t(progressId, progressValues);
  const auto header = Labels(t, headerIds);
  const std::string error = usageError(t);
  // Otherwise the runs below could not tell this locale from English.
  const std::string stillEnglish = locale.catalog + " still holds the English text";
  // Each of the three texts must differ from English, or a run that ignored the locale would still
  // pass.
  ASSERT_NE(progress, english(progressId, progressValues)) << stillEnglish;
  ASSERT_NE(header, Labels(english, headerIds)) << stillEnglish;
  ASSERT_NE(error, usageError(english)) << stillEnglish;

  struct Way {
    const char* name;
    bool hostConfig;
  };
  // The locale is reached two ways: LANG alone, or the host configuration's Locale with LANG
  // pointing to English.
  for (const Way way : {Way{"LANG", false}, Way{"host configuration Locale", true}}) {
    SCOPED_TRACE(way.name);
    auto config = DefaultHostConfig();
    RunOptions options;
    if (way.hostConfig) {
      // The host's locale wins over the system's.
      config.Locale(locale.catalog);
      // LANG is English here, so a translated output can only have come from the host
      // configuration.
      options.Env("LANG", "en_US.UTF-8");
    } else {
      options.Env("LANG", locale.lang);
    }
    home_.WriteHostConfig(config);
    // Registered anew on each pass, as each run needs its own answer.
    fake_.On("GET", Records()).RespondJson(kListAnswer);

    ProcessResult list = Run({"dns-records", "z1"}, options);
    // No DNS_DOMAIN_ID is given, so this run fails with the usage error and sends no request.
    ProcessResult failed = Run({"dns-records"}, options);

    ASSERT_EQ(list.exit_status, 0) << list;
    auto lines = Lines(list.out);
    ASSERT_EQ(lines.size(), 4u) << list;
    EXPECT_EQ(lines[0], progress);
    // Cells are compared instead of the whole line, as the padding follows the translated label
    // widths.
    EXPECT_EQ(Cells(lines[2]), header) << lines[2];
    EXPECT_TRUE(lines[3].starts_with("rec-1 ")) << lines[3];

    EXPECT_EQ(failed.exit_status, 1) << failed;
    auto failure = Lines(failed.out);
    ASSERT_GE(failure.size(), 2u) << failed;
    // failure[0] is "FAILED"; the translated usage message is the line after it.
    EXPECT_EQ(failure[1], error) << failed;
  }
}

// The generator names each instance after its catalog, for example
// "Catalogs/LocaleE2E.ProgressTableHeaderAndErrorPrintInTheLocale/zh_Hans".
INSTANTIATE_TEST_SUITE_P(Catalogs, LocaleE2E, ::testing::ValuesIn(kLocales),
                         [](const auto& info) { return info.param.catalog; });

class LocaleHelpE2E : public testsupport::E2ETest {};

TEST_F(LocaleHelpE2E, CommandHelpIsInTheLocale) {
  const std::string description = "List all DNS records for a given domain of a service instance.";
  const std::vector<std::string> headings = {"NAME", "USAGE", "OPTIONS"};
  const std::vector<std::string> flagUsages = {"Type of DNS records to display.",
                                               "Maximum number of DNS records per page."};
  const Locale locales[] = {{"ja_JP", "ja_JP.UTF-8"}, {"pt_BR", "pt_BR.UTF-8"}};
  const auto english = quarn::i18n::initWithLocale("en_US");
  for (const Locale& locale : locales) {
    SCOPED_TRACE(locale.catalog);
    const auto t = quarn::i18n::initWithLocale(locale.catalog);
    // The same guard as the parameterized test: every text checked below must differ from English
    // in this catalog.
    for (const auto& id : headings) ASSERT_NE(t(id, {}), english(id, {})) << id;
    for (const auto& id : flagUsages) ASSERT_NE(t(id, {}), english(id, {})) << id;
    ASSERT_NE(t(description, {}), english(description, {}));

    ProcessResult r = Run({"help", "dns-records"}, RunOptions().Env("LANG", locale.lang));

    ASSERT_EQ(r.exit_status, 0) << r;
    auto lines = Lines(r.out);
    ASSERT_GE(lines.size(), 2u) << r;
    // The separator after each heading comes from the catalog as well, so headings are built from
    // t(": ") rather than a literal colon.
    const std::string colon = t(": ", {});
    EXPECT_EQ(lines[0], t("NAME", {}) + colon);
    EXPECT_EQ(lines[1], "   quarnline dns-records - " + t(description, {}));
    for (const auto& id : headings)
      EXPECT_NE(std::find(lines.begin(), lines.end(), t(id, {}) + colon), lines.end()) << id << "\n" << r.out;
    for (const auto& id : flagUsages) {
      EXPECT_NE(r.out.find(t(id, {})), std::string::npos) << t(id, {}) << "\n" << r.out;
      // The English flag usage must appear nowhere, so no untranslated text is left beside the
      // translated one.
      EXPECT_EQ(r.out.find(id), std::string::npos) << id << "\n" << r.out;
    }
  }
}

}  // namespace
