#pragma once

#include <optional>

#include "plugin/models/json_fields.hpp"
#include "plugin/models/response.hpp"

// Whether the service issues and serves the zone's universal certificate.
namespace quarn::models {

struct UniversalSSLSettings {
  /// Absent when the answer holds no value.
  std::optional<bool> Enabled;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    return Record<UniversalSSLSettings>("UniversalSSLSettings",
                                        Field("enabled", &UniversalSSLSettings::Enabled));
  }
};

using UniversalSSLSettingsResponse = Envelope<UniversalSSLSettings>;

}  // namespace quarn::models
