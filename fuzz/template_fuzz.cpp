// Help templates are ours, but the engine must hold for any text: parsing and
// running it either renders or throws the template's own error.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "support/texttemplate.hpp"

using support::texttemplate::Value;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  static const Value dot = Value::Record({
      {"Name", "dns-records"},
      {"Usage", "List DNS records"},
      {"Flags", Value::List{Value::Record({{"Name", "i, instance"}, {"Usage", "Instance"}}),
                            Value::Record({{"Name", "output"}, {"Usage", ""}})}},
      {"Count", 3},
      {"Hidden", false},
      {"Names", Value::Map{{"a", "1"}, {"b", "2"}}},
  });
  try {
    auto t = support::texttemplate::Template::Parse("fuzz", text);
    (void)t.Execute(dot);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
