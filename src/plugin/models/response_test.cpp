/*
 * Tests the envelope models. Legacy envelopes reduce error and message entries to texts, while the
 * other envelopes keep each ResponseInfo with its code as sent. Members are matched whatever their
 * letter case. Each envelope kind writes its keys in its own order, and DeleteResult has its own
 * views.
 */
#include "plugin/models/response.hpp"

#include <gtest/gtest.h>

#include "plugin/models/models_testing.hpp"

namespace quarn::models {
namespace {

// Collects member names in the order the object yields them, which the write-order test compares
// against.
std::vector<std::string> Keys(const utils::Value& j) {
  std::vector<std::string> keys;
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  return keys;
}

// The two error entries carry a numeric code and a text code, so they exercise both kinds of
// envelope.
constexpr const char* kObjectErrors =
    R"({"success":false,"errors":[{"code":1003,"message":"bad"},{"code":"x1","message":"worse"}],)"
    R"("messages":[],"result":{"id":"r"}})";

TEST(ResponseTest, LegacyEnvelopesTakeTextsOrEntriesWhereOthersKeepEachCodeAsSent) {
  auto objects = Decode<LegacyEnvelope<DeleteResult>>(kObjectErrors);
  EXPECT_EQ(objects.Errors, (std::vector<std::string>{"bad", "worse"}));
  // An empty messages array gives an engaged, empty list, not an absent one.
  EXPECT_EQ(objects.Messages, std::vector<std::string>{});
  auto mixed = Decode<LegacyEnvelope<DeleteResult>>(
      R"({"success":true,"messages":["plain",{"code":0,"message":"Zone removed"}]})");
  EXPECT_EQ(mixed.Messages, (std::vector<std::string>{"plain", "Zone removed"}));
  // No errors member at all leaves the optional empty.
  EXPECT_FALSE(mixed.Errors.has_value());
  // A bare number and a nested array are neither a text, an entry nor null, so both fail.
  EXPECT_THROW(Decode<LegacyEnvelope<DeleteResult>>(R"({"errors":[1]})"), DecodeError);
  EXPECT_THROW(Decode<LegacyEnvelope<DeleteResult>>(R"({"errors":[[]]})"), DecodeError);
  // Entries are written back as plain texts; their codes are not restored.
  EXPECT_EQ(ToJSON(mixed)["messages"], utils::Value({"plain", "Zone removed"}));

  auto r = Decode<Envelope<DeleteResult>>(kObjectErrors);
  ASSERT_TRUE(r.Errors.has_value());
  ASSERT_EQ(r.Errors->size(), 2u);
  // The non-legacy envelope keeps the code as sent: 1003 as a number, "x1" as text.
  EXPECT_EQ((*r.Errors)[0].Code, 1003);
  EXPECT_EQ((*r.Errors)[1].Code, "x1");
  EXPECT_EQ((*r.Errors)[1].Message, "worse");
  EXPECT_EQ(r.Result.Id, "r");

  auto legacy = Decode<LegacyEnvelope<DeleteResult>>(R"({"success":true,"errors":[],"messages":["gone"]})");
  EXPECT_TRUE(legacy.Success);
  EXPECT_EQ(legacy.Messages, std::vector<std::string>{"gone"});
}

TEST(ResponseTest, MembersAreMatchedIgnoringLetterCase) {
  // Keys in upper or mixed case still fill Success, ResultInfo.Count and Result.Id.
  auto r =
      Decode<ListEnvelope<DeleteResult>>(R"({"SUCCESS":true,"Result_Info":{"Count":3},"RESULT":{"ID":"i"}})");
  EXPECT_TRUE(r.Success);
  EXPECT_EQ(r.ResultInfo.Count, 3);
  EXPECT_EQ(r.Result.Id, "i");
}

TEST(ResponseTest, EachEnvelopeKindWritesItsMembersInItsOrder) {
  using K = std::vector<std::string>;
  EXPECT_EQ(Keys(ToJSON(Response{})), (K{"success", "errors", "messages"}));
  EXPECT_EQ(Keys(ToJSON(ListResponse{})), (K{"success", "errors", "messages", "result_info"}));
  EXPECT_EQ(Keys(ToJSON(Envelope<DeleteResult>{})), (K{"success", "errors", "messages", "result"}));
  EXPECT_EQ(Keys(ToJSON(PagedEnvelope<DeleteResult>{})),
            (K{"success", "errors", "messages", "result", "result_info"}));
  EXPECT_EQ(Keys(ToJSON(ListEnvelope<DeleteResult>{})),
            (K{"success", "errors", "messages", "result_info", "result"}));
  EXPECT_EQ(Keys(ToJSON(ResultFirstEnvelope<DeleteResult>{})),
            (K{"result", "success", "errors", "messages"}));
  EXPECT_EQ(Keys(ToJSON(ResultFirstPagedEnvelope<DeleteResult>{})),
            (K{"result", "success", "errors", "messages", "result_info"}));
  EXPECT_EQ(Keys(ToJSON(LegacyEnvelope<DeleteResult>{})), (K{"success", "errors", "messages", "result"}));
  // PageInfo is passed as the Info parameter, so result_info has its five fields; the next line
  // checks their order.
  EXPECT_EQ(Keys(ToJSON(LegacyPagedEnvelope<DeleteResult, PageInfo>{})),
            (K{"success", "errors", "messages", "result", "result_info"}));
  EXPECT_EQ(Keys(ToJSON(PageInfo{})), (K{"page", "per_page", "total_pages", "count", "total_count"}));
}

TEST(ResponseTest, ADeleteResultShowsNothingAndPrintsItsId) {
  DeleteResult r{"abc"};
  // Shown is empty because DeleteResult::Show prints nothing.
  EXPECT_EQ(Shown(r), "");
  // The printed JSON is indented by four spaces.
  EXPECT_EQ(PrintedJSON(r), "{\n    \"id\": \"abc\"\n}");
}

}  // namespace
}  // namespace quarn::models
