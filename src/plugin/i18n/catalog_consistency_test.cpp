// Keeps the catalogs in step with the code: every id the plug-in passes to its
// translate function (or marks with N) is read from the sources and looked up.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "plugin/i18n/i18n.hpp"
#include "plugin/i18n/resources/resources.hpp"
#include "support/translate.hpp"

namespace quarn::i18n {
namespace {

namespace fs = std::filesystem;

// One token of the scanned source: an identifier's spelling, a string literal's decoded value, or
// a single punctuation character, with the line the token starts on.
struct Token {
  enum Kind { kIdent, kString, kPunct } kind;
  std::string text;  // a string literal's decoded value
  int line;
};

// Writes one byte below 0x80, two below 0x800, three below 0x10000 and four otherwise; e.g. U+201C
// becomes E2 80 9C, as the scanner test expects.
void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// A small C++ lexer: enough to tell code from comments, string and character
// literals, and to decode string literals as the compiler does.
class Lexer {
 public:
  // Keeps only a view, so the source text must outlive the lexer.
  explicit Lexer(std::string_view src) : s_(src) {}

  // Walks the text once, counting newlines for line numbers; comments, numbers and character
  // literals produce no token, and string literals are decoded.
  std::vector<Token> Tokens() {
    std::vector<Token> out;
    while (i_ < s_.size()) {
      char c = s_[i_];
      if (c == '\n') {
        ++line_;
        ++i_;
      } else if (std::isspace(static_cast<unsigned char>(c))) {
        ++i_;
      } else if (Starts("//")) {
        while (i_ < s_.size() && s_[i_] != '\n') ++i_;
      } else if (Starts("/*")) {
        // An unterminated block comment runs to the end of the text; Skip still counts the
        // newlines inside it.
        auto end = s_.find("*/", i_ + 2);
        end = end == std::string_view::npos ? s_.size() : end + 2;
        Skip(end);
      } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
        std::size_t b = i_;
        while (i_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '_')) ++i_;
        std::string word(s_.substr(b, i_ - b));
        // A word like these directly before a quote is a literal prefix, not an identifier; a word
        // ending in R, u8R included, selects the raw form.
        bool prefix = word == "R" || word == "u8" || word == "u" || word == "U" || word == "L" ||
                      word == "u8R" || word == "uR" || word == "UR" || word == "LR";
        if (prefix && i_ < s_.size() && s_[i_] == '"') {
          int line = line_;
          // The line is taken before reading, since the literal may span lines through
          // continuations or raw newlines.
          std::string value = word.back() == 'R' ? RawString() : String();
          out.push_back({Token::kString, value, line});
        } else if (prefix && i_ < s_.size() && s_[i_] == '\'') {
          CharLiteral();
        } else {
          out.push_back({Token::kIdent, word, line_});
        }
      } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                 (c == '.' && i_ + 1 < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_ + 1])))) {
        // A pp-number, digit separators included.
        while (i_ < s_.size()) {
          char d = s_[i_];
          // A sign after an exponent letter stays in the number, as in 1e+5; the first character
          // read is a digit or a dot, so s_[i_ - 1] is always within the number.
          if ((d == '+' || d == '-') && std::strchr("eEpP", s_[i_ - 1]) != nullptr) {
            ++i_;
          } else if (std::isalnum(static_cast<unsigned char>(d)) || d == '.' || d == '_' || d == '\'') {
            // The digit separator ' is consumed here, so in 1'000 it is not taken for the start of
            // a character literal.
            ++i_;
          } else {
            break;
          }
        }
      } else if (c == '"') {
        int line = line_;
        std::string value = String();
        out.push_back({Token::kString, value, line});
      } else if (c == '\'') {
        CharLiteral();
      } else {
        // Each other character is its own token, so "::" becomes two ':' tokens, which ScanIds
        // relies on.
        out.push_back({Token::kPunct, std::string(1, c), line_});
        ++i_;
      }
    }
    return out;
  }

 private:
  bool Starts(std::string_view p) const { return s_.substr(i_, p.size()) == p; }

  void Skip(std::size_t end) {
    for (; i_ < end; ++i_)
      if (s_[i_] == '\n') ++line_;
  }

  // Reads at most maxDigits hex digits and stops early at the first non-hex character; e.g. \x42
  // gives 0x42.
  std::uint32_t Hex(std::size_t maxDigits) {
    std::uint32_t v = 0;
    for (std::size_t n = 0;
         n < maxDigits && i_ < s_.size() && std::isxdigit(static_cast<unsigned char>(s_[i_])); ++n, ++i_)
      v = v * 16 + static_cast<std::uint32_t>(std::stoi(std::string(1, s_[i_]), nullptr, 16));
    return v;
  }

  void Escape(std::string& out) {
    char e = s_[i_++];
    switch (e) {
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      case 'a':
        out += '\a';
        break;
      case 'b':
        out += '\b';
        break;
      case 'f':
        out += '\f';
        break;
      case 'v':
        out += '\v';
        break;
      case 'x':
        // Up to eight digits are read and the cast keeps the low byte.
        out += static_cast<char>(Hex(8));
        break;
      case 'u':
        AppendUtf8(out, Hex(4));
        break;
      case 'U':
        AppendUtf8(out, Hex(8));
        break;
      // A backslash before a newline joins the lines; line_ still advances, so later line numbers
      // stay right.
      case '\n':
        ++line_;
        break;  // a line continuation
      default:
        // An octal escape takes up to three digits: \101 gives 65, the letter A.
        if (e >= '0' && e <= '7') {
          int v = e - '0';
          for (int n = 0; n < 2 && i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '7'; ++n)
            v = v * 8 + (s_[i_++] - '0');
          out += static_cast<char>(v);
        } else {
          out += e;  // \" \' \\ \?
        }
    }
  }

  // Expects i_ at the opening quote; an unterminated literal runs to the end of the text.
  std::string String() {
    std::string out;
    ++i_;  // opening quote
    while (i_ < s_.size() && s_[i_] != '"') {
      if (s_[i_] == '\\') {
        ++i_;
        Escape(out);
      } else {
        if (s_[i_] == '\n') ++line_;
        out += s_[i_++];
      }
    }
    ++i_;  // closing quote
    return out;
  }

  // Expects i_ at the quote after the prefix. The delimiter is the text between that quote and '('
  // and the literal ends at ")delimiter\"": for R"raw(a ) b)raw" the close is )raw", so a lone ')'
  // inside does not end it. The value is kept verbatim, with no escapes decoded.
  std::string RawString() {
    auto open = s_.find('(', i_);
    std::string close = ")" + std::string(s_.substr(i_ + 1, open - i_ - 1)) + "\"";
    auto end = s_.find(close, open);
    if (end == std::string_view::npos) end = s_.size();
    std::string value(s_.substr(open + 1, end - open - 1));
    Skip(std::min(end + close.size(), s_.size()));
    return value;
  }

  // Escapes are decoded into a discarded buffer only so that an escaped quote such as '\'' does
  // not end the literal early.
  void CharLiteral() {
    ++i_;
    std::string ignored;
    while (i_ < s_.size() && s_[i_] != '\'') {
      if (s_[i_] == '\\') {
        ++i_;
        Escape(ignored);
      } else {
        ++i_;
      }
    }
    ++i_;
  }

  std::string_view s_;
  std::size_t i_ = 0;
  int line_ = 1;
};

struct Use {
  std::string id;
  std::string where;  // file:line
};

// The literal ids passed to T or marked with N: the identifier, "(", one or
// more adjacent string literals, then "," or ")". The runtime's own
// translate function (sdk::...::T) has catalogs of its own and is skipped.
std::vector<Use> ScanIds(std::string_view source, const std::string& file) {
  // An id counts only when the identifier T or N is followed by '(', one or more string tokens,
  // then ',' or ')'.
  auto tokens = Lexer(source).Tokens();
  std::vector<Use> uses;
  auto punct = [&](std::size_t k, char c) {
    return k < tokens.size() && tokens[k].kind == Token::kPunct && tokens[k].text[0] == c;
  };
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    const auto& tok = tokens[k];
    if (tok.kind != Token::kIdent || (tok.text != "T" && tok.text != "N") || !punct(k + 1, '(')) continue;
    // A preceding '.' or '>' marks a member call such as other.T or p->T, which is skipped.
    if (k > 0 && (punct(k - 1, '.') || punct(k - 1, '>'))) continue;
    bool runtime = false;
    // Walks back over every "name::" step, so sdk anywhere in the qualified name marks the
    // runtime's T, e.g. sdk::i18n::T.
    for (std::size_t q = k;
         q >= 3 && punct(q - 1, ':') && punct(q - 2, ':') && tokens[q - 3].kind == Token::kIdent; q -= 3)
      runtime = runtime || tokens[q - 3].text == "sdk";
    if (runtime) continue;
    std::size_t j = k + 2;
    std::string id;
    while (j < tokens.size() && tokens[j].kind == Token::kString) id += tokens[j++].text;
    // T(id) has no literal, and T("computed " + suffix) has a literal followed by '+'; neither is
    // a literal id. A declaration like T(std::string_view id) starts with an identifier and is
    // skipped too.
    if (j == k + 2 || !(punct(j, ',') || punct(j, ')'))) continue;
    uses.push_back({id, file + ":" + std::to_string(tok.line)});
  }
  return uses;
}

std::string ReadFile(const fs::path& path) {
  // Binary mode keeps the bytes exactly as on disk, with no newline translation.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> Ids(const std::vector<Use>& uses) {
  std::vector<std::string> ids;
  for (const auto& u : uses) ids.push_back(u.id);
  return ids;
}

// The source covers comments, split literals, escapes, raw strings, T inside a string, character
// literals, digit separators, the runtime's T, member calls, a declaration and a call spread over
// lines.
TEST(CatalogScanner, FindsLiteralIdsTheWayTheCompilerReadsThem) {
  const char* source = R"src(
    // T("in a line comment") is not a use; nor /* T("in a block") */ this.
    auto a = T("Hello, {{.Name}}!", {{"Name", n}});
    auto b = i18n::T("first part "   // a comment between the pieces
                     "second part");
    auto c = quarn::i18n::T("quote \" backslash \\ tab\t newline\n unicode \u201cx\u201d octal \101 hex \x42");
    auto d = N(R"raw(raw "text" with ) inside)raw");
    auto e = std::string("T(\"inside a string\")") + '"' + T("after a quote char");
    int f = 1'000 + T('x');
    auto g = sdk::i18n::T("the runtime's own");
    auto h = T(id) + T("computed " + suffix) + other.T("member");
    std::string T(std::string_view id, const Values& v);
    auto i = T(
        "across"
        " lines");
  )src";
  EXPECT_EQ(Ids(ScanIds(source, "x.cpp")),
            (std::vector<std::string>{
                "Hello, {{.Name}}!", "first part second part",
                "quote \" backslash \\ tab\t newline\n unicode \xE2\x80\x9Cx\xE2\x80\x9D octal A hex B",
                "raw \"text\" with ) inside", "after a quote char", "across lines"}));
  auto uses = ScanIds(source, "x.cpp");
  EXPECT_EQ(uses.front().where, "x.cpp:3");
  EXPECT_EQ(uses.back().where, "x.cpp:13");
}

struct Catalogs {
  std::map<std::string, support::Catalog> byLocale;
};

Catalogs LoadAll() {
  Catalogs all;
  // Loads each supported locale's catalog from the embedded assets into its own map entry.
  for (auto locale : SUPPORTED_LOCALES) loadFromAsset(locale, all.byLocale[std::string(locale)]);
  return all;
}

std::vector<Use> ScanPluginSources() {
  std::vector<Use> uses;
  // Only the plug-in tree under the source root is scanned.
  fs::path root = fs::path(QUARN_SOURCE_DIR) / "src" / "plugin";
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    auto p = entry.path();
    auto name = p.filename().string();
    bool source = p.extension() == ".cpp" || p.extension() == ".hpp";
    // Test files and testing helpers are left out, so ids used only by tests need no catalog
    // entry.
    if (entry.is_regular_file() && source && !name.ends_with("_test.cpp") && !name.ends_with("_testing.hpp"))
      files.push_back(p);
  }
  // Directory iteration order is unspecified; sorting keeps the failure reports in a stable order.
  std::sort(files.begin(), files.end());
  for (const auto& p : files) {
    auto found = ScanIds(ReadFile(p), fs::relative(p, QUARN_SOURCE_DIR).string());
    uses.insert(uses.end(), found.begin(), found.end());
  }
  return uses;
}

TEST(CatalogConsistency, EveryUsedIdIsInTheCatalogsItNeeds) {
  auto uses = ScanPluginSources();
  auto all = LoadAll();
  // The scan must see the tree: a few ids known to be passed to T.
  std::set<std::string> seen;
  for (const auto& u : uses) seen.insert(u.id);
  // If the scan found none of these ids it is reading the wrong tree or nothing at all, and every
  // later check would pass vacuously.
  for (const char* known :
       {"Incorrect Usage.", "Content_type", "Valid values for {{.Key}} are {{.Choices}}."})
    EXPECT_TRUE(seen.count(known)) << known;

  for (const auto& u : uses) {
    EXPECT_TRUE(all.byLocale["en_US"].count(u.id))
        << u.where << ": id missing from en_US (add it to a fragment in src/plugin/i18n/resources/en_US/): "
        << nlohmann::json(u.id).dump();
    // An id with no template fields only has to be in en_US; one with fields has to be in every
    // locale.
    if (support::FieldNames(u.id).empty()) continue;
    for (const auto& [locale, catalog] : all.byLocale)
      EXPECT_TRUE(catalog.count(u.id))
          << u.where << ": id with template fields missing from " << locale
          << " (its English text serves until translated): " << nlohmann::json(u.id).dump();
  }
}

TEST(CatalogConsistency, TranslationsKeepTheFieldsOfTheirIds) {
  // en_US translates each id to itself but for these wordings of its own.
  const std::set<std::string> englishWordings = {
      "A case-insensitive sub-string to look for in the response body.",
      "Deleting certificate '{{.CertID}}' for DNS domain '{{.DomainID}}' ...",
      "This field is valid only when mode is \"simulate\" or \"ban\". Min value: 10, mx value: 86400.",
  };
  for (const auto& [locale, catalog] : LoadAll().byLocale) {
    for (const auto& [id, translation] : catalog) {
      // A translation must carry the same template field names as its id, in every locale.
      EXPECT_EQ(support::FieldNames(translation), support::FieldNames(id)) << locale << ": " << id;
      if (locale == "en_US" && !englishWordings.count(id)) {
        EXPECT_EQ(translation, id);
      }
    }
  }
}

TEST(CatalogConsistency, FragmentsAgreeAndEachLocaleHasACatalog) {
  fs::path root = fs::path(QUARN_SOURCE_DIR) / "src" / "plugin" / "i18n" / "resources";
  std::set<std::string> dirs;
  for (const auto& entry : fs::directory_iterator(root))
    if (entry.is_directory()) dirs.insert(entry.path().filename().string());
  // The resource directories must match SUPPORTED_LOCALES exactly, and there must be one embedded
  // asset per locale.
  EXPECT_EQ(dirs, std::set<std::string>(SUPPORTED_LOCALES.begin(), SUPPORTED_LOCALES.end()));
  auto names = resources::AssetNames();
  EXPECT_EQ(names.size(), SUPPORTED_LOCALES.size());

  for (const auto& locale : dirs) {
    // One id in two fragments of a locale must read the same in both.
    std::map<std::string, std::pair<std::string, std::string>> first;  // id -> (translation, file)
    for (const auto& entry : fs::directory_iterator(root / locale)) {
      if (entry.path().extension() != ".json") continue;
      std::string file = entry.path().filename().string();
      // Parsing without exceptions yields a discarded value for malformed JSON, which then fails
      // the is_array check.
      auto doc = nlohmann::json::parse(ReadFile(entry.path()), nullptr, false);
      ASSERT_TRUE(doc.is_array()) << locale << "/" << file;
      for (const auto& e : doc) {
        auto id = e.at("id").get<std::string>();
        auto tr = e.at("translation").get<std::string>();
        // The first translation seen for an id is kept with its file, so a conflicting later one
        // can name both files.
        auto [it, added] = first.emplace(id, std::make_pair(tr, file));
        if (!added) {
          EXPECT_EQ(tr, it->second.first) << locale << ": " << file << " and " << it->second.second
                                          << " translate " << id << " differently";
        }
      }
    }
  }
}

// Each non-English locale against en_US, fragment by fragment, from the source
// files: the same ids, the same template fields, no empty text, and no text
// left in English unless the locale's unchanged.txt says it stays so.
class LocaleCatalog : public ::testing::TestWithParam<std::string> {
 protected:
  using Fragment = std::map<std::string, std::string>;  // id -> translation

  static fs::path Root() { return fs::path(QUARN_SOURCE_DIR) / "src" / "plugin" / "i18n" / "resources"; }

  static std::set<std::string> FragmentNames(const std::string& locale) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(Root() / locale))
      if (entry.path().extension() == ".json") names.insert(entry.path().filename().string());
    return names;
  }

  // Reads a fragment; what is malformed in it is added to `problems`.
  static Fragment ReadFragment(const fs::path& path, const std::string& where,
                               std::vector<std::string>& problems) {
    Fragment fragment;
    auto doc = nlohmann::json::parse(ReadFile(path), nullptr, false);
    if (!doc.is_array()) {
      problems.push_back(where + ": not a JSON array");
      return fragment;
    }
    for (const auto& e : doc) {
      // Each entry must be an object with exactly the two string members "id" and "translation".
      if (!e.is_object() || e.size() != 2 || !e.contains("id") || !e.contains("translation") ||
          !e["id"].is_string() || !e["translation"].is_string()) {
        problems.push_back(where + ": an entry that is not {\"id\", \"translation\"}: " + e.dump());
        continue;
      }
      auto id = e["id"].get<std::string>();
      if (!fragment.emplace(id, e["translation"].get<std::string>()).second)
        problems.push_back(where + ": duplicate id " + nlohmann::json(id).dump());
    }
    return fragment;
  }

  // Every template field of a text, repeats included, sorted.
  static std::vector<std::string> Fields(const std::string& text) {
    // Matches "{{", any characters other than '}', then "}}".
    static const std::regex field(R"(\{\{[^}]*\}\})");
    std::vector<std::string> out;
    for (std::sregex_iterator it(text.begin(), text.end(), field), end; it != end; ++it)
      out.push_back(it->str());
    // Sorting ignores the order of fields, but a missing or extra repeat of a field still makes
    // the lists differ.
    std::sort(out.begin(), out.end());
    return out;
  }

  // The texts the locale keeps in English on purpose: one JSON string a line.
  static std::set<std::string> Unchanged(const std::string& locale, std::vector<std::string>& problems) {
    std::set<std::string> texts;
    std::ifstream in(Root() / locale / "unchanged.txt");
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      // Blank lines are skipped, but n still counts them, so the reported line numbers match the
      // file.
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      auto text = nlohmann::json::parse(line, nullptr, false);
      if (text.is_string())
        texts.insert(text.get<std::string>());
      else
        problems.push_back(locale + "/unchanged.txt:" + std::to_string(n) + ": not a JSON string: " + line);
    }
    return texts;
  }

  // The ids special_entries.json maps to themselves in every locale.
  static std::set<std::string> SelfMapped() {
    std::vector<std::string> ignored;
    std::set<std::string> ids;
    // Ids that special_entries.json maps to themselves need no translation in any locale.
    for (const auto& [id, translation] : ReadFragment(Root() / "en_US" / "special_entries.json", "", ignored))
      if (id == translation) ids.insert(id);
    return ids;
  }
};

TEST_P(LocaleCatalog, MatchesEnglishFragmentByFragment) {
  const std::string& locale = GetParam();
  std::vector<std::string> problems;
  const auto unchanged = Unchanged(locale, problems);
  const auto selfMapped = SelfMapped();
  auto hasLetter = [](const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](unsigned char c) { return std::isalpha(c); });
  };
  auto quoted = [](const std::string& s) { return nlohmann::json(s).dump(); };

  const auto englishNames = FragmentNames("en_US");
  const auto names = FragmentNames(locale);
  for (const auto& name : names)
    if (!englishNames.count(name)) problems.push_back(locale + "/" + name + ": no such fragment in en_US");
  for (const auto& name : englishNames) {
    const std::string where = locale + "/" + name;
    if (!names.count(name)) {
      problems.push_back(where + ": missing");
      continue;
    }
    std::vector<std::string> ignored;
    // Problems in the English fragment itself go to a discarded list; only the locale's own
    // problems are reported.
    const auto english = ReadFragment(Root() / "en_US" / name, "", ignored);
    const auto translated = ReadFragment(Root() / locale / name, where, problems);
    for (const auto& [id, text] : english)
      if (!translated.count(id)) problems.push_back(where + ": missing id " + quoted(id));
    for (const auto& [id, text] : translated) {
      auto en = english.find(id);
      if (en == english.end()) {
        problems.push_back(where + ": id not in en_US " + quoted(id));
        continue;
      }
      if (text.find_first_not_of(" \t\r\n") == std::string::npos)
        problems.push_back(where + ": empty translation for " + quoted(id));
      if (Fields(text) != Fields(id))
        problems.push_back(where + ": template fields differ from the id's for " + quoted(id) + ": " +
                           quoted(text));
      // A text counts as untranslated only when it equals the English, the id contains a letter,
      // and neither unchanged.txt nor special_entries.json allows it.
      if (text == en->second && hasLetter(id) && !unchanged.count(id) && !selfMapped.count(id))
        problems.push_back(where + ": untranslated " + quoted(id));
    }
  }
  std::string report;
  for (const auto& p : problems) report += p + "\n";
  // Every problem is gathered first and reported in a single failure, so one run shows them all.
  EXPECT_TRUE(problems.empty()) << problems.size() << " problem(s):\n" << report;
}

std::vector<std::string> NonEnglishLocales() {
  std::vector<std::string> locales;
  for (auto locale : SUPPORTED_LOCALES)
    if (locale != "en_US") locales.emplace_back(locale);
  return locales;
}

// One test instance per non-English locale, each named after its locale.
INSTANTIATE_TEST_SUITE_P(Translations, LocaleCatalog, ::testing::ValuesIn(NonEnglishLocales()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace quarn::i18n
