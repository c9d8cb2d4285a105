/*
 * Checks the worker views and JSON through the test helpers. A multi-line script spills onto
 * continuation rows, a missing size shows 0, kOmitEmpty fields drop from JSON, and empty lists
 * print nothing.
 */
#include "plugin/models/workers.hpp"

#include <gtest/gtest.h>

#include <string>

#include "plugin/models/models_testing.hpp"

namespace quarn::models {
namespace {

TEST(WorkersModelTest, ScriptDetailShowsEveryRowAndZeroForAMissingSize) {
  // The script carries no size or modified_on, so the Size row reads 0 and Modified On is blank.
  auto script = Decode<WorkersScriptDetail>(R"({"id":"s1","script":"a();\nb();","etag":"e1"})");
  EXPECT_EQ(Shown(script),
            "                 \n"
            "ID            s1   \n"
            "Script        a();   \n"
            "              b();   \n"
            "Etag          e1   \n"
            "Size          0   \n"
            "Modified On      \n");
  // Without size and modification date, those members are left out.
  EXPECT_EQ(PrintedJSON(script),
            "{\n    \"id\": \"s1\",\n    \"script\": \"a();\\nb();\",\n    \"etag\": \"e1\"\n}");
}

TEST(WorkersModelTest, ScriptListEntriesAreSeparatedAndAlwaysCarryEveryMember) {
  // Even a single entry is followed by the blank separator row.
  auto list = Decode<WorkersScriptInfos>(R"([{"id":"s1","created_on":"c","modified_on":"m","etag":"e"}])");
  EXPECT_EQ(Shown(list),
            "                 \n"
            "ID            s1   \n"
            "Created On    c   \n"
            "Modified On   m   \n"
            "Etag          e   \n"
            "                 \n");
  // WorkersScriptInfo marks no field kOmitEmpty, so the members missing from the input are written
  // back as "".
  EXPECT_EQ(ToJSON(Decode<WorkersScriptInfos>(R"([{"id":"s2"}])")),
            nlohmann::ordered_json::parse(R"([{"id":"s2","created_on":"","modified_on":"","etag":""}])"));
}

TEST(WorkersModelTest, ARouteWithoutPatternShowsOnlyItsIdAloneButEveryRowInTheList) {
  // The route has a script but no pattern, so its detail view shows only the ID row.
  auto route = Decode<WorkersRouteInfo>(R"({"id":"r1","script":"s1"})");
  EXPECT_EQ(Shown(route),
            "        \n"
            "ID   r1   \n");
  auto routes =
      Decode<WorkersRouteInfos>(R"([{"id":"r1","script":"s1"},{"id":"r2","pattern":"p/*","script":"s2"}])");
  EXPECT_EQ(Shown(routes),
            "             \n"
            "ID        r1   \n"
            "Pattern      \n"
            "Script    s1   \n"
            "             \n"
            "ID        r2   \n"
            "Pattern   p/*   \n"
            "Script    s2   \n"
            "             \n");
}

// Both list types print the empty string when they hold no items.
TEST(WorkersModelTest, EmptyListsPrintNothing) {
  EXPECT_EQ(Shown(WorkersScriptInfos(std::vector<WorkersScriptInfo>{})), "");
  EXPECT_EQ(Shown(WorkersRouteInfos()), "");
}

}  // namespace
}  // namespace quarn::models
