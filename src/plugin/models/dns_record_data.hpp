#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "plugin/models/json_fields.hpp"
#include "plugin/utils/utils.hpp"

// The typed "data" blocks of LOC, SRV and CAA records. The record itself
// keeps "data" as received; the blocks give its members their labels, their
// command-line options and their checks.
namespace quarn::models {

/// A command-line option that fills one member of a data block.
struct DataOption {
  /// The option's name: the member's JSON key.
  std::string Name;
  /// The option's usage text (not translated).
  std::string Usage;
  /// The member it fills; its type is the option's kind.
  std::variant<std::int64_t*, double*, std::string*> Target;
};

/// The operations every data block has.
class DnsRecordData {
 public:
  virtual ~DnsRecordData() = default;
  /// One option per member, bound to this block.
  virtual std::vector<DataOption> Options() = 0;
  /// Stores the record's name where the block holds one (SRV); others ignore it.
  virtual void SetName(std::string name) = 0;
  /// The display label of a member (by JSON key), "" for a key the block lacks.
  virtual std::string ToI18n(std::string_view member) const = 0;
  /// Upper-cases the members that need it (LOC directions).
  virtual void ToUpper() = 0;
  /// Checks `value` for the field named `field` (the field name, as
  /// "LatDegrees"); throws errors::InvalidUsageError when it is not
  /// acceptable. A field without a rule accepts anything; a value of another
  /// kind than the field's fails the field's rule.
  virtual void Verify(std::string_view field, const utils::Value& value) const = 0;
};

struct LocData final : DnsRecordData {
  std::int64_t LatDegrees = 0;
  std::int64_t LatMinutes = 0;
  std::int64_t LatSeconds = 0;
  std::string LatDirection;
  std::int64_t LongDegrees = 0;
  std::int64_t LongMinutes = 0;
  std::int64_t LongSeconds = 0;
  std::string LongDirection;
  /// Metres.
  double Altitude = 0;
  std::int64_t Size = 0;
  std::int64_t PrecisionHorz = 0;
  std::int64_t PrecisionVert = 0;

  std::vector<DataOption> Options() override;
  void SetName(std::string) override {}
  std::string ToI18n(std::string_view member) const override;
  void ToUpper() override;
  void Verify(std::string_view field, const utils::Value& value) const override;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using D = LocData;
    return Record<D>("LocData", Field("lat_degrees", &D::LatDegrees), Field("lat_minutes", &D::LatMinutes),
                     Field("lat_seconds", &D::LatSeconds), Field("lat_direction", &D::LatDirection),
                     Field("long_degrees", &D::LongDegrees), Field("long_minutes", &D::LongMinutes),
                     Field("long_seconds", &D::LongSeconds), Field("long_direction", &D::LongDirection),
                     Field("altitude", &D::Altitude), Field("size", &D::Size),
                     Field("precision_horz", &D::PrecisionHorz), Field("precision_vert", &D::PrecisionVert));
  }
};

struct SrvData final : DnsRecordData {
  std::string Service;
  std::string Proto;
  std::string Name;
  std::int64_t Priority = 0;
  std::int64_t Weight = 0;
  std::int64_t Port = 0;
  std::string Target;

  std::vector<DataOption> Options() override;
  void SetName(std::string name) override { Name = std::move(name); }
  std::string ToI18n(std::string_view member) const override;
  void ToUpper() override {}
  void Verify(std::string_view field, const utils::Value& value) const override;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using D = SrvData;
    return Record<D>("SrvData", Field("service", &D::Service), Field("proto", &D::Proto),
                     Field("name", &D::Name), Field("priority", &D::Priority), Field("weight", &D::Weight),
                     Field("port", &D::Port), Field("target", &D::Target));
  }
};

struct CaaData final : DnsRecordData {
  std::string Tag;
  std::string Flags;
  std::string Value;

  std::vector<DataOption> Options() override;
  void SetName(std::string) override {}
  std::string ToI18n(std::string_view member) const override;
  void ToUpper() override {}
  void Verify(std::string_view field, const utils::Value& value) const override;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    return Record<CaaData>("CaaData", Field("tag", &CaaData::Tag), Field("flags", &CaaData::Flags),
                           Field("value", &CaaData::Value));
  }
};

}  // namespace quarn::models
