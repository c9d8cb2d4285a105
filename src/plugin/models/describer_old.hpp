#pragma once

#include <string>
#include <string_view>
#include <vector>

// The older description of a command's JSON input, from which the command
// base builds the help of "--json-str" (GetJsonDesc).
namespace quarn::models {

/// A type that describes a JSON input field by field.
template <class D>
concept DescribesJSON = requires(const D& d, std::string_view field) {
  { d.GetDescription(field) } -> std::convertible_to<std::string>;
  { d.GetJSONSample() } -> std::convertible_to<std::string>;
  { d.GetOptionalFields() } -> std::convertible_to<std::vector<std::string>>;
  { d.GetRequiredFields() } -> std::convertible_to<std::vector<std::string>>;
};

/// A view of a describer that lives at least as long
/// (`GetJsonDesc(models::DnsRecordMX{}, line)`). It calls the operations of
/// the type it was made from, so a record variant such as DnsRecordMX
/// describes itself, not the record it extends.
class DescriberOld {
 public:
  template <DescribesJSON D>
  DescriberOld(const D& d) noexcept  // NOLINT: any describer converts
      : d_(&d),
        description_([](const void* p, std::string_view f) {
          return std::string(static_cast<const D*>(p)->GetDescription(f));
        }),
        sample_([](const void* p) { return std::string(static_cast<const D*>(p)->GetJSONSample()); }),
        optional_([](const void* p) {
          return std::vector<std::string>(static_cast<const D*>(p)->GetOptionalFields());
        }),
        required_([](const void* p) {
          return std::vector<std::string>(static_cast<const D*>(p)->GetRequiredFields());
        }) {}

  /// The description of the named field, possibly several lines; "" when it has none.
  std::string GetDescription(std::string_view field) const { return description_(d_, field); }
  /// A sample of the JSON input, ready to print; "" for none.
  std::string GetJSONSample() const { return sample_(d_); }
  /// The names of the optional fields, in help order.
  std::vector<std::string> GetOptionalFields() const { return optional_(d_); }
  /// The names of the required fields, in help order.
  std::vector<std::string> GetRequiredFields() const { return required_(d_); }

 private:
  const void* d_;
  std::string (*description_)(const void*, std::string_view);
  std::string (*sample_)(const void*);
  std::vector<std::string> (*optional_)(const void*);
  std::vector<std::string> (*required_)(const void*);
};

}  // namespace quarn::models
