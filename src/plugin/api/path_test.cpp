#include "plugin/api/path.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quarn::api::path_test {
namespace {

constexpr char kCRN[] = "crn:v1:skyvar:public:quarnline-svcs:global:a/8d2f6c41:9b1e2f30-7c4d::";

TEST(PathSegment, EncodesEverythingThatCouldLeaveTheSegment) {
  struct Case {
    std::string id, want;
  };
  const Case cases[] = {
      {"023e105f4ecef8ad9ca31a8372d0c353", "023e105f4ecef8ad9ca31a8372d0c353"},
      {"example.com", "example.com"},
      {"a-b_c~d$e&f+g:h=i@j", "a-b_c~d$e&f+g:h=i@j"},
      {"a/b", "a%2Fb"},
      {"x?y=1", "x%3Fy=1"},
      {"x#frag", "x%23frag"},
      {"..", "%2E%2E"},
      {".", "%2E"},
      {"...", "%2E%2E%2E"},
      {"../../zones", "..%2F..%2Fzones"},
      {"50%", "50%25"},
      {"a b;c,d", "a%20b%3Bc%2Cd"},
      {"\xc3\xa9\n", "%C3%A9%0A"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PathSegment(c.id), c.want) << c.id;
}

TEST(Path, PlacesTheCRNAsWrittenAndEachIdAsOneSegment) {
  struct Case {
    std::string got, want;
  };
  std::string crn = kCRN;
  const Case cases[] = {
      {Path("/%s/zones", crn), "/" + crn + "/zones"},
      {Path("/%s/zones/%s/dns_records/%s", crn, {"z1", "../r"}), "/" + crn + "/zones/z1/dns_records/..%2Fr"},
      {Path("/v2/%s/zones/%s/overview", crn, {".."}), "/v2/" + crn + "/zones/%2E%2E/overview"},
      {Path("/logpull/%s/zones/%s/logs/rayids/%s", crn, {"z", "r?a"}),
       "/logpull/" + crn + "/zones/z/logs/rayids/r%3Fa"},
      {Path("/%s/zones/%s/routing/%s", crn, {"z", SubPath{"latency/colos"}}),
       "/" + crn + "/zones/z/routing/latency/colos"},
      {Path("/%s/zones/%s/routing/%s", crn, {"z", SubPath{"../x?y"}}),
       "/" + crn + "/zones/z/routing/%2E%2E/x%3Fy"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Path, RejectsATemplateThatDoesNotFitItsValues) {
  EXPECT_THROW(Path("/%s/zones/%s", kCRN), std::logic_error);
  EXPECT_THROW(Path("/%s/zones", kCRN, {"extra"}), std::logic_error);
  EXPECT_THROW(Path("/zones", kCRN), std::logic_error);
}

}  // namespace
}  // namespace quarn::api::path_test
