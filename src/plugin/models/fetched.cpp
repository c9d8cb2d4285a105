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

// ApplyEdit, where `all` says that the edit set every member of `after`
// (a member an option wrote), else only those named in `written`.
void Edit(utils::Value& sent, const utils::Value& before, const utils::Value& after, bool all,
          const std::vector<std::string>& written) {
  static const utils::Value kNone = utils::Value::object();
  // A member that was set is compared with what the service sent, not with
  // what the reader assumed for it: the two differ where `sent` lacks it.
  if (!sent.is_object() || !after.is_object() || !(all || before.is_object())) {
    if (all ? sent != after : before != after) sent = after;
    return;
  }
  const auto& was = before.is_object() ? before : kNone;
  for (auto it = was.begin(); it != was.end(); ++it) {
    if (after.contains(it.key())) continue;
    for (auto m = MemberFor(sent, it.key()); m != sent.end(); m = MemberFor(sent, it.key()))
      sent.erase(std::string(m.key()));
  }
  for (auto it = after.begin(); it != after.end(); ++it) {
    const bool set = all || std::find(written.begin(), written.end(), it.key()) != written.end();
    auto old = was.find(it.key());
    if (!set && old != was.end() && *old == it.value()) continue;
    auto m = MemberFor(sent, it.key());
    if (m == sent.end())
      Insert(sent, after, it.key(), it.value());
    else if (set || old != was.end())
      Edit(m.value(), old != was.end() ? *old : utils::Value(), it.value(), set, {});
    else
      m.value() = it.value();
  }
}

}  // namespace

void ApplyEdit(utils::Value& sent, const utils::Value& before, const utils::Value& after,
               const std::vector<std::string>& written) {
  Edit(sent, before, after, false, written);
}

}  // namespace quarn::models
