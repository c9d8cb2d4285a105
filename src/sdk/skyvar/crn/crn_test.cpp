/*
 * Tests the colon form's round trip, which malformed texts raise which error, edge forms where
 * printing and parsing disagree, and what JSON decoding leaves in its target.
 */
#include "sdk/skyvar/crn/crn.hpp"

#include <gtest/gtest.h>

namespace sdk::crn {
namespace {

TEST(CRN, ParsesAndPrintsTheColonForm) {
  // The two trailing colons leave ResourceType and Resource empty while keeping ten segments, so
  // the text prints back unchanged.
  const std::string text = "crn:v1:skyvar:public:quarnline-svcs:global:a/1234:abcd::";
  CRN c = Parse(text);
  EXPECT_EQ(c.Scheme, "crn");
  EXPECT_EQ(c.Version, "v1");
  EXPECT_EQ(c.CName, "skyvar");
  EXPECT_EQ(c.CType, "public");
  EXPECT_EQ(c.ServiceName, "quarnline-svcs");
  EXPECT_EQ(c.Region, "global");
  EXPECT_EQ(c.ScopeType, "a");
  EXPECT_EQ(c.Scope, "1234");
  EXPECT_EQ(c.ServiceInstance, "abcd");
  EXPECT_EQ(c.ResourceType, "");
  EXPECT_EQ(c.Resource, "");
  EXPECT_EQ(c.String(), text);
}

TEST(CRN, MalformedTexts) {
  struct Case {
    const char* text;
    bool scope;  // MalformedScope rather than MalformedCRN
  } cases[] = {
      {"crn:v1:a:b:c:d:e/f:g:h", false},        // nine segments
      {"crn:v1:a:b:c:d:e/f:g:h:i:j", false},    // eleven
      {"CRN:v1:a:b:c:d:e/f:g:h:i", false},      // scheme is case-sensitive
      {"crn:v1:a:b:c:d:a/b/c:g:h:i", true},
      {"crn:v1:a:b:c:d:ab:g:h:i", true},
  };
  for (const auto& c : cases) {
    if (c.scope)
      EXPECT_THROW(Parse(c.text), MalformedScope) << c.text;
    else
      EXPECT_THROW(Parse(c.text), MalformedCRN) << c.text;
  }
}

TEST(CRN, EdgeForms) {
  EXPECT_EQ(Parse(""), CRN{});
  // "/" splits into two empty parts, so both scope fields stay empty and ScopeSegment prints "":
  // the slash is lost on printing.
  CRN slash = Parse("crn:v1:a:b:c:d:/:g:h:i");
  EXPECT_EQ(slash.ScopeType, "");
  EXPECT_EQ(slash.String(), "crn:v1:a:b:c:d::g:h:i");
  // The empty CRN prints nine colons but its scheme is "", not "crn", so parsing its own print
  // throws.
  EXPECT_EQ(CRN{}.String(), ":::::::::");
  EXPECT_THROW(Parse(CRN{}.String()), MalformedCRN);
  EXPECT_EQ(nlohmann::json(CRN{}).dump(), "\":::::::::\"");
}

TEST(CRN, JsonDecoding) {
  CRN c = Parse("crn:v1:a:b:c:d:e/f:g:h:i");
  CRN kept = c;
  // A number throws before Parse runs and leaves the target as it was; a malformed string instead
  // leaves it empty, as the last check shows.
  EXPECT_THROW(nlohmann::json::parse("12").get_to(c), nlohmann::json::exception);
  EXPECT_EQ(c, kept);
  nlohmann::json::parse("null").get_to(c);
  EXPECT_EQ(c, CRN{});
  c = kept;
  nlohmann::json::parse("\"\"").get_to(c);
  EXPECT_EQ(c, CRN{});
  c = kept;
  EXPECT_THROW(nlohmann::json::parse("\"crn:x\"").get_to(c), MalformedCRN);
  EXPECT_EQ(c, CRN{});
}

}  // namespace
}  // namespace sdk::crn
