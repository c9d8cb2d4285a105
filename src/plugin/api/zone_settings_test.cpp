/*
 * Tests the zone-settings calls. Reading a setting types record-valued settings such as minify,
 * and leaves plain values and settings unknown to the typing as decoded JSON without any error.
 * The feature name is percent-encoded into a single segment. A full update sends its text
 * unchanged and types the answer, while a single-value update wraps the value and leaves the
 * answer as decoded.
 */
#include <gtest/gtest.h>

#include "plugin/api/api_testing.hpp"
#include "plugin/api/quarn_client.hpp"

namespace quarn::api::zone_settings_test {
namespace {

using testing::kCRN;
// Base path for the settings of zone "z1".
const std::string kSettings = std::string("/v1/") + kCRN + "/zones/z1/settings";

// Success envelope for one setting with the given id and value; modified_on is null so that
// decoding has to accept null.
nlohmann::ordered_json Setting(const std::string& id, const nlohmann::ordered_json& value) {
  return {{"success", true},
          {"result", {{"id", id}, {"value", value}, {"editable", true}, {"modified_on", nullptr}}}};
}

class ZoneSettingsTest : public testing::ClientFixture {};

TEST_F(ZoneSettingsTest, ReadTypesTheRecordValuedSettings) {
  fake.On("GET", kSettings + "/minify").RespondJson(Setting("minify", {{"css", "on"}, {"js", "off"}}));
  fake.On("GET", kSettings + "/waf").RespondJson(Setting("waf", "on"));
  // Unknown to the typing: the value as decoded, no error.
  fake.On("GET", kSettings + "/brand_new").RespondJson(Setting("brand_new", {{"a", 1}}));
  // An empty feature addresses the settings collection itself.
  fake.On("GET", kSettings).RespondJson(Setting("", nullptr));

  auto minify = Client().DomainSettings(kCRN, "z1", "minify").Result;
  auto waf = Client().DomainSettings(kCRN, "z1", "waf").Result;
  auto unknown = Client().DomainSettings(kCRN, "z1", "brand_new").Result;
  // Only checks that the call for the collection does not throw.
  Client().DomainSettings(kCRN, "z1", "");

  ASSERT_TRUE(std::holds_alternative<models::MinifyValues>(minify.Value));
  EXPECT_EQ(std::get<models::MinifyValues>(minify.Value).Css, "on");
  EXPECT_EQ(std::get<models::MinifyValues>(minify.Value).Js, "off");
  // A plain string setting stays a utils::Value and is not turned into a record type.
  EXPECT_EQ(std::get<utils::Value>(waf.Value), "on");
  // A setting unknown to the typing keeps its decoded object as utils::Value.
  EXPECT_EQ(std::get<utils::Value>(unknown.Value), (utils::Value{{"a", 1}}));
}

TEST_F(ZoneSettingsTest, FeatureStaysInItsPathSegment) {
  // The slashes are sent encoded, so the feature stays one segment; the fake answers only at this
  // encoded path.
  fake.On("GET", kSettings + "/..%2F..%2Fdns_records").RespondJson(Setting("x", "on"));

  Client().DomainSettings(kCRN, "z1", "../../dns_records");
}

TEST_F(ZoneSettingsTest, UpdateSendsTheTextUnchangedAndTypesTheAnswer) {
  const std::string body = R"({"value":{"strict_transport_security":{"enabled":true,"max_age":100}}})";
  fake.On("PATCH", kSettings + "/security_header")
      .RespondJson(
          Setting("security_header", {{"strict_transport_security", {{"enabled", true}, {"max_age", 100}}}}));

  models::DomainSettingsResponse answer;
  // The answer is filled into a record the caller owns.
  Client().DomainSettingsUpdate(kCRN, "z1", "security_header", body, answer);

  // The body is compared as raw text, so the client must send the string without parsing and
  // re-serializing it.
  EXPECT_EQ(fake.Requests().back().body, body);
  ASSERT_TRUE(std::holds_alternative<models::SecurityHeaderValue>(answer.Result.Value));
  // The security header value is typed down to its max_age of 100.
  EXPECT_EQ(std::get<models::SecurityHeaderValue>(answer.Result.Value).SHV.MaxAge, 100);
}

TEST_F(ZoneSettingsTest, SingleValueUpdateSendsTheTextAsValueAndKeepsTheAnswerAsDecoded) {
  fake.On("PATCH", kSettings + "/minify").RespondJson(Setting("minify", {{"css", "on"}}));

  // This update sends {"value": value} and does not type the answer, so even a minify answer stays
  // a utils::Value.
  auto answer = Client().DomainSettingUpdate(kCRN, "z1", "minify", "on");

  EXPECT_EQ(fake.Requests().back().body, R"({"value":"on"})");
  EXPECT_TRUE(std::holds_alternative<utils::Value>(answer.Result.Value));
}

}  // namespace
}  // namespace quarn::api::zone_settings_test
