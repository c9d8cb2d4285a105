#include <fmt/format.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "plugin/commands/glb/glb.hpp"
#include "plugin/errors/errors.hpp"
#include "plugin/i18n/i18n.hpp"
#include "plugin/models/fetched.hpp"
#include "plugin/utils/number.hpp"
#include "plugin/utils/utils.hpp"
#include "sdk/skyvar/terminal/color.hpp"

namespace quarn::glb {
namespace {

using i18n::T;
using sdk::terminal::EntityNameColor;

constexpr char kEnable[] = "enable_origin";
constexpr char kRemove[] = "remove_origin";

std::vector<std::string> Split(const std::string& text, char at) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (auto to = text.find(at); to != std::string::npos; to = text.find(at, from)) {
    parts.push_back(text.substr(from, to - from));
    from = to + 1;
  }
  parts.push_back(text.substr(from));
  return parts;
}

// Takes the origin's name out of `list`, else its address; the value taken,
// or "" when the list holds neither.
std::string Take(std::vector<std::string>& list, const models::LoadBalancerOrigin& origin) {
  for (const auto* key : {&origin.Name, &origin.Address}) {
    if (utils::ContainsInStringSlices(list, *key)) {
      list = utils::Remove(std::move(list), *key);
      return *key;
    }
  }
  return "";
}

// The list's value for the origin without taking it: its name, else its address.
const std::string* Find(const std::vector<std::string>& list, const models::LoadBalancerOrigin& origin) {
  if (utils::ContainsInStringSlices(list, origin.Name)) return &origin.Name;
  if (utils::ContainsInStringSlices(list, origin.Address)) return &origin.Address;
  return nullptr;
}

bool ParseBool(const std::string& text) {
  for (const char* yes : {"1", "t", "T", "TRUE", "true", "True"})
    if (text == yes) return true;
  for (const char* no : {"0", "f", "F", "FALSE", "false", "False"})
    if (text == no) return false;
  throw std::runtime_error(fmt::format("converting \"{}\" to a boolean: invalid syntax", text));
}

// A weight in decimal notation, read as the real-number options are. A weight
// that is not finite is refused here: JSON has no form for it, so the pool
// could not be sent as the user meant.
double ParseWeight(const std::string& text) {
  double value = 0;
  switch (utils::ParseReal(text, value)) {
    case utils::NumberProblem::kNone:
      return value;
    case utils::NumberProblem::kRange:
      throw std::runtime_error(fmt::format("converting \"{}\" to a number: value out of range", text));
    case utils::NumberProblem::kNotFinite:
      throw std::runtime_error(fmt::format("converting \"{}\" to a number: not a finite number", text));
    case utils::NumberProblem::kSyntax:
      break;
  }
  throw std::runtime_error(fmt::format("converting \"{}\" to a number: invalid syntax", text));
}

// The origin names a not-removed origin already has among the add values.
void CheckNotAdded(const models::LoadBalancerOrigin& origin, const std::vector<std::string>& adds) {
  const std::string item = "name=" + origin.Name;
  for (const auto& add : adds) {
    auto items = Split(add, ',');
    if (!utils::ContainsInStringSlices(items, item)) continue;
    if (origin.CLIOperateAction == kRemove) continue;
    throw errors::InvalidParameter(
        T("Can not add origin '{{.Origin}}', already exist.", {{"Origin", EntityNameColor(origin.Name)}}));
  }
}

// The values no origin took, joined by ",": the enable list's as they stand,
// then those of the disable and remove lists not already named.
std::string NotFound(const OriginEdits& left) {
  std::vector<std::string> names = left.enable;
  for (const auto* list : {&left.disable, &left.remove})
    for (const auto& value : *list)
      if (!utils::ContainsInStringSlices(names, value)) names.push_back(value);
  std::string joined;
  for (const auto& name : names) joined += (joined.empty() ? "" : ",") + name;
  return joined;
}

}  // namespace

models::LoadBalancerOrigin ParseAddOrigin(const std::string& value) {
  models::LoadBalancerOrigin origin;
  for (const auto& item : Split(value, ',')) {
    auto kv = Split(item, '=');
    if (kv.size() != 2) throw errors::InvalidUsageError(T("Invalid parameter of '--add-origin'."));
    const auto& [key, text] = std::pair(kv[0], kv[1]);
    if (key == "name") {
      origin.Name = text;
    } else if (key == "address") {
      origin.Address = text;
    } else if (key == "enabled") {
      origin.Enabled = ParseBool(text);
    } else if (key == "weight") {
      origin.Weight = ParseWeight(text);
    } else {
      throw errors::InvalidUsageError(
          T("Unknow paramter of 'add-origin': '{{.Parameter}}'.", {{"Parameter", EntityNameColor(key)}}));
    }
  }
  if (origin.Name.empty() || origin.Address.empty())
    throw errors::InvalidUsageError(T("Both 'name' and 'address' are required for '--add-origin'."));
  return origin;
}

void EditOrigins(utils::Value& pool, OriginEdits edits) {
  models::FromFetched<models::LoadBalancerPool>(pool);  // what is no pool is not sent back as one
  // The service takes these from the pool's path and its own clock.
  for (const char* key : {"id", "created_on", "modified_on"}) pool.erase(key);

  // Each origin is edited as the program reads it and goes back as the
  // service sent it with those edits, its settings the program does not know
  // (a Host header) kept.
  auto fetched = pool.find("origins");
  const bool hadOrigins = fetched != pool.end() && !fetched->is_null();
  utils::Value kept = utils::Value::array();
  for (const auto& sent : hadOrigins ? *fetched : utils::Value::array()) {
    auto origin = models::FromFetched<models::LoadBalancerOrigin>(sent);
    std::vector<std::string> written;
    if (!Take(edits.enable, origin).empty()) {
      written = {"enabled"};
      origin.CLIOperateAction = kEnable;
      origin.Enabled = true;
    }
    if (const auto* value = Find(edits.disable, origin)) {
      if (origin.CLIOperateAction == kEnable)
        throw errors::InvalidParameter(
            T("Can not set origin '{{.Origin}}' for both '--enable-origin' and '--disable-origin'.",
              {{"Origin", EntityNameColor(*value)}}));
      edits.disable = utils::Remove(std::move(edits.disable), *value);
      written = {"enabled"};
      origin.Enabled = false;
    }
    origin.FailureReason.clear();
    if (!Take(edits.remove, origin).empty()) origin.CLIOperateAction = kRemove;
    if (!edits.add.empty()) CheckNotAdded(origin, edits.add);
    if (origin.CLIOperateAction != kRemove) kept.push_back(models::WithEdits(sent, origin, written));
  }

  if (!edits.enable.empty() || !edits.disable.empty() || !edits.remove.empty())
    throw errors::InvalidParameter(
        T("Can not find origin '{{.Origin}}'.", {{"Origin", EntityNameColor(NotFound(edits))}}));

  for (const auto& add : edits.add) kept.push_back(models::ToJSON(ParseAddOrigin(add)));
  // A pool sent without origins keeps going back without them.
  if (hadOrigins || !kept.empty()) pool["origins"] = std::move(kept);
}

}  // namespace quarn::glb
