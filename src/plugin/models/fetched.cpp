#include "plugin/models/fetched.hpp"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace quarn::models {
namespace {

// The member of `object` the reader takes for `key`: the one of that key,
// else the first whose key equals it ignoring letter case.
utils::Value::iterator MemberFor(utils::Value& object, const std::string& key) {
  auto it = object.find(key);
  if (it != object.end()) return it;
  for (it = object.begin(); it != object.end(); ++it)
    if (json_fields::detail::EqualFold(it.key(), key)) return it;
  return object.end();
}

// Adds `key`, which `object` lacks, where the edited record's JSON `order`
// places it among the members `object` shares with it: after the nearest one
// before it, else before the nearest one after it, else last.
void Insert(utils::Value& object, const utils::Value& order, const std::string& key, utils::Value value) {
  std::vector<std::string> keys;
  for (auto it = order.begin(); it != order.end(); ++it) keys.push_back(it.key());
  const auto at = std::find(keys.begin(), keys.end(), key) - keys.begin();
  std::string after, before;
  for (auto i = at - 1; i >= 0 && after.empty(); --i)
    if (auto m = MemberFor(object, keys[i]); m != object.end()) after = m.key();
  for (auto i = at + 1; after.empty() && i < static_cast<std::ptrdiff_t>(keys.size()) && before.empty(); ++i)
    if (auto m = MemberFor(object, keys[i]); m != object.end()) before = m.key();
  if (after.empty() && before.empty()) {
    object[key] = std::move(value);
    return;
  }
  utils::Value out = utils::Value::object();
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (it.key() == before) out[key] = value;
    out[it.key()] = std::move(it.value());
    if (it.key() == after) out[key] = value;
  }
  object = std::move(out);
}

}  // namespace

void ApplyEdit(utils::Value& sent, const utils::Value& before, const utils::Value& after) {
  if (!sent.is_object() || !before.is_object() || !after.is_object()) {
    if (before != after) sent = after;
    return;
  }
  for (auto it = before.begin(); it != before.end(); ++it) {
    if (after.contains(it.key())) continue;
    for (auto m = MemberFor(sent, it.key()); m != sent.end(); m = MemberFor(sent, it.key()))
      sent.erase(std::string(m.key()));
  }
  for (auto it = after.begin(); it != after.end(); ++it) {
    auto was = before.find(it.key());
    if (was != before.end() && *was == it.value()) continue;
    auto m = MemberFor(sent, it.key());
    if (m == sent.end())
      Insert(sent, after, it.key(), it.value());
    else if (was != before.end())
      ApplyEdit(m.value(), *was, it.value());
    else
      m.value() = it.value();
  }
}

}  // namespace quarn::models
