#include <CLI/CLI.hpp>
#include <algorithm>

#include "plugin/command/cli/app.hpp"
#include "plugin/command/option_value.hpp"
#include "plugin/errors/errors.hpp"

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

// The option as the parser below is given it and as messages name it: its
// longest name with its own dashes ("--page", "-i").
std::string DashedName(const std::vector<std::string>& names, const std::string& typed) {
  std::string longest = typed;
  for (const auto& n : names)
    if (n.size() > longest.size()) longest = n;
  return (longest.size() == 1 ? "-" : "--") + longest;
}

// The form the parser reads without guessing: the name with its own dashes
// and the value joined by "=" (or as the next argument when empty, which "="
// cannot carry).
void Canonical(const std::string& option, bool boolean, const std::optional<std::string>& value,
               std::vector<std::string>& out) {
  if (!value) {
    out.push_back(option);
  } else if (boolean || (!value->empty() && option.starts_with("--"))) {
    out.push_back(option + "=" + *value);
  } else {
    out.push_back(option);
    out.push_back(*value);
  }
}

// Whether the parser reads `argument` as an option's name at all. What it
// does not ("---force", "-!x") it takes for a positional argument, as it does
// a negative number ("-5"), which some commands take.
bool ParserReadsAsOption(const std::string& argument) {
  std::string name, rest;
  return CLI::detail::split_long(argument, name, rest) || CLI::detail::split_short(argument, name, rest);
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
  // argument looks like; an option without one is refused here. Unknown
  // options stay as they are, for the parser to leave over.
  std::vector<std::string> line;
  // After "--" every argument is a positional one, kept from the parser,
  // which would count "--" itself among the left-over options.
  std::vector<std::string> tail;
  // Arguments that start with a dash but that the parser would take for
  // positional ones: unknown options all the same.
  std::vector<std::string> strays;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--") {
      tail.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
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
      (ParserReadsAsOption(a) ? line : strays).push_back(a);
      continue;
    }
    const std::string option = DashedName(slot->names, name);
    bool boolean = std::holds_alternative<bool>(slot->value);
    if (!value && !boolean) {
      if (i + 1 >= args.size()) {
        throw command::OptionValueMissing(
            option, std::holds_alternative<std::int64_t>(slot->value) ? command::NumberKind::kWhole
                    : std::holds_alternative<double>(slot->value)     ? command::NumberKind::kReal
                                                                      : command::NumberKind::kNone);
      }
      value = args[++i];
    }
    if (boolean && value) (void)command::FlagOptionValue(option, *value);
    Canonical(option, boolean, value, line);
  }

  CLI::App parser;
  parser.set_help_flag();
  // Options the command does not have are left over, to be refused below.
  parser.allow_extras(true);
  std::vector<CLI::Option*> options;
  // Numbers are given to the parser as texts and read here, every value as
  // typed: the parser's own conversion takes an empty value for 0 and reads
  // "0x10", "010" and "1e400" in ways nobody typing them means.
  std::vector<std::vector<std::string>> typed(slots_.size());
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    auto& slot = slots_[i];
    std::string names = ParserNames(slot.names);
    bool several = true;
    CLI::Option* option = std::visit(
        [&](auto& v) -> CLI::Option* {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, bool>) {
            several = false;
            return parser.add_flag(names, v);
          } else if constexpr (std::is_same_v<V, std::vector<std::string>>) {
            return parser.add_option(names, v)->allow_extra_args(false);
          } else if constexpr (std::is_same_v<V, std::string>) {
            several = false;
            return parser.add_option(names, v);
          } else {
            return parser.add_option(names, typed[i])->allow_extra_args(false);
          }
        },
        slot.value);
    option->multi_option_policy(several ? CLI::MultiOptionPolicy::TakeAll : CLI::MultiOptionPolicy::TakeLast);
    options.push_back(option);
  }
  parser.add_option("arguments", args_);

  std::reverse(line.begin(), line.end());
  try {
    parser.parse(line);
  } catch (const CLI::ParseError& e) {
    throw errors::InvalidUsageError(e.what());
  }
  auto unknown = parser.remaining();
  unknown.insert(unknown.end(), strays.begin(), strays.end());
  if (!unknown.empty()) throw command::UnknownOptions(unknown);
  args_.insert(args_.end(), tail.begin(), tail.end());

  for (std::size_t i = 0; i < slots_.size(); ++i) {
    const std::string option = DashedName(slots_[i].names, "");
    for (const auto& text : typed[i]) {
      if (auto* whole = std::get_if<std::int64_t>(&slots_[i].value)) {
        *whole = command::WholeOptionValue(option, text);
      } else if (auto* real = std::get_if<double>(&slots_[i].value)) {
        *real = command::RealOptionValue(option, text);
      }
      slots_[i].typed = text;
    }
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

std::string Context::Typed(std::string_view name) const {
  const Slot* slot = Find(name);
  return slot == nullptr ? "" : slot->typed;
}

std::string Context::String(std::string_view name) const {
  return Get<std::string>(name);
}

bool Context::Bool(std::string_view name) const {
  return Get<bool>(name);
}

std::int64_t Context::Int(std::string_view name) const {
  return Get<std::int64_t>(name);
}

double Context::Float64(std::string_view name) const {
  return Get<double>(name);
}

std::vector<std::string> Context::StringSlice(std::string_view name) const {
  return Get<std::vector<std::string>>(name);
}

}  // namespace quarn::cli
