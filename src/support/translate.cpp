/*
 * Builds message catalogs from JSON catalog text or from compiled tables, fills {{.Name}} template
 * fields, wraps a catalog in a translate function, and splits locale text into language tags with
 * fallback prefixes. ParseCatalog and AddCompiled both write into a Catalog where a later entry
 * with an id already present replaces the earlier one. MakeTranslateFunc keeps its catalog alive
 * through a shared pointer and passes each found translation through FillFields. FillFields and
 * FieldNames use the one scanner, ForEachField, so they agree on what counts as a field.
 */
#include "support/translate.hpp"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "support/json_writer.hpp"

namespace support {

// Doubles are printed by the JSON writer's number format, so 0.5 becomes "0.5", as the tests
// expect.
TemplateValue::TemplateValue(double value) : text_(json::FormatNumber(value)) {}

void ParseCatalog(std::string_view bytes, Catalog& catalog) {
  // With exceptions turned off, bad JSON gives a discarded value rather than a library exception,
  // so every failure leaves as std::runtime_error.
  auto doc = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_array()) throw std::runtime_error("catalog is not a JSON array");
  for (const auto& entry : doc) {
    if (!entry.is_object()) throw std::runtime_error("catalog entry is not an object");
    auto id = entry.find("id");
    auto tr = entry.find("translation");
    if (id == entry.end() || !id->is_string() || tr == entry.end() || !tr->is_string())
      throw std::runtime_error("catalog entry lacks a text id or translation");
    // Assignment lets a repeated id overwrite, so the last entry wins. Entries added before a bad
    // entry throws stay in `catalog`.
    catalog[id->get<std::string>()] = tr->get<std::string>();
  }
}

bool AddCompiled(const std::vector<CompiledCatalog>& catalogs, std::string_view name, Catalog& catalog) {
  const CompiledCatalog* compiled = FindCompiled(catalogs, name);
  if (compiled == nullptr) return false;
  // insert_or_assign keeps the same last-wins rule as ParseCatalog when `catalog` already holds an
  // id.
  catalog.reserve(catalog.size() + compiled->size);
  for (std::size_t i = 0; i < compiled->size; ++i)
    catalog.insert_or_assign(std::string(compiled->entries[i].id),
                             std::string(compiled->entries[i].translation));
  return true;
}

namespace {

// Calls f(name, begin, end) for every {{.Name}} field (blanks inside the
// braces allowed); begin/end delimit the whole field in `text`.
template <typename F>
void ForEachField(std::string_view text, F&& f) {
  std::size_t pos = 0;
  while ((pos = text.find("{{", pos)) != std::string_view::npos) {
    auto close = text.find("}}", pos + 2);
    // An unclosed "{{" ends the scan, and the rest of the text is left as it is.
    if (close == std::string_view::npos) return;
    std::string_view inner = text.substr(pos + 2, close - pos - 2);
    while (!inner.empty() && inner.front() == ' ') inner.remove_prefix(1);
    while (!inner.empty() && inner.back() == ' ') inner.remove_suffix(1);
    // Needs the dot plus at least one name character, so "{{.}}" and "{{ x }}" are not fields.
    // Only spaces are trimmed, not tabs.
    bool field = inner.size() > 1 && inner[0] == '.' &&
                 std::all_of(inner.begin() + 1, inner.end(), [](char c) {
                   // The cast keeps bytes above 0x7F from reaching isalnum as negative values.
                   return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
                 });
    if (field) {
      f(inner.substr(1), pos, close + 2);
      pos = close + 2;
    } else {
      // Moving on by only two finds a field nested after a stray "{{". In "{{ {{.A}}" the outer
      // piece fails, and then "{{.A}}" is found.
      pos += 2;
    }
  }
}

}  // namespace

std::string FillFields(std::string_view text, const TemplateValues& values) {
  std::string out;
  std::size_t last = 0;
  ForEachField(text, [&](std::string_view name, std::size_t begin, std::size_t end) {
    out.append(text.substr(last, begin - last));
    // Looking up by string_view works because TemplateValues compares with std::less<>.
    auto it = values.find(name);
    out += it == values.end() ? "<no value>" : it->second.text();
    last = end;
  });
  // Copies whatever follows the last field, or the whole text when there are no fields.
  out.append(text.substr(last));
  return out;
}

std::vector<std::string> FieldNames(std::string_view text) {
  std::vector<std::string> names;
  ForEachField(text, [&](std::string_view name, std::size_t, std::size_t) { names.emplace_back(name); });
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

TranslateFunc MakeTranslateFunc(std::shared_ptr<const Catalog> catalog) {
  return [catalog = std::move(catalog)](std::string_view id, const TemplateValues& values) {
    // The lookup by string_view uses the transparent TextHash and equal_to<>, so no string is
    // built.
    auto it = catalog->find(id);
    // An unknown id comes back with its fields unfilled, e.g. "Unknown {{.N}}".
    if (it == catalog->end()) return std::string(id);
    return FillFields(it->second, values);
  };
}

std::vector<std::string> LanguageTags(std::string_view text) {
  std::vector<std::string> tags;
  std::string cur;
  auto flush = [&] {
    auto b = cur.find_first_not_of(" \t");
    auto e = cur.find_last_not_of(" \t");
    if (b != std::string::npos) tags.push_back(cur.substr(b, e - b + 1));
    cur.clear();
  };
  for (char c : text) {
    // Splitting at "." makes an encoding suffix its own tag: "fr_FR.UTF-8" gives "fr-fr" and
    // "utf-8".
    if (c == ',' || c == ';' || c == '.') {
      flush();
    } else {
      cur += c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  flush();
  return tags;
}

std::vector<std::string> TagCandidates(std::string_view tag) {
  std::vector<std::string> out{std::string(tag)};
  // For "zh-hans-cn", '-' sits at 7, which gives "zh-hans", and then at 2, which gives "zh". The
  // pos > 0 test keeps a leading '-' from producing an empty candidate.
  for (auto pos = tag.rfind('-'); pos != std::string_view::npos && pos > 0; pos = tag.rfind('-', pos - 1)) {
    out.emplace_back(tag.substr(0, pos));
    if (pos == 0) break;
  }
  return out;
}

}  // namespace support
