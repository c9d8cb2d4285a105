/*
 * Parses and prints cloud resource names in their ten-segment colon form, and maps them to and
 * from JSON strings. Parse splits the text on ':' with SplitAll, then splits the scope segment on
 * '/'. String joins the fields back, with ScopeSegment supplying the scope. Both JSON flavours
 * share one template decoder.
 */
#include "sdk/skyvar/crn/crn.hpp"

#include <vector>

namespace sdk::crn {
namespace {

// Empty pieces are kept: "a::b" gives three parts and "" gives one empty part, so segment counts
// stay exact; on the last pass pos is npos and substr takes the rest.
std::vector<std::string> SplitAll(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    auto pos = s.find(sep, start);
    parts.push_back(s.substr(start, pos - start));
    if (pos == std::string::npos) return parts;
    start = pos + 1;
  }
}

template <typename J>
void FromJson(const J& j, CRN& c) {
  if (!j.is_null() && !j.is_string())
    throw nlohmann::json::type_error::create(302, "CRN must be a JSON string", &j);
  // Null reads as "", which Parse turns into the empty CRN.
  std::string text = j.is_null() ? "" : j.template get<std::string>();
  try {
    c = Parse(text);
  } catch (...) {
    c = CRN{};
    throw;
  }
}

}  // namespace

std::string CRN::ScopeSegment() const {
  if (ScopeType.empty() && Scope.empty()) return "";
  return ScopeType + "/" + Scope;
}

std::string CRN::String() const {
  return Scheme + ":" + Version + ":" + CName + ":" + CType + ":" + ServiceName + ":" + Region + ":" +
         ScopeSegment() + ":" + ServiceInstance + ":" + ResourceType + ":" + Resource;
}

CRN Parse(const std::string& text) {
  if (text.empty()) return CRN{};
  auto seg = SplitAll(text, ':');
  // Ten segments need exactly nine colons; "crn:x" gives two parts and throws.
  if (seg.size() != 10 || seg[0] != "crn") throw MalformedCRN();
  CRN c;
  c.Scheme = seg[0];
  c.Version = seg[1];
  c.CName = seg[2];
  c.CType = seg[3];
  c.ServiceName = seg[4];
  c.Region = seg[5];
  // An empty scope segment leaves both scope fields empty; "a/1234" gives type "a" and scope
  // "1234", while "a/b/c" or "ab" throws MalformedScope.
  if (!seg[6].empty()) {
    auto scope = SplitAll(seg[6], '/');
    if (scope.size() != 2) throw MalformedScope();
    c.ScopeType = scope[0];
    c.Scope = scope[1];
  }
  c.ServiceInstance = seg[7];
  c.ResourceType = seg[8];
  c.Resource = seg[9];
  return c;
}

void to_json(nlohmann::json& j, const CRN& c) { j = c.String(); }
void to_json(nlohmann::ordered_json& j, const CRN& c) { j = c.String(); }
void from_json(const nlohmann::json& j, CRN& c) { FromJson(j, c); }
void from_json(const nlohmann::ordered_json& j, CRN& c) { FromJson(j, c); }

}  // namespace sdk::crn
