/*
 * Tests the round trip of a fetched record: FromFetched reads the service's JSON, a case edits the
 * record, and WithEdits folds the edit back into that same JSON, whose compact text is compared
 * with the wanted one. The first test covers changed, removed, added and nested members. The
 * second covers members named as written, which go out even where the reader only assumed their
 * value. The last checks that FromFetched refuses anything but an object with members of the right
 * kinds.
 */
#include "plugin/models/fetched.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "support/json_writer.hpp"

namespace quarn::models {
namespace {

// A small nested record: Thing holds it both as an optional member and in a list, so edits reach
// into an object and into an array.
struct Part {
  std::string Name;
  std::int64_t Count = 0;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    return Record<Part>("Part", Field("name", &Part::Name), Field("count", &Part::Count));
  }
};

struct Thing {
  bool Flag = false;
  std::string Text;
  double Real = 0;
  std::string Note;
  std::optional<std::int64_t> Level;
  std::optional<Part> Maybe;
  std::vector<Part> Items;

  // Flag, Text and Real lack kOmitEmpty, while the other fields drop out of the JSON when empty:
  // that is how clearing Note removes "note" and setting Level adds "level".
  static constexpr auto JsonFields() {
    using namespace json_fields;
    using T = Thing;
    return Record<T>("Thing", Field("flag", &T::Flag), Field("text", &T::Text), Field("real", &T::Real),
                     Field("note", &T::Note, kOmitEmpty), Field("level", &T::Level, kOmitEmpty),
                     Field("maybe", &T::Maybe, kOmitEmpty), Field("items", &T::Items, kOmitEmpty));
  }
};

TEST(FetchedTest, AnEditChangesOnlyWhatItChangedInTheJsonTheServiceSent) {
  struct Case {
    const char* name;
    const char* sent;
    std::function<void(Thing&)> edit;
    const char* want;
  };
  // An added member's place follows Thing's field order. In the fourth case "note" comes after
  // flag, text and real, so it goes after "text", the nearest of those the service sent. In the
  // fifth none of them was sent, so it goes before "maybe". An unchanged member the reader only
  // assumed, such as "real":0, is equal before and after and is not added. An array is not
  // compared member by member, so the list's unknown "x" is lost.
  const Case cases[] = {
      {"no edit: unknown members, their order and number forms stay",
       R"({"extra":{"a":1},"text":"t","real":1,"flag":false})", [](Thing&) {},
       R"({"extra":{"a":1},"text":"t","real":1,"flag":false})"},
      {"a changed member is set in its place", R"({"text":"t","extra":1,"flag":false})",
       [](Thing& t) { t.Flag = true; }, R"({"text":"t","extra":1,"flag":true})"},
      {"a member the edit leaves out is removed, also when written in other letter case",
       R"({"Note":"n","extra":1})", [](Thing& t) { t.Note.clear(); }, R"({"extra":1})"},
      {"an added member goes after its nearest neighbour in the record",
       R"({"flag":false,"extra":1,"text":"t"})", [](Thing& t) { t.Note = "n"; },
       R"({"flag":false,"extra":1,"text":"t","note":"n"})"},
      {"else before its nearest neighbour after it", R"({"extra":1,"maybe":{"name":"m","count":1}})",
       [](Thing& t) { t.Note = "n"; }, R"({"extra":1,"note":"n","maybe":{"name":"m","count":1}})"},
      {"else last", R"({"extra":1})", [](Thing& t) { t.Level = 3; }, R"({"extra":1,"level":3})"},
      {"a nested record keeps its own unknown members", R"({"maybe":{"name":"m","count":1,"tls":"strict"}})",
       [](Thing& t) { t.Maybe->Name = "n"; }, R"({"maybe":{"name":"n","count":1,"tls":"strict"}})"},
      {"a list that changed is replaced whole", R"({"items":[{"name":"a","x":1}]})",
       [](Thing& t) { t.Items[0].Count = 2; }, R"({"items":[{"name":"a","count":2}]})"},
  };
  // Each case hands WithEdits the same parsed JSON the record was read from, so the edit is
  // measured against exactly what was read.
  for (const auto& c : cases) {
    auto sent = utils::Value::parse(c.sent);
    auto edited = FromFetched<Thing>(sent);
    c.edit(edited);
    // Compact prints no spaces, so the wanted texts also fix the order of members.
    EXPECT_EQ(support::json::Compact(WithEdits(sent, edited)), c.want) << c.name;
  }
}

// What an option set goes out even where the reader assumed that value for
// a member the service left out: the service's own default may differ.
TEST(FetchedTest, AMemberTheEditWroteIsSentWhateverTheServiceHeld) {
  struct Case {
    const char* name;
    const char* sent;
    std::function<void(Thing&)> edit;
    std::vector<std::string> written;
    const char* want;
  };
  // "flag" goes before "text" because it is first in Thing's fields. A null differs from false, so
  // it is replaced. "Flag" in other letter case already equals false, so its key keeps its
  // spelling. A written object is edited member by member, gaining "count":0 after "name" while
  // "tls" stays.
  const Case cases[] = {
      {"left out, set to what the reader assumed",
       R"({"text":"t"})",
       [](Thing& t) { t.Flag = false; },
       {"flag"},
       R"({"flag":false,"text":"t"})"},
      {"sent as null",
       R"({"flag":null,"text":"t"})",
       [](Thing& t) { t.Flag = false; },
       {"flag"},
       R"({"flag":false,"text":"t"})"},
      {"already holding it, in other letter case",
       R"({"Flag":false,"text":"t"})",
       [](Thing& t) { t.Flag = false; },
       {"flag"},
       R"({"Flag":false,"text":"t"})"},
      {"an object, member by member with its unknown members kept",
       R"({"maybe":{"name":"m","tls":"strict"}})",
       [](Thing& t) { t.Maybe->Name = "m"; },
       {"maybe"},
       R"({"maybe":{"name":"m","count":0,"tls":"strict"}})"},
      {"members not written stay left out",
       R"({"text":"t"})",
       [](Thing& t) { t.Real = 0; },
       {"flag"},
       R"({"flag":false,"text":"t"})"},
  };
  for (const auto& c : cases) {
    auto sent = utils::Value::parse(c.sent);
    auto edited = FromFetched<Thing>(sent);
    c.edit(edited);
    EXPECT_EQ(support::json::Compact(WithEdits(sent, edited, c.written)), c.want) << c.name;
  }
}

TEST(FetchedTest, AFetchedRecordMustBeAnObjectOfTheRightKinds) {
  // The first three are not objects; the last is an object whose "count" holds a string where Part
  // wants an integer.
  for (const char* sent : {"null", "[]", R"("x")", R"({"count":"x"})"})
    EXPECT_THROW(FromFetched<Part>(utils::Value::parse(sent)), DecodeError) << sent;
}

}  // namespace
}  // namespace quarn::models
