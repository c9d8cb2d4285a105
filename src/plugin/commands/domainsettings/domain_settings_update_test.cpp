/*
 * Tests how each feature's --value text becomes the body's "value" JSON, through the same
 * RecordValue-then-ScalarValue choice that Run makes. Each case gives a feature, the text, and
 * either the expected compact JSON or the expected error text for input that is refused.
 */
#include <gtest/gtest.h>

#include "plugin/commands/domainsettings/domainsettings.hpp"
#include "plugin/errors/errors.hpp"
#include "support/json_writer.hpp"
#include "tests/support/scoped_colors.hpp"

namespace quarn::domainsettings {
namespace {

// The body's "value" as compact JSON, or the error's text.
std::string Value(const std::string& feature, const std::string& text) {
  // RecordValue's refusals come as usage errors and ScalarValue's as runtime errors, and the two
  // prefixes show which path refused a case.
  try {
    auto record = RecordValue(feature, text);
    return support::json::Compact(record ? *record : ScalarValue(feature, text));
  } catch (const errors::InvalidUsageError& e) {
    return "usage: " + e.Message();
  } catch (const std::runtime_error& e) {
    return "error: " + std::string(e.what());
  }
}

TEST(UpdateValue, EachFeatureReadsItsValueItsOwnWay) {
  testsupport::ScopedColors colors(false);
  struct Case {
    std::string feature, text, want;
  };
  const Case cases[] = {
      {"minify", "css=on,js=off", R"({"css":"on","js":"off"})"},
      {"minify", "js=on,css=off,html=", R"({"css":"off","js":"on"})"},
      {"minify", "css=on,css=off", R"({"css":"off"})"},
      {"mobile_redirect", "status=on", R"({"status":"on","mobile_subdomain":"","strip_uri":false})"},
      {"mobile_redirect", "strip_uri=T,mobile_subdomain=m",
       R"({"status":"","mobile_subdomain":"m","strip_uri":true})"},
      {"security_header", "enabled=true,max_age=-5,nosniff=1",
       R"({"strict_transport_security":{"enabled":true,"include_subdomains":false,"preload":false,"nosniff":true,"max_age":-5}})"},
      {"security_header", "preload=False,max_age=+31536000",
       R"({"strict_transport_security":{"enabled":false,"include_subdomains":false,"preload":false,"nosniff":false,"max_age":31536000}})"},
      {"challenge_ttl", "100", "100"},
      {"max_upload", "-2147483648", "-2147483648"},
      {"waf", "yes", R"("yes")"},
      {"min_tls_version", "1.2", R"("1.2")"},
      {"always_use_https", "<on>", R"("\u003con\u003e")"},
      // What cannot be read is refused, and nothing is sent.
      {"minify", "on",
       "usage: The value \"on\" is not valid for \"minify\". Give the value as key=value pairs "
       "separated by commas."},
      {"minify", "css=on=off",
       "usage: The value \"css=on=off\" is not valid for \"minify\". Give the value as "
       "key=value pairs separated by commas."},
      {"minify", "css=on,,js=on",
       "usage: The value \"\" is not valid for \"minify\". Give the value as key=value "
       "pairs separated by commas."},
      {"minify", "CSS=on",
       "usage: The value \"CSS\" is not valid for \"minify\". Valid values for \"minify\" are "
       "\"css\", \"html\", \"js\"."},
      {"minify", "css =on",
       "usage: The value \"css \" is not valid for \"minify\". Valid values for \"minify\" are "
       "\"css\", \"html\", \"js\"."},
      {"security_header", "enabled=yes",
       "usage: The value \"yes\" is not valid for \"enabled\". Valid values for \"enabled\" are \"true\", "
       "\"false\"."},
      {"mobile_redirect", "strip_uri=",
       "usage: The value \"\" is not valid for \"strip_uri\". Valid values for "
       "\"strip_uri\" are \"true\", \"false\"."},
      {"security_header", "max_age=abc",
       "usage: The value \"abc\" is not valid for \"max_age\". Give a whole number of seconds."},
      {"security_header", "max_age=9223372036854775808",
       "usage: The value \"9223372036854775808\" is not valid for \"max_age\". Give a whole number of "
       "seconds."},
      {"max_upload", "3000000000",
       "error: converting \"3000000000\" to a 32-bit whole number: value out of range"},
      {"challenge_ttl", "1e3", "error: converting \"1e3\" to a 32-bit whole number: invalid syntax"},
      {"challenge_ttl", "+-1", "error: converting \"+-1\" to a 32-bit whole number: invalid syntax"},
  };
  // The feature and text are streamed into the failure message so that a failing case can be told
  // apart from the others.
  for (const auto& c : cases) EXPECT_EQ(Value(c.feature, c.text), c.want) << c.feature << " " << c.text;
}

}  // namespace
}  // namespace quarn::domainsettings
