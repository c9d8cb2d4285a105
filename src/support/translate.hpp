#pragma once

#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "support/embedded.hpp"

// Message catalogs and the translate functions over them, shared by the
// runtime's catalogs and the plug-in's.
namespace support {

/// A value for a template field, kept in its printed form.
class TemplateValue {
 public:
  TemplateValue(std::string text) : text_(std::move(text)) {}
  TemplateValue(std::string_view text) : text_(text) {}
  TemplateValue(const char* text) : text_(text) {}
  TemplateValue(bool value) : text_(value ? "true" : "false") {}
  template <std::integral I>
    requires(!std::same_as<I, bool> && !std::same_as<I, char>)
  TemplateValue(I value) : text_(std::to_string(value)) {}
  TemplateValue(double value);

  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

/// Template field name to value.
using TemplateValues = std::map<std::string, TemplateValue, std::less<>>;

/// Hashes text of any string type alike, so a catalog is searched by a
/// string_view without making a string of it.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

/// Catalog id to translation.
using Catalog = std::unordered_map<std::string, std::string, TextHash, std::equal_to<>>;

/// A translate function: catalog id and field values to text.
using TranslateFunc = std::function<std::string(std::string_view id, const TemplateValues& values)>;

/// Adds the entries of a catalog file (a JSON array of {"id","translation"}
/// objects) to `catalog`; throws std::runtime_error when it cannot be parsed.
void ParseCatalog(std::string_view bytes, Catalog& catalog);

/// Adds the entries of the compiled catalog called `name` to `catalog`, as
/// ParseCatalog would from its file; false when no catalog has that name.
bool AddCompiled(const std::vector<CompiledCatalog>& catalogs, std::string_view name, Catalog& catalog);

/// Replaces every {{.Name}} of `text` with its value; "<no value>" for a name
/// `values` lacks.
std::string FillFields(std::string_view text, const TemplateValues& values);

/// The names of the {{.Name}} fields of `text`, sorted, without repeats.
std::vector<std::string> FieldNames(std::string_view text);

/// The translate function answering from `catalog`: an id without an entry
/// comes back unchanged (fields unfilled), an entry has its fields filled.
TranslateFunc MakeTranslateFunc(std::shared_ptr<const Catalog> catalog);

/// Language tags of a locale text: split at ",", ";" and ".", trimmed,
/// lower-cased with "_" as "-"; empty pieces dropped.
std::vector<std::string> LanguageTags(std::string_view text);

/// The tag and each shorter prefix ending before a "-", longest first
/// (zh-hans-cn: zh-hans-cn, zh-hans, zh).
std::vector<std::string> TagCandidates(std::string_view tag);

}  // namespace support
