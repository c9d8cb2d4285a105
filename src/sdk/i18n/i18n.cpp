/*
 * Chooses and holds the translate function for the runtime's own texts. The catalog asset names
 * are normalised once into a sorted table of locale keys. Tfunc walks the locale texts, turns them
 * into tags and candidate prefixes, and loads the first catalog whose key matches, falling back to
 * en-us. LoadAsset loads each catalog once under a mutex, from a compiled table when one exists
 * and otherwise by parsing the asset. The current function is one process-wide value: SetT
 * replaces it, and T returns ids unchanged until one is set.
 */
#include "sdk/i18n/i18n.hpp"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include <fmt/format.h>

#include "sdk/abort.hpp"
#include "sdk/resources/resources.hpp"

namespace sdk::i18n {
namespace {

constexpr std::string_view kSuffix = ".all.json";

// Empty until SetT stores a function; T checks for that state.
support::TranslateFunc& Current() {
  static support::TranslateFunc t;
  return t;
}

// "i18n/resources/zh_Hans.all.json" -> "zh-hans".
std::string NormalizeLocale(std::string_view name) {
  auto slash = name.rfind('/');
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  if (name.ends_with(kSuffix)) name.remove_suffix(kSuffix.size());
  std::string key;
  // The cast to unsigned char keeps tolower defined for bytes above 127.
  for (char c : name) key += c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

// The catalog table: normalised locale -> asset name, in sorted order so a
// prefix that finds two keys (zh) always takes the same one.
const std::map<std::string, std::string>& SupportedLocales() {
  static const std::map<std::string, std::string> table = [] {
    std::map<std::string, std::string> t;
    // If two asset names normalise to the same key, the later one in AssetNames order wins.
    for (const auto& name : resources::AssetNames()) t[NormalizeLocale(name)] = name;
    return t;
  }();
  return table;
}

// Catalogs loaded so far, by asset name; each is loaded once.
support::TranslateFunc LoadAsset(const std::string& name) {
  static std::mutex mu;
  static std::map<std::string, std::shared_ptr<support::Catalog>> loaded;
  std::lock_guard lock(mu);
  // operator[] inserts an empty entry; it is filled only after a successful load, so a load that
  // throws is retried on the next call.
  auto& catalog = loaded[name];
  if (!catalog) {
    auto c = std::make_shared<support::Catalog>();
    // The asset bytes are read and parsed only when no compiled table holds this name.
    if (!support::AddCompiled(resources::detail::CompiledCatalogs(), name, *c)) {
      std::string bytes;
      try {
        bytes = resources::Asset(name);
      } catch (const std::exception& e) {
        throw Abort(fmt::format("Could not load asset '{}': {}", name, e.what()));
      }
      try {
        support::ParseCatalog(bytes, *c);
      } catch (const std::exception& e) {
        throw Abort(fmt::format("Could not load translations '{}': {}", name, e.what()));
      }
    }
    catalog = c;
  }
  return support::MakeTranslateFunc(catalog);
}

// A tag whose primary language has no catalog cannot match one.
bool KnownLanguage(const std::string& tag) {
  // The part before the first '-', or the whole tag when it has none; "zh-hant" gives "zh".
  auto primary = tag.substr(0, tag.find('-'));
  const auto& table = SupportedLocales();
  return std::any_of(table.begin(), table.end(),
                     [&](const auto& kv) { return kv.first.substr(0, kv.first.find('-')) == primary; });
}

}  // namespace

// at() throws when no asset normalises to en-us.
void Init() { SetT(LoadAsset(SupportedLocales().at("en-us"))); }

support::TranslateFunc Tfunc(const std::vector<std::string>& localeTexts) {
  const auto& table = SupportedLocales();
  for (const auto& text : localeTexts) {
    if (text.empty()) continue;
    // An exact "en_US" ends the search at once, so later texts are never tried.
    if (text == "en_US") break;
    for (auto tag : support::LanguageTags(text)) {
      if (!KnownLanguage(tag)) continue;
      if (tag == "zh-cn" || tag == "zh-sg") tag = "zh-hans";
      if (tag == "zh-hk" || tag == "zh-tw") tag = "zh-hant";
      // Prefix match over the sorted keys: the candidate "fr" finds "fr-fr", and "zh" takes the
      // first zh key in order.
      for (const auto& candidate : support::TagCandidates(tag)) {
        for (const auto& [key, name] : table)
          if (key.starts_with(candidate)) return LoadAsset(name);
      }
    }
  }
  return LoadAsset(table.at("en-us"));
}

void SetT(support::TranslateFunc t) { Current() = std::move(t); }

std::string T(std::string_view id, const support::TemplateValues& values) {
  auto& t = Current();
  if (!t) return std::string(id);
  return t(id, values);
}

}  // namespace sdk::i18n
