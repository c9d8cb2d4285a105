#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/translate.hpp"

// The runtime's own texts ("OK", "FAILED", prompt and trace texts).
namespace sdk::i18n {

/// Loads the en_US catalog and makes it the current translate function.
/// Start-up calls it first, before anything prints.
void Init();

/// The translate function for the first locale text that matches a built-in
/// catalog (tags split at ",", ";" and "."; zh-cn/zh-sg as zh-hans, zh-hk/zh-tw
/// as zh-hant; shorter prefixes tried after the full tag); en_US otherwise.
support::TranslateFunc Tfunc(const std::vector<std::string>& localeTexts);

/// Replaces the current translate function.
void SetT(support::TranslateFunc t);

/// Translates `id` with the current function.
std::string T(std::string_view id, const support::TemplateValues& values = {});

}  // namespace sdk::i18n
