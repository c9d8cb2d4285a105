/*
 * Checks that BuildTables translates the scope texts through the function it is given, while
 * Translated keeps using the current one.
 */
#include "plugin/models/tables.hpp"

#include <gtest/gtest.h>

#include "plugin/i18n/i18n_testing.hpp"

namespace quarn::models {
namespace {

TEST(ModelTablesTest, ScopeTextsAreTranslatedWhenBuilt) {
  auto t = i18n::CatalogT({{"instance", "Instanz"}, {"domain", "Domäne"}});
  auto tables = BuildTables(t);
  EXPECT_EQ(tables.accessRuleScopeMap,
            (std::map<std::string, std::string>{
                {"account", "Instanz"}, {"organization", "Instanz"}, {"zone", "Domäne"}}));
  // The catalog function above is never installed, so Translated still yields the English text.
  EXPECT_EQ(Translated().accessRuleScopeMap.at("zone"), "domain");  // the current, English, function
}

}  // namespace
}  // namespace quarn::models
