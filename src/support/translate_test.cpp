/*
 * Google Test checks for template field filling, JSON catalog parsing, locale tag splitting and
 * tag fallbacks. A compiled catalog table must answer exactly as a map filled from the same
 * entries in file order. A damaged embedded asset must give an error message that names the
 * requested path.
 */
#include "support/translate.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/catalog_table.hpp"
#include "support/compiled_catalog_testing.hpp"
#include "support/embedded.hpp"

namespace support {
namespace {

TEST(Translate, FillsFieldsAndKeepsEverythingElse) {
  // Covers spaces inside the braces, a field used twice, and an integer value printed through
  // to_string.
  EXPECT_EQ(FillFields("{{.A}} and {{ .B }} and {{.A}}", {{"A", "x"}, {"B", 42}}), "x and 42 and x");
  // A lone "%" and a brace pair that is not a field pass through unchanged.
  EXPECT_EQ(FillFields("100% {{.Missing}} {{not a field}}", {}), "100% <no value> {{not a field}}");
  EXPECT_EQ(FillFields("{{.Flag}}/{{.Ratio}}", {{"Flag", true}, {"Ratio", 0.5}}), "true/0.5");
  EXPECT_EQ(FieldNames("{{.B}} {{.A}} {{.B}}"), (std::vector<std::string>{"A", "B"}));
}

TEST(Translate, CatalogEntriesAndDuplicates) {
  Catalog c;
  ParseCatalog(R"([{"id":"Hi {{.N}}","translation":"Salut {{.N}}"},{"id":"x","translation":"y"},
                   {"id":"x","translation":"y"}])",
               c);
  // The repeated "x" entry is counted once.
  EXPECT_EQ(c.size(), 2u);
  auto t = MakeTranslateFunc(std::make_shared<Catalog>(c));
  EXPECT_EQ(t("Hi {{.N}}", {{"N", "Ann"}}), "Salut Ann");
  EXPECT_EQ(t("Unknown {{.N}}", {{"N", "Ann"}}), "Unknown {{.N}}");
  // A top-level object instead of an array is rejected.
  EXPECT_THROW(ParseCatalog(R"({"id":"x"})", c), std::runtime_error);
  // A numeric id is rejected just like a missing one.
  EXPECT_THROW(ParseCatalog(R"([{"id":1,"translation":"y"}])", c), std::runtime_error);
}

TEST(Translate, LanguageTagsAndCandidates) {
  EXPECT_EQ(LanguageTags(" fr_FR.UTF-8 ; de-AT,"), (std::vector<std::string>{"fr-fr", "utf-8", "de-at"}));
  EXPECT_EQ(TagCandidates("zh-hans-cn"), (std::vector<std::string>{"zh-hans-cn", "zh-hans", "zh"}));
  EXPECT_EQ(TagCandidates("en"), (std::vector<std::string>{"en"}));
}

// A compiled table answers as the file read into a map would: the later of two
// entries with one id wins, and the lookup tells apart ids that differ only in
// case, that are prefixes of one another, or that sort by bytes above ASCII.
TEST(CompiledCatalog, LooksUpWhatTheFileWouldGive) {
  // The list holds "Deleted" twice, so last-wins can be checked, along with an empty id, a case
  // pair and a non-ASCII id.
  std::vector<std::pair<std::string, std::string>> fileOrder = {
      {"Name", "Nom"},
      {"name", "nom"},
      {"Delete", "Supprimer"},
      {"Delete {{.ID}}", "Supprimer {{.ID}}"},
      {"Deleted", "first"},
      {"é", "e-acute"},
      {"z", "z"},
      {"Deleted", "Supprimé"},
      {"", "empty id"},
  };
  CatalogTable table = BuildCatalogTable(fileOrder);
  // `compiled` points into `table`'s storage, so `table` must outlive it.
  CompiledCatalog compiled{"fixture", table.text.c_str(), table.entries.data(), table.entries.size()};
  Catalog file;
  // Filling in file order gives the later "Deleted" the final say, as ParseCatalog would.
  for (const auto& [id, tr] : fileOrder) file[id] = tr;
  ExpectCompiledHolds(compiled, file);
  EXPECT_EQ(compiled.Find("Deleted"), std::optional<std::string_view>("Supprimé"));
  // Checks a case variant, prefixes, extensions, and byte strings that share only a prefix with
  // the non-ASCII id.
  for (std::string_view absent :
       {"NAME", "Nam", "Names", "Delete {{.ID}} now", "a", "zz", "\xc3", "\xc3\xa9\xc3\xa9"})
    EXPECT_EQ(compiled.Find(absent), std::nullopt) << absent;

  auto t = MakeTranslateFunc(compiled);
  EXPECT_EQ(t("Delete {{.ID}}", {{"ID", "r1"}}), "Supprimer r1");
  EXPECT_EQ(t("Unknown {{.ID}}", {{"ID", "r1"}}), "Unknown {{.ID}}");
}

TEST(Embedded, DamagedDataNamesTheFile) {
  static const unsigned char junk[] = {0x1f, 0x8b, 8, 0, 0, 0};
  std::vector<EmbeddedFile> files{{"a/b.json", junk, sizeof junk}};
  try {
    // The backslash name still reaches "a/b.json", since the error comes from gzip decoding rather
    // than from a failed lookup.
    FindAsset(files, "a\\b.json");
    FAIL();
  } catch (const std::runtime_error& e) {
    // rfind at position 0 acts as a starts-with check, so the gzip reader's own wording after
    // "gzip: " is not fixed.
    EXPECT_EQ(
        std::string(e.what()).rfind("Asset a\\b.json can't read by error: Read \"a\\\\b.json\": gzip: ", 0),
        0u)
        << e.what();
  }
}

}  // namespace
}  // namespace support
