#include <CLI/CLI.hpp>
#include <algorithm>

#include "plugin/command/cli/app.hpp"

namespace quarn::cli {
namespace {

// CLI11's spelling of a flag's names: "-i,--instance".
std::string ParserNames(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) {
    if (!out.empty()) out += ",";
    out += (n.size() == 1 ? "-" : "--") + n;
  }
  return out;
}

// The form the parser reads without guessing: the name with its own dashes
// and the value joined by "=" (or as the next argument when empty, which "="
// cannot carry).
void Canonical(const std::vector<std::string>& names, bool boolean, const std::string& name,
               const std::optional<std::string>& value, std::vector<std::string>& out) {
  std::string longest = name;
  for (const auto& n : names)
    if (n.size() > longest.size()) longest = n;
  std::string option = (longest.size() == 1 ? "-" : "--") + longest;
  if (!value) {
    out.push_back(option);
  } else if (boolean || (!value->empty() && option.starts_with("--"))) {
    out.push_back(option + "=" + *value);
  } else {
    out.push_back(option);
    out.push_back(*value);
  }
}

}  // namespace

Context::Context(const App& app, const Command* command) : app_(app), command_(command) {}

void Context::Parse(const std::vector<Flag>& flags, const std::vector<std::string>& args) {
  slots_.clear();
  args_.clear();
  for (const auto& flag : flags) {
    Slot slot;
    slot.names = FlagNames(flag);
    std::visit(
        [&](const auto& f) {
          using F = std::decay_t<decltype(f)>;
          if constexpr (std::is_same_v<F, BoolFlag>) {
            slot.value = false;
          } else {
            slot.value = f.Value;
          }
        },
        flag);
    slots_.push_back(std::move(slot));
  }

  // Rewrite every option the command knows into one spelling, taking its
  // value from the next argument when it has none of its own, whatever that
  // argument looks like. Unknown options stay as they are for the parser to
  // reject.
  std::vector<std::string> line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--") {
      line.insert(line.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
      break;
    }
    if (a.size() < 2 || a[0] != '-') {
      line.push_back(a);
      continue;
    }
    std::string body = a.substr(a[1] == '-' ? 2 : 1);
    auto eq = body.find('=');
    std::string name = body.substr(0, eq);
    std::optional<std::string> value;
    if (eq != std::string::npos) value = body.substr(eq + 1);
    const Slot* slot = Find(name);
    if (slot == nullptr || body.empty() || body[0] == '-') {
      line.push_back(a);
      continue;
    }
    bool boolean = std::holds_alternative<bool>(slot->value);
    if (!value && !boolean && i + 1 < args.size()) value = args[++i];
    Canonical(slot->names, boolean, name, value, line);
  }

  CLI::App parser;
  parser.set_help_flag();
  parser.allow_extras(false);
  std::vector<CLI::Option*> options;
  for (auto& slot : slots_) {
    std::string names = ParserNames(slot.names);
    CLI::Option* option = std::visit(
        [&](auto& v) -> CLI::Option* {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, bool>) {
            return parser.add_flag(names, v);
          } else if constexpr (std::is_same_v<V, std::vector<std::string>>) {
            return parser.add_option(names, v)->allow_extra_args(false);
          } else {
            return parser.add_option(names, v);
          }
        },
        slot.value);
    option->multi_option_policy(std::holds_alternative<std::vector<std::string>>(slot.value)
                                    ? CLI::MultiOptionPolicy::TakeAll
                                    : CLI::MultiOptionPolicy::TakeLast);
    options.push_back(option);
  }
  parser.add_option("arguments", args_);

  std::reverse(line.begin(), line.end());
  try {
    parser.parse(line);
  } catch (const CLI::ParseError& e) {
    throw UsageError(e.what());
  }

  for (std::size_t i = 0; i < slots_.size(); ++i) {
    slots_[i].set = options[i]->count() > 0;
    std::visit(
        [&](const auto& f) {
          if (f.Destination == nullptr) return;
          using D = std::decay_t<decltype(*f.Destination)>;
          *f.Destination = std::get<D>(slots_[i].value);
        },
        flags[i]);
  }
}

const Context::Slot* Context::Find(std::string_view name) const {
  for (const auto& slot : slots_)
    if (std::find(slot.names.begin(), slot.names.end(), name) != slot.names.end()) return &slot;
  return nullptr;
}

template <class T>
T Context::Get(std::string_view name) const {
  const Slot* slot = Find(name);
  if (slot == nullptr || !std::holds_alternative<T>(slot->value)) return T{};
  return std::get<T>(slot->value);
}

bool Context::IsSet(std::string_view name) const {
  const Slot* slot = Find(name);
  return slot != nullptr && slot->set;
}

std::string Context::String(std::string_view name) const {
  return Get<std::string>(name);
}

bool Context::Bool(std::string_view name) const {
  return Get<bool>(name);
}

int Context::Int(std::string_view name) const {
  return Get<int>(name);
}

double Context::Float64(std::string_view name) const {
  return Get<double>(name);
}

std::vector<std::string> Context::StringSlice(std::string_view name) const {
  return Get<std::vector<std::string>>(name);
}

}  // namespace quarn::cli
