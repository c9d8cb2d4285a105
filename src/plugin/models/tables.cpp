#include "plugin/models/tables.hpp"

#include <memory>
#include <mutex>
#include <vector>

#include "plugin/i18n/i18n.hpp"

namespace quarn::models {
namespace {

struct Current {
  std::mutex mu;
  const Tables* tables = nullptr;
  // Every table built so far, so that a reference handed out stays valid.
  std::vector<std::unique_ptr<const Tables>> kept;
};

Current& State() {
  static Current state;
  return state;
}

const Tables& Keep(Current& s, Tables tables) {
  s.kept.push_back(std::make_unique<const Tables>(std::move(tables)));
  s.tables = s.kept.back().get();
  return *s.tables;
}

}  // namespace

Tables BuildTables(const support::TranslateFunc& t) {
  auto T = [&t](std::string_view id) { return t(id, {}); };
  Tables m;
  m.accessRuleScopeMap = {{"account", T("instance")}, {"organization", T("instance")}, {"zone", T("domain")}};
  return m;
}

void Setup() {
  auto& s = State();
  std::lock_guard lock(s.mu);
  Keep(s, BuildTables(i18n::CurrentT()));
}

const Tables& Translated() {
  auto& s = State();
  std::lock_guard lock(s.mu);
  if (s.tables == nullptr) return Keep(s, BuildTables(i18n::CurrentT()));
  return *s.tables;
}

}  // namespace quarn::models
