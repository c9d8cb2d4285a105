/*
 * Tests the utils helpers: ToString across every kind, Remove's swap-with-last order, kind-aware
 * membership, booleans under a replaced translation catalog, and GetKeys.
 */
#include "plugin/utils/utils.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <map>

#include "plugin/i18n/i18n_testing.hpp"

namespace quarn::utils {
namespace {

// Each case pairs a value with its expected text. Values from Value::parse check the kind the JSON
// reader assigns: "86400" is whole, and 0.49999999999999994 is a float just under one half, so it
// rounds to 0.
TEST(Utils, ToStringOfEachKind) {
  struct Case {
    Value value;
    const char* want;
  } cases[] = {
      {Value::array({"x", "y"}), "x, y"},
      {Value::array(), ""},
      {Value::array({"x", 1}), ""},
      {Value(), ""},
      {true, ""},
      {Value::object({{"a", "b"}}), ""},
      {"text", "text"},
      {1800, "1800"},
      {-7, "-7"},
      {std::numeric_limits<std::uint64_t>::max(), "18446744073709551615"},
      {2.5, "2"},
      {3.5, "4"},
      {-0.6, "-1"},
      {1800.0, "1800"},
      {1e21, "1000000000000000000000"},
      {Value::parse("86400"), "86400"},
      {Value::parse("0.49999999999999994"), "0"},
  };
  // dump() names the failing case in the message, since one loop runs them all.
  for (const auto& c : cases) EXPECT_EQ(ToString(c.value), c.want) << c.value.dump();
}

TEST(Utils, RemoveMovesTheLastElementIntoTheGap) {
  // With duplicates only the first "b" is removed, and the trailing "b" moves into its place.
  EXPECT_EQ(Remove({"a", "b", "c", "b"}, "b"), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Remove({"a", "b", "c", "d"}, "a"), (std::vector<std::string>{"d", "b", "c"}));
  EXPECT_EQ(Remove({"a", "b"}, "b"), (std::vector<std::string>{"a"}));
  EXPECT_EQ(Remove({"a"}, "z"), (std::vector<std::string>{"a"}));
  EXPECT_EQ(Remove({}, "z"), (std::vector<std::string>{}));
}

TEST(Utils, MembershipComparesKindAndValue) {
  Values list = {"on", 1, 2.5, true};
  EXPECT_TRUE(ContainsInInterfaceSlices(list, "on"));
  EXPECT_FALSE(ContainsInInterfaceSlices(list, "On"));
  // Unsigned 1u matches the signed 1 in the list, because both are whole numbers.
  EXPECT_TRUE(ContainsInInterfaceSlices(list, 1u));
  // 1.0 is a float, so it does not match the whole number 1 even though the values are equal.
  EXPECT_FALSE(ContainsInInterfaceSlices(list, 1.0));
  EXPECT_FALSE(ContainsInInterfaceSlices(list, "1"));
  EXPECT_TRUE(ContainsInInterfaceSlices(list, 2.5));
  EXPECT_TRUE(ContainsInInterfaceSlices(list, true));
  EXPECT_FALSE(ContainsInInterfaceSlices(list, false));
  // -1 and the largest uint64 share a bit pattern but must not match.
  EXPECT_FALSE(ContainsInInterfaceSlices({-1}, std::numeric_limits<std::uint64_t>::max()));
  EXPECT_FALSE(ContainsInInterfaceSlices({}, "on"));

  EXPECT_TRUE(ContainsInStringSlices({"on", "off"}, "off"));
  EXPECT_FALSE(ContainsInStringSlices({"on", "off"}, "OFF"));
  EXPECT_TRUE(ContainsInIntSlices(std::vector<std::int64_t>{80, 443}, 443));
  EXPECT_FALSE(ContainsInIntSlices(std::vector<int>{}, 0));
}

TEST(Utils, BooleansInTheCurrentLocale) {
  EXPECT_EQ(BToS(true), "true");
  EXPECT_EQ(BToSwitch(false), "Off");
  // Keys missing from the catalog come back as written, which is why BToS(false) still gives
  // "false".
  i18n::ScopedT german(i18n::CatalogT({{"true", "wahr"}, {"On", "An"}}));
  EXPECT_EQ(BToS(true), "wahr");
  EXPECT_EQ(BToS(false), "false");
  EXPECT_EQ(BToSwitch(true), "An");
}

TEST(Utils, GetKeysListsEveryKeyOnce) {
  std::map<std::string, std::string> m = {{"b", "1"}, {"a", "2"}};
  auto keys = GetKeys(m);
  // Sorting makes the check independent of the map's iteration order.
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace quarn::utils
