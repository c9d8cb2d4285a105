/*
 * Builds the help description of a rate-limiting rule's JSON as a tree of describer Fields, plus
 * the JSON sample. Each field method returns one Field, and a parent calls its children's methods
 * for SubFields. For example, match holds request (methods, schemes, url) and response (status,
 * headers, which holds name, op, value). The create command's GetMetadata puts the top-level
 * fields into Fields, and jsonStrUsage stores the sample before the usage text is built.
 * Multi-sentence descriptions are joined with Break, whose blank counts keep continuation lines
 * aligned.
 */
#include <cstddef>
#include <string>

#include "plugin/commands/ratelimit/ratelimit.hpp"
#include "plugin/constant/builders.hpp"
#include "plugin/constant/names.hpp"
#include "plugin/i18n/i18n.hpp"

// The rule's JSON as the help describes it. A description of several
// sentences continues on new lines under its first character: the help puts
// a field of level L at column 20 + 4 L, so each break's run of blanks is
// fixed by the field's level and the length of its name, in every locale.
namespace quarn::ratelimit {

using describer::Field;
using i18n::T;

namespace {

// Returns the line break followed by blanks spaces. Every count below equals 27 + 4 L + the field
// name's length; threshold, at level 0, gets 27 + 0 + 9 = 36.
std::string Break(std::size_t blanks) {
  return constant::LINE_BREAK + std::string(blanks, ' ');
}

}  // namespace

const std::string ratelimitRuleJsonSample = R"(
{
	"id": "372e67954025e0ba6aaa6d586b9e0b59",
	"disabled": false,
	"description": "Prevent multiple login failures to mitigate brute force attacks",
	"bypass": [
		{
			"name": "url",
			"value": "api.example.com/*"
		}
	],
	"threshold": 60,
	"period": 900,
	"action": {
		"mode": "simulate",
		"timeout": 86400,
		"response": {
			"content_type": "text/plain",
			"body": "<error>This request has been rate-limited.</error>"
		}
	},
	"match": {
		"request": {
			"methods": [
				"GET",
				"POST"
			],
			"schemes": [
				"HTTP",
				"HTTPS"
			],
			"url": "*.example.com/path*"
		},
		"response": {
			"status": [
				403,
				401
			],
			"headers": [
				{
					"name": "X-Cache-Status",
					"op": "eq",
					"value": "HIT"
				}
			]
		}
	}
})";

// Required and level 0, so its direct sub-fields sit at level 1. Its one-sentence description
// needs no Break.
Field ratelimitRuleCreate::fieldMatch() const {
  return {.Name = "match",
          .Required = true,
          .Description = T("Determines which traffic the rate limiting rule counts towards the threshold."),
          .SubFields = {fieldRequest(), fieldResponse()}};
}

Field ratelimitRuleCreate::fieldRequest() const {
  return {.Name = "request",
          .Description = T("Matches HTTP requests. Any of the following:"),
          .SubFields = {fieldMethods(), fieldSchemes(), fieldURL()}};
}

// Level 2 under match and request. Break(41) plus the explicit blank gives 42 = 27 + 8 + 7, the
// length of "methods".
Field ratelimitRuleCreate::fieldMethods() const {
  // The trailing break puts the valid values, which begin with a blank, on a line of their own.
  return {.Name = "methods",
          .Description = T("HTTP Methods, can be a subset ['POST','PUT'] or all ['_ALL_'].") + Break(41) +
                         " " + T("This field is not required to create a rate limiting rule.") + Break(41),
          .Choices = METHOD_CHOICES};
}

// Level 2 under request: 27 + 8 + 7 ("schemes") = 42.
Field ratelimitRuleCreate::fieldSchemes() const {
  return {.Name = "schemes",
          .Description = T("HTTP Schemes, can be one ['HTTPS'], both ['HTTP','HTTPS'] or all ['_ALL_'].") +
                         Break(42) + T("This field is not required.")};
}

// Level 2: 27 + 8 + 3 ("url") = 38. The "example.com/path." literal is not passed through T, so it
// reads the same in every locale.
Field ratelimitRuleCreate::fieldURL() const {
  return {
      .Name = "url",
      .Description = T("The URL pattern to match comprised of the host and path, i.e. ") +
                     "example.com/path." + Break(38) +
                     T("Wildcard are expanded to match applicable traffic, query strings are not matched.") +
                     Break(38) + T("Use * for all traffic to your zone. Max length is 1024.")};
}

// Level 1 under match: 27 + 4 + 8 ("response") = 39.
Field ratelimitRuleCreate::fieldResponse() const {
  return {.Name = "response",
          .Description = T("Matches HTTP responses before they are returned to the client.") + Break(39) +
                         T("If this is defined, then the entire counting of traffic occurs at this stage.") +
                         Break(39) + T("This field is not required. Any of the following:"),
          .SubFields = {fieldStatus(), fieldHeaders()}};
}

// Level 2 under match and response: 27 + 8 + 6 ("status") = 41.
Field ratelimitRuleCreate::fieldStatus() const {
  return {
      .Name = "status",
      .Description = T("HTTP Status codes, can be one [403], many [401,403] or indicate all by not providing "
                       "this value.") +
                     Break(41) + T("This field is not required.") + Break(41) +
                     T("An array with items in the following form: [*], Min value: 100, max value: 999.")};
}

// Level 2: 27 + 8 + 7 ("headers") = 42. Its three sub-fields are at level 3.
Field ratelimitRuleCreate::fieldHeaders() const {
  return {.Name = "headers",
          .Description = T("Array of response headers to match.") + Break(42) +
                         T("If a response does not meet the header criteria then the request will not be "
                           "counted towards the rate limiting rule.") +
                         Break(42) +
                         T("An array of header matching criteria which includes following properties."),
          .SubFields = {fieldName(), fieldOP(), fieldValue()}};
}

// Level 3 under headers. Each of its three sub-fields has a one-sentence description, so none uses
// Break.
Field ratelimitRuleCreate::fieldName() const {
  return {.Name = "name", .Description = T("The name of the response header to match.")};
}

Field ratelimitRuleCreate::fieldOP() const {
  return {.Name = "op",
          .Description = T("The operator when matchin, eq means equals, ne means not equals."),
          .Choices = OPERATOR_CHOICES};
}

Field ratelimitRuleCreate::fieldValue() const {
  return {.Name = "value", .Description = T("The value of the header, which will be exactly matched.")};
}

// Level 0: 27 + 9 ("threshold") = 36.
Field ratelimitRuleCreate::fieldThreshold() const {
  return {.Name = "threshold",
          .Required = true,
          .Description = T("The threshold that triggers the rate limit mitigations, combine with period.") +
                         Break(36) + T("i.e. threshold per period. Min value: 2, max value: 1000000")};
}

// Level 0: 27 + 6 ("period") = 33.
Field ratelimitRuleCreate::fieldPeriod() const {
  return {.Name = "period",
          .Required = true,
          .Description = T("The time in seconds to count matching traffic.") + Break(33) +
                         T("If the count exceeds threshold within this period the action will be performed. "
                           "Min value:1, max value: 3600.")};
}

// Level 0 and required: 27 + 6 ("action") = 33.
Field ratelimitRuleCreate::fieldAction() const {
  return {
      .Name = "action",
      .Required = true,
      .Description = T("The action to be performed when the threshold of matched traffic within the period "
                       "defined is exceeded.") +
                     Break(33) + T("Any of the following:"),
      .SubFields = {fieldMode(), fieldTimeout(), fieldActionResponse()}};
}

Field ratelimitRuleCreate::fieldMode() const {
  return {.Name = "mode", .Description = T("The type of action to perform."), .Choices = ACTION_CHOICES};
}

// Level 1 under action: 27 + 4 + 7 ("timeout") = 38.
Field ratelimitRuleCreate::fieldTimeout() const {
  return {.Name = "timeout",
          .Description =
              T("The time in seconds as an integer to perform the mitigation action.") + Break(38) +
              T("Must be the same or greater than the period.") + Break(38) +
              T("This field is valid only when mode is \"simulate\" or \"ban\". Min value: 10, mx value: "
                "86400.")};
}

// Named "response" like fieldResponse but sitting under action, also at level 1: 27 + 4 + 8 = 39.
Field ratelimitRuleCreate::fieldActionResponse() const {
  return {.Name = "response",
          .Description =
              T("Custom content-type and body to return, this overrides the custom error for the zone.") +
              Break(39) + T("This field is not required. Omission will result in default HTML error page.") +
              Break(39) +
              T("This field is valid only when mode is \"simulate\" or \"ban\". Any of the following:"),
          .SubFields = {fieldContentType(), fieldBody()}};
}

// The list of content types is appended untranslated after the translated sentence.
Field ratelimitRuleCreate::fieldContentType() const {
  return {.Name = "content_type",
          .Description = T("The content-type of the body, must be one of:") +
                         "\"text/plain\", \"text/xml\", \"application/json\""};
}

Field ratelimitRuleCreate::fieldBody() const {
  return {
      .Name = "body",
      .Description =
          T("The body to return, the content here should conform to the content_type. Max length is 10240.")};
}

// The caller decides whether id is required; create's GetMetadata passes false.
Field ratelimitRuleCreate::fieldID(bool required) const {
  return {.Name = "id", .Required = required, .Description = T("Identifier of the rate limiting rule.")};
}

Field ratelimitRuleCreate::fieldDisabled() const {
  return {.Name = "disabled", .Description = T("Whether this rate limiting rule is currently disabled.")};
}

Field ratelimitRuleCreate::fieldDescription() const {
  return {.Name = "description",
          .Description = T("A note that you can use to describe the reason for a rate limiting rule.")};
}

// Level 0: 27 + 6 ("bypass") = 33.
Field ratelimitRuleCreate::fieldBypass() const {
  return {
      .Name = "bypass",
      .Description = T("Criteria that would allow the rate limit to be bypassed, for example to express that "
                       "you shouldn\u2019t apply a rate limiting rule to a given set of URLs.") +
                     Break(33) + T("An array of objects which has following properties:"),
      .SubFields = {fieldBypassName(), fieldBypassValue()}};
}

// The description is built from the key "name" and its single listed value, "url".
Field ratelimitRuleCreate::fieldBypassName() const {
  return {.Name = "name", .Description = constant::ValidValuesForKeyInString("name", {"url"})};
}

Field ratelimitRuleCreate::fieldBypassValue() const {
  return {.Name = "value", .Description = T("The url to bypass.")};
}

// JsonSample is set before GetDescription, so the usage text includes this sample. The Fields it
// describes must already be assigned by the caller.
std::string ratelimitRuleCreate::jsonStrUsage() {
  JsonSample = ratelimitRuleJsonSample;
  return GetDescription(T("The JSON data describing a rate limiting rule."), constant::JSON_DESC_PREFIX);
}

}  // namespace quarn::ratelimit
