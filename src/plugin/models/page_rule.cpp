/*
 * Page rule display and the help for its JSON input. PageRuleActionValue turns one action's id and
 * value into the text of the Value column, picking a format by the id. PageRule::Show prints four
 * header lines and then one table row per action, and PageRules::Show prints a one-row-per-rule
 * list. The create and update help is built from GetDescription, the sample and the
 * required/optional field lists.
 */
#include "plugin/models/page_rule.hpp"

#include <cmath>
#include <cstdint>
#include <string>

#include "plugin/constant/builders.hpp"
#include "plugin/constant/names.hpp"
#include "plugin/constant/tables.hpp"
#include "plugin/i18n/i18n.hpp"
#include "plugin/models/display.hpp"
#include "sdk/skyvar/terminal/color.hpp"
#include "support/json_writer.hpp"

namespace quarn::models {
namespace {

using i18n::T;

// Starts on a new line, braces at column 20 and members four blanks deeper
// per level, to follow the help's "Sample JSON data:" line.
const char* const kSample = R"sample(
                   {
                       "targets": [
                           {
                               "target": "url",
                               "constraint": {
                                   "operator": "matches",
                                   "value": "*example.com/images/*"
                               }
                           }
                       ],
                       "actions": [
                           {
                               "id": "serve_stale_content",
                               "value": "on"
                           },
                           {
                               "id": "ssl",
                               "value": "flexible"
                           },
                           {
                               "id": "browser_cache_ttl",
                               "value": 14400
                           },
                           {
                               "id": "security_level",
                               "value": "medium"
                           },
                           {
                               "id": "cache_level",
                               "value": "basic"
                           },
                           {
                               "id": "edge_cache_ttl",
                               "value": 7200
                           },
                           {
                               "id": "bypass_cache_on_cookie",
                               "value": "wp-.*|wordpress.*|comment_.*"
                           }
                       ],
                       "priority": 1,
                       "status": "active"
                   })sample";

// The action names are the service's own words and stay untranslated.
const char* const kGeneralActions[] = {
    "disable_security, always_use_https, ssl, browser_cache_ttl,",
    "security_level, cache_level, edge_cache_ttl, bypass_cache_on_cookie,",
    "browser_check, server_side_exclude, serve_stale_content, email_obfuscation,",
    "automatic_https_rewrites, opportunistic_encryption, ip_geolocation,",
    "explicit_cache_control, cache_deception_armor, waf, forwarding_url,",
    "host_header_override, resolve_override.",
};
// GetDescription appends these after the Enterprise heading line, one line at a time.
const char* const kEnterpriseActions[] = {
    "cache_on_cookie, disable_apps, disable_performance, minify,",
    "image_load_optimization, origin_error_page_pass_thru, response_buffering,",
    "image_size_optimization, script_load_optimization, true_client_ip_header,",
    "sort_query_string_for_cache.",
};

// A number cut to its whole part: 14400.9 shows as 14400.
std::string Truncated(const utils::Value& v) {
  // Non-numbers print as scalars, and integers print as sent. A float is cut toward zero, so -3.7
  // gives -3.
  if (!v.is_number()) return display::Scalar(v);
  if (!v.is_number_float()) return utils::ToString(v);
  double whole = std::trunc(v.get<double>());
  // The bound stays below the int64 maximum of about 9.22e18, so the cast is defined. Larger
  // magnitudes go through display::Number instead.
  if (whole >= -9.2e18 && whole <= 9.2e18) return std::to_string(static_cast<std::int64_t>(whole));
  return display::Number(whole);
}

// A value of a kind the id does not call for is shown as sent: a scalar as
// its text, a list or an object as compact JSON.
std::string AsSent(const utils::Value& v) {
  // Lists and objects print as one-line JSON, and everything else prints as a scalar.
  if (v.is_object() || v.is_array()) return support::json::Compact(v);
  return display::Scalar(v);
}

utils::Value Member(const utils::Value& object, const char* key) {
  // A non-object or a missing key both give a null value, so the callers can pass the result to
  // display::Scalar or Truncated without checking.
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? utils::Value() : *it;
}

// Only the first target's pattern is shown, and a rule with no targets shows an empty text.
std::string FirstPattern(const std::vector<Target>& targets) {
  return targets.empty() ? "" : targets.front().Constraint.Value;
}

}  // namespace

// A missing id or value reads as a null value. A non-string id skips all the special formats. The
// four flag actions show an empty value. The TTL actions are truncated, so 7200.5 shows as 7200.
// minify and forwarding_url get labelled parts only when their value is an object, and otherwise
// fall through to AsSent.
std::string PageRuleActionValue(const PageRuleAction& action) {
  auto at = [&](const char* key) {
    auto it = action.find(key);
    return it == action.end() ? utils::Value() : it->second;
  };
  auto id = at("id");
  auto value = at("value");
  if (!id.is_string()) return AsSent(value);
  const auto& name = id.get_ref<const std::string&>();
  if (name == "disable_apps" || name == "always_use_https" || name == "disable_security" ||
      name == "disable_performance")
    return "";
  if (name == "edge_cache_ttl" || name == "browser_cache_ttl") return Truncated(value);
  if (name == "minify" && value.is_object())
    return "html: " + display::Scalar(Member(value, "html")) +
           ", css: " + display::Scalar(Member(value, "css")) + ", js:" + display::Scalar(Member(value, "js"));
  if (name == "forwarding_url" && value.is_object())
    return "url: " + display::Scalar(Member(value, "url")) +
           ", status_code: " + Truncated(Member(value, "status_code"));
  return AsSent(value);
}

// The ID, first target pattern, status and priority are coloured as entity names before the table
// is built. An action without an id gets an empty first column.
void PageRule::Show(sdk::terminal::UI& ui) const {
  using sdk::terminal::EntityNameColor;
  ui.Say(T("Page rule ID: {{.PageRuleID}}", {{"PageRuleID", EntityNameColor(ID)}}));
  ui.Say(T("Targets: {{.Targets}}", {{"Targets", EntityNameColor(FirstPattern(Targets))}}));
  ui.Say(T("Status: {{.Status}}", {{"Status", EntityNameColor(Status)}}));
  ui.Say(T("Priority: {{.Priority}}", {{"Priority", EntityNameColor(std::to_string(Priority))}}));
  auto table = ui.Table({T("Action ID"), constant::Translated().VALUE});
  for (const auto& action : Actions) {
    auto id = action.find("id");
    table->Add(id == action.end() ? "" : AsSent(id->second), PageRuleActionValue(action));
  }
  table->Print();
}

// Any field not listed here gets an empty description.
std::string PageRule::GetDescription(std::string_view field) const {
  if (field == "targets") return T("The target URL pattern to evaluate on a request.");
  if (field == "priority")
    return T("A number that indicates the preference for a page rule over another. Default is 1.");
  // The text lists the valid values, then appends "(default: disabled)" from translated pieces.
  if (field == "status")
    return constant::ValidValuesForKeyInString(T("Status of the page rule."), {"active", "disabled"}) +
           T("(") + T("default") + constant::Translated().SYMBOL_COLON + constant::ValueString("disabled") +
           T(")");
  if (field == "actions") {
    std::string desc =
        T("An array of actions to perform if the targets of this rule match the request. Available actions "
          "are:");
    // Each list line goes after the second-level prefix, so the action names read as an indented
    // block under the heading sentence.
    for (const char* line : kGeneralActions) desc += constant::JSON_DESC_SEC_LEVEL_FIELDS_PREFIX + line;
    desc += constant::JSON_DESC_FIELDS_PREFIX + T("And some actions are limited to Enterprise plan:");
    for (const char* line : kEnterpriseActions) desc += constant::JSON_DESC_SEC_LEVEL_FIELDS_PREFIX + line;
    return desc;
  }
  return "";
}

std::string PageRule::GetJSONSample() const {
  // The sample starts with a line break so that it begins below the help's heading line.
  return kSample;
}

std::vector<std::string> PageRule::GetOptionalFields() const {
  return {"priority", "status"};
}

std::vector<std::string> PageRule::GetRequiredFields() const {
  return {"targets", "actions"};
}

void PageRules::Show(sdk::terminal::UI& ui) const {
  // An empty list prints nothing, not even the header row.
  if (empty()) return;
  const auto& c = constant::Translated();
  auto table = ui.Table({c.ID, c.TARGET, c.STATUS, c.PRIORITY});
  for (const auto& rule : *this)
    table->Add(rule.ID, FirstPattern(rule.Targets), rule.Status, std::to_string(rule.Priority));
  table->Print();
}

}  // namespace quarn::models
