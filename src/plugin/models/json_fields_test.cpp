/*
 * Tests how records declared through a static constexpr JsonFields are read from JSON, written to
 * it, and how mismatches are reported. Sample holds one field of each kind the models use, and
 * Inner is nested in it as a list element and as an optional record. The tests cover one-pass
 * Decode, tree-based FromJSON, Read with a Reader, FromJSONLenient, DecodeAnswer and ToJSON.
 * Decode and FromJSON must give the same record or the same error text. Error messages are
 * compared word for word, so their wording and how they quote numbers are part of what is tested.
 */
#include "plugin/models/json_fields.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "support/json_reader.hpp"
#include "support/json_writer.hpp"

namespace quarn::models {
namespace {

// Its record name "Inner" is the type that errors name, as in "of type Inner", and
// "Sample.items.name" shows its keys joined onto the outer field's path.
struct Inner {
  std::string Name;
  std::int64_t Count = 0;

  // Declared constexpr so that it can be evaluated at compile time. The first argument of Record
  // is the name used in error messages, and each Field pairs a JSON key with a member pointer.
  static constexpr auto JsonFields() {
    using namespace json_fields;
    return Record<Inner>("Inner", Field("name", &Inner::Name), Field("count", &Inner::Count));
  }
};

// One field of every kind the models use.
struct Sample {
  bool Flag = false;
  std::string Text;
  std::int64_t Whole = 0;
  std::int32_t Small = 0;
  double Real = 0;
  // Kept as raw JSON. A missing member leaves it null.
  utils::Value Any;
  std::optional<Time> When;
  // When no "crn" is present it stays equal to a default CRN and is written as "".
  sdk::crn::CRN Crn;
  // Optional, so an absent member (nullopt, written as null) is told apart from an empty list
  // (written as []).
  std::optional<std::vector<std::string>> Names;
  std::vector<Inner> Items;
  std::map<std::string, std::int64_t> Counts;
  std::optional<Inner> Maybe;
  // With kOmitEmpty, ToJSON leaves "note" out while it is empty.
  std::string Note;
  // kOmitEmpty on an optional leaves "level" out only while it is absent. A present 0 is still
  // written.
  std::optional<std::int64_t> Level;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using S = Sample;
    // The order of the Fields is the order ToJSON writes the members, which the indented output in
    // WritesMembersInOrderWithOmittedAndNullMembers depends on.
    return Record<S>("Sample", Field("flag", &S::Flag), Field("text", &S::Text), Field("whole", &S::Whole),
                     Field("small", &S::Small), Field("real", &S::Real), Field("any", &S::Any),
                     Field("when", &S::When), Field("crn", &S::Crn), Field("names", &S::Names),
                     Field("items", &S::Items), Field("counts", &S::Counts), Field("maybe", &S::Maybe),
                     Field("note", &S::Note, kOmitEmpty), Field("level", &S::Level, kOmitEmpty));
  }
};

// Each case names itself for SCOPED_TRACE so that a failing check shows which JSON text produced
// it.
TEST(JsonFieldsTest, ReadsEachMemberByTheRules) {
  struct Case {
    const char* name;
    const char* json;
    std::function<void(const Sample&)> check;
  };
  const Case cases[] = {
      {"exact keys", R"({"flag":true,"text":"t","whole":-7,"small":12,"real":2.5,"any":{"k":[1]}})",
       [](const Sample& s) {
         EXPECT_TRUE(s.Flag);
         EXPECT_EQ(s.Text, "t");
         EXPECT_EQ(s.Whole, -7);
         EXPECT_EQ(s.Small, 12);
         EXPECT_EQ(s.Real, 2.5);
         // "any" keeps the whole nested value, so it is compared with the same text parsed.
         EXPECT_EQ(s.Any, utils::Value::parse(R"({"k":[1]})"));
       }},
      {"keys in another letter case", R"({"FLAG":true,"Text":"t","wHoLe":3})",
       [](const Sample& s) {
         // No key matches exactly here, so each member is matched ignoring letter case.
         EXPECT_TRUE(s.Flag);
         EXPECT_EQ(s.Text, "t");
         EXPECT_EQ(s.Whole, 3);
       }},
      {"a whole number into a floating-point field", R"({"real":3})",
       [](const Sample& s) { EXPECT_EQ(s.Real, 3.0); }},
      {"unknown members are ignored", R"({"other":{"deep":[1,2]},"text":"t"})",
       [](const Sample& s) { EXPECT_EQ(s.Text, "t"); }},
      {"missing members keep their zero values", R"({})",
       [](const Sample& s) {
         EXPECT_FALSE(s.Names.has_value());
         EXPECT_FALSE(s.Maybe.has_value());
         EXPECT_FALSE(s.When.has_value());
         // A missing "any" stays a JSON null, not an empty object.
         EXPECT_TRUE(s.Any.is_null());
         EXPECT_EQ(s.Crn, sdk::crn::CRN{});
       }},
      {"an empty list is present, not absent", R"({"names":[],"items":[]})",
       [](const Sample& s) {
         ASSERT_TRUE(s.Names.has_value());
         EXPECT_TRUE(s.Names->empty());
       }},
      {"nested records, lists and maps",
       R"({"items":[{"name":"a","count":1},null],"counts":{"x":1},"maybe":{"name":"m"}})",
       [](const Sample& s) {
         ASSERT_EQ(s.Items.size(), 2u);
         EXPECT_EQ(s.Items[0].Name, "a");
         EXPECT_EQ(s.Items[1].Name, "");  // a null element is a zero record
         EXPECT_EQ(s.Counts.at("x"), 1);
         ASSERT_TRUE(s.Maybe.has_value());
         EXPECT_EQ(s.Maybe->Name, "m");
       }},
      {"times and CRNs from their texts",
       R"({"when":"2018-11-02T09:41:26.353148Z","crn":"crn:v1:skyvar:public:quarnline:global:a/acct::inst:res"})",
       [](const Sample& s) {
         ASSERT_TRUE(s.When.has_value());
         // The microseconds are kept, and the UTC zone prints as "+0000 UTC".
         EXPECT_EQ(s.When->String(), "2018-11-02 09:41:26.353148 +0000 UTC");
         // The CRN text is split into its parts, and the scope "a/acct" is expected to yield
         // "acct".
         EXPECT_EQ(s.Crn.ServiceName, "quarnline");
         EXPECT_EQ(s.Crn.Scope, "acct");
       }},
      {"an optional whole number present as 0", R"({"level":0})",
       [](const Sample& s) { EXPECT_EQ(s.Level, std::optional<std::int64_t>(0)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Decode builds a fresh Sample from the text and throws DecodeError on any mismatch. Each
    // check then inspects the result.
    c.check(Decode<Sample>(c.json));
  }
}

// Read is called on an existing Sample so that values set beforehand can be seen to survive a
// null. Decode would start from zero values.
TEST(JsonFieldsTest, NullLeavesAFieldAsItWas) {
  Sample s;
  s.Text = "keep";
  s.Names = std::vector<std::string>{"n"};
  s.Whole = 5;
  json_fields::Reader rd;
  // A default Reader holds no number texts. None are needed here, since every member given is
  // null.
  json_fields::Read(utils::Value::parse(R"({"text":null,"names":null,"whole":null})"), s, rd);
  EXPECT_EQ(s.Text, "keep");
  EXPECT_EQ(s.Names, std::vector<std::string>{"n"});
  EXPECT_EQ(s.Whole, 5);
}

// Two fields whose keys differ only in case: the exact one takes the member.
struct TwoCases {
  std::string Lower;
  std::string Upper;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    return Record<TwoCases>("TwoCases", Field("value", &TwoCases::Lower), Field("Value", &TwoCases::Upper));
  }
};

// "Value" matches Upper exactly, so Lower stays empty. "VALUE" matches both keys only when case is
// ignored, so it goes to the field declared first, Lower.
TEST(JsonFieldsTest, AnExactKeyIsPreferredOverOneThatMatchesIgnoringCase) {
  auto t = Decode<TwoCases>(R"({"Value":"u"})");
  EXPECT_EQ(t.Upper, "u");
  EXPECT_EQ(t.Lower, "");
  EXPECT_EQ(Decode<TwoCases>(R"({"VALUE":"x"})").Lower, "x");  // the first that matches ignoring case
}

// Each message names the JSON kind (with the number's text for numbers), the path Record.key, and
// the target type. Only a prefix is checked, so text after it may vary.
TEST(JsonFieldsTest, AWrongKindIsAnErrorNamingTheFieldNeverACrash) {
  struct Case {
    const char* json;
    const char* error;
  };
  // 18446744073709551615 is above the int64 maximum and 3000000000 is above the int32 maximum, so
  // both fail although they are whole numbers. A malformed CRN text gets the same message as a
  // wrong kind, while a bad time text gets the time parser's own message.
  const Case cases[] = {
      {R"({"whole":"7"})", "json: cannot unmarshal string into field Sample.whole of type int64"},
      {R"({"whole":1.5})", "json: cannot unmarshal number 1.5 into field Sample.whole of type int64"},
      {R"({"whole":18446744073709551615})",
       "json: cannot unmarshal number 18446744073709551615 into field Sample.whole of type int64"},
      {R"({"small":3000000000})",
       "json: cannot unmarshal number 3000000000 into field Sample.small of type int32"},
      {R"({"flag":"true"})", "json: cannot unmarshal string into field Sample.flag of type bool"},
      {R"({"text":5})", "json: cannot unmarshal number 5 into field Sample.text of type string"},
      {R"({"real":"1"})", "json: cannot unmarshal string into field Sample.real of type number"},
      {R"({"names":"a"})", "json: cannot unmarshal string into field Sample.names of type array"},
      {R"({"names":[1]})", "json: cannot unmarshal number 1 into field Sample.names of type string"},
      {R"({"items":[{"name":{}}]})",
       "json: cannot unmarshal object into field Sample.items.name of type string"},
      {R"({"maybe":[]})", "json: cannot unmarshal array into field Sample.maybe of type Inner"},
      {R"({"counts":[]})", "json: cannot unmarshal array into field Sample.counts of type object"},
      {R"({"when":12})", "json: cannot unmarshal number 12 into field Sample.when of type time"},
      {R"({"when":"yesterday"})", "parsing time \"yesterday\": not an RFC 3339 date and time"},
      {R"({"crn":true})", "json: cannot unmarshal bool into field Sample.crn of type CRN"},
      {R"([1,2])", "json: cannot unmarshal array into value of type Sample"},
      {R"({"crn":"not a crn"})", "json: cannot unmarshal string into field Sample.crn of type CRN"},
      {R"({"text":)", "invalid JSON at line 1, column 9: unexpected end of input"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      Decode<Sample>(c.json);
      // Reaching this line means no DecodeError was thrown, so the case fails.
      ADD_FAILURE() << "decoded";
    } catch (const DecodeError& e) {
      EXPECT_TRUE(std::string(e.what()).starts_with(c.error)) << e.what();
    }
  }
}

// The number in an error must be the text as written: 7.0 rather than 7, and 1E3 rather than 1000.
TEST(JsonFieldsTest, AnErrorQuotesANumberAsTheTextWroteIt) {
  struct Case {
    const char* json;
    const char* error;
  };
  const Case cases[] = {
      {R"({"whole":99999999999999999999})",
       "json: cannot unmarshal number 99999999999999999999 into field Sample.whole of type int64"},
      {R"({"whole":7.0})", "json: cannot unmarshal number 7.0 into field Sample.whole of type int64"},
      {R"({"small":1E3})", "json: cannot unmarshal number 1E3 into field Sample.small of type int32"},
      {R"({"text":-0.50})", "json: cannot unmarshal number -0.50 into field Sample.text of type string"},
      {R"({"when":2.50e1})", "json: cannot unmarshal number 2.50e1 into field Sample.when of type time"},
      {R"({"names":["a",3.00]})",
       "json: cannot unmarshal number 3.00 into field Sample.names of type string"},
      {R"({"maybe":1.0})", "json: cannot unmarshal number 1.0 into field Sample.maybe of type Inner"},
      {R"({"items":2.0})", "json: cannot unmarshal number 2.0 into field Sample.items of type array"},
      // Numbers inside a value read whole, found in the order they came.
      {R"({"counts":{"a":1,"c":7.0,"d":8.0}})",
       "json: cannot unmarshal number 7.0 into field Sample.counts of type int64"},
      // A repeated member keeps its last value in its first place: its text
      // is not guessed.
      {R"({"counts":{"a":0.5,"b":1,"a":7.0}})",
       "json: cannot unmarshal number 7 into field Sample.counts of type int64"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      Decode<Sample>(c.json);
      ADD_FAILURE() << "decoded";
    } catch (const DecodeError& e) {
      // The whole message must match, not just its start.
      EXPECT_STREQ(e.what(), c.error);
    }
  }
}

// Decode reads the text in one pass; FromJSON reads a tree. Both must give
// the same record or the same error.
TEST(JsonFieldsTest, OnePassReadingAgreesWithReadingATree) {
  // Failing texts, a null root and a text root are included, so the two readers must also produce
  // identical error messages.
  const char* texts[] = {
      R"({"flag":true,"text":"t","whole":-7,"small":12,"real":2.5,"any":{"k":[1,{"z":null}]},"note":"n"})",
      R"({"items":[{"name":"a","count":1},null,{"NAME":"b","extra":[{"deep":[1]}]}],"maybe":{"count":3}})",
      R"({"names":["x",null,"y"],"counts":{"b":2,"a":1},"when":"2024-05-06T07:08:09Z","level":0})",
      R"({"unknown":{"items":"not read"},"Text":"folded","any":[],"maybe":null,"names":null})",
      R"({"items":[{"name":"a"},{"count":"9"}]})",
      R"({"maybe":{"name":["x"]}})",
      R"({"counts":{"a":"1"}})",
      R"({"items":{}})",
      R"(null)",
      R"("text")",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    std::string tree, stream;
    try {
      tree = support::json::Compact(ToJSON(FromJSON<Sample>(utils::Value::parse(text))));
    } catch (const DecodeError& e) {
      tree = e.what();
    }
    try {
      stream = support::json::Compact(ToJSON(Decode<Sample>(text)));
    } catch (const DecodeError& e) {
      stream = e.what();
    }
    EXPECT_EQ(stream, tree);
  }
}

// The mismatch at "whole" comes first in the text, but the one-pass reader keeps it until the
// whole text is read. The syntax error at column 21 therefore wins.
TEST(JsonFieldsTest, OnePassReadingReportsASyntaxErrorBeforeAMismatch) {
  try {
    Decode<Sample>(R"({"whole":"7","text":})");
    ADD_FAILURE() << "decoded";
  } catch (const DecodeError& e) {
    EXPECT_STREQ(e.what(),
                 "invalid JSON at line 1, column 21: unexpected '}'; expected '[', '{', or a literal");
  }
  // An answer's first value is read and what follows it ignored.
  Sample s;
  // DecodeAnswer reads only the first JSON value. The unbalanced text after it would otherwise be
  // a syntax error.
  DecodeAnswer(R"({"text":"t"} trailing {)", s);
  EXPECT_EQ(s.Text, "t");
}

// Members of the wrong kind are skipped, including inside list elements: the element with a
// numeric name still gets its count of 2.
TEST(JsonFieldsTest, LenientReadingSkipsMembersOfTheWrongKind) {
  Sample s;
  FromJSONLenient(utils::Value::parse(R"({"whole":"x","text":"t","items":[{"name":1,"count":2}]})"), s);
  EXPECT_EQ(s.Whole, 0);
  EXPECT_EQ(s.Text, "t");
  ASSERT_EQ(s.Items.size(), 1u);
  EXPECT_EQ(s.Items[0].Count, 2);

  Inner empty;
  // A non-object value leaves the record unchanged instead of failing.
  FromJSONLenient(utils::Value("on"), empty);  // not an object: nothing to read
  EXPECT_EQ(empty.Name, "");
}

TEST(JsonFieldsTest, WritesMembersInOrderWithOmittedAndNullMembers) {
  Sample s;
  s.Text = "<a & b>";
  // std::map orders its keys bytewise, so the upper-case "B" is written before "a" and "b".
  s.Counts = {{"b", 2}, {"a", 1}, {"B", 3}};
  s.Items = {Inner{"i", 1}};
  EXPECT_EQ(support::json::Indent(ToJSON(s)),
            R"({
    "flag": false,
    "text": "\u003ca \u0026 b\u003e",
    "whole": 0,
    "small": 0,
    "real": 0,
    "any": null,
    "when": null,
    "crn": "",
    "names": null,
    "items": [
        {
            "name": "i",
            "count": 1
        }
    ],
    "counts": {
        "B": 3,
        "a": 1,
        "b": 2
    },
    "maybe": null
})");

  // emplace makes Names present but empty, so it is written as [] rather than null.
  s.Names.emplace();
  s.Note = "n";
  s.Level = 0;
  // The +01:00 offset is written back as given, and .500 is written with its trailing zeros
  // dropped, as .5.
  s.When = Time::Parse("2020-01-02T03:04:05.500+01:00");
  auto j = ToJSON(s);
  EXPECT_EQ(j["names"], utils::Value::array());
  EXPECT_EQ(j["note"], "n");
  EXPECT_EQ(j["level"], 0);  // present, so written although 0
  EXPECT_EQ(j["when"], "2020-01-02T03:04:05.5+01:00");
}

TEST(JsonFieldsTest, ARecordSurvivesAWriteAndARead) {
  auto s = Decode<Sample>(
      R"({"flag":true,"text":"t","whole":-1,"small":2,"real":0.25,"any":[1,"x"],"when":"2021-06-30T23:59:59Z",)"
      R"("crn":"crn:v1:skyvar:public:svc:r:a/b::i:r","names":["n"],"items":[{"name":"i","count":3}],)"
      R"("counts":{"k":1},"maybe":{"name":"m","count":0},"note":"x","level":4})");
  auto again = FromJSON<Sample>(ToJSON(s));
  EXPECT_EQ(ToJSON(again), ToJSON(s));
  EXPECT_EQ(again.Crn.String(), "crn:v1:skyvar:public:svc:r:a/b::i:r");
  // A record without a CRN reads back too.
  EXPECT_EQ(ToJSON(FromJSON<Sample>(ToJSON(Sample{}))), ToJSON(Sample{}));
}

}  // namespace
}  // namespace quarn::models
