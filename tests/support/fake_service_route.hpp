/*
 * Holds the data that On creates and RouteBuilder edits, and the match rule that Answer applies.
 * Method and raw path must be equal, a set query must equal the raw query exactly, and every
 * required field must be among the decoded query fields. used is counted against min_uses and
 * max_uses.
 */
#pragma once

// The fake service's routes, shared by its platform servers, whose
// constructor and destructor own them.
#include <algorithm>
#include <string>

#include "tests/support/fake_service.hpp"

namespace testsupport {

// An empty subset always holds. A field holds if any value under its name matches, so a=1 and a=2
// both hold a=2.
inline bool HoldsAll(const FieldMap& fields, const FieldMap& subset) {
  for (const auto& field : subset) {
    auto [first, last] = fields.equal_range(field.first);
    if (std::none_of(first, last, [&](const auto& f) { return f.second == field.second; })) return false;
  }
  return true;
}

struct FakeService::Route {
  std::string method;
  std::string path;
  std::optional<std::string> query;
  FieldMap params;
  int min_uses = 1;
  int max_uses = 1;
  int used = 0;
  bool reported = false;
  Response response;
  Handler handler;

  // The query is decoded again on every call.
  bool Matches(const RecordedRequest& r) const {
    return r.method == method && r.path == path && (!query || r.query == *query) &&
           HoldsAll(r.Params(), params);
  }
  std::string Describe() const {
    std::string text = method + " " + path;
    if (query) text += " query \"" + *query + "\"";
    for (const auto& [name, value] : params) text += " " + name + "=" + value;
    return text;
  }
};

}  // namespace testsupport
