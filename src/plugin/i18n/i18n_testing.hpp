#pragma once

// Test helpers: run a test in a made-up or built-in locale.
#include <memory>
#include <utility>

#include "plugin/i18n/i18n.hpp"
#include "support/translate.hpp"

namespace quarn::i18n {

/// Makes `t` the plug-in's translate function for the life of the object.
class ScopedT {
 public:
  explicit ScopedT(support::TranslateFunc t) : old_(CurrentT()) { SetT(std::move(t)); }
  ScopedT(const ScopedT&) = delete;
  ScopedT& operator=(const ScopedT&) = delete;
  ~ScopedT() { SetT(std::move(old_)); }

 private:
  support::TranslateFunc old_;
};

/// A translate function over the given entries only.
inline support::TranslateFunc CatalogT(support::Catalog entries) {
  return support::MakeTranslateFunc(std::make_shared<const support::Catalog>(std::move(entries)));
}

}  // namespace quarn::i18n
