#pragma once

#include <string>
#include <string_view>

// Where the service, the resource controller and the resource catalog live.
// Every base URL of the program is written here and nowhere else.
namespace quarn::api {

/// Service API bases, one per service environment.
inline constexpr std::string_view PRODUCTION_QUARN_ENDPOINT = "https://api.quarnline.cloud.orvane.com";
inline constexpr std::string_view STAGING_QUARN_ENDPOINT = "https://api.quarnline.test.cloud.orvane.com";
inline constexpr std::string_view INTEGRATION_QUARN_ENDPOINT = "https://api.quarnline.int.cloud.orvane.com";
inline constexpr std::string_view DEVELOPMENT_QUARN_ENDPOINT = "https://api.quarnline.dev.cloud.orvane.com";

/// Resource-controller bases.
inline constexpr std::string_view PRODUCTION_RC_ENDPOINT = "https://resource-controller.cloud.orvane.com";
inline constexpr std::string_view STAGING_RC_ENDPOINT = "https://resource-controller.test.cloud.orvane.com";

/// Resource-catalog bases, without the API path that CATALOG_API_PATH adds.
inline constexpr std::string_view PRODUCTION_CATALOG_ENDPOINT = "https://resource-catalog.cloud.orvane.com";
inline constexpr std::string_view STAGING_CATALOG_ENDPOINT = "https://resource-catalog.test.cloud.orvane.com";
inline constexpr std::string_view CATALOG_API_PATH = "/api/v1";

/// Environment variables that, when present (even empty), replace a base.
inline constexpr const char* QUARN_API_ENDPOINT_ENV = "QUARN_API_ENDPOINT";
inline constexpr const char* QUARN_RC_ENDPOINT_ENV = "QUARN_RC_ENDPOINT";
/// Replaces the catalog base; CATALOG_API_PATH is still appended.
inline constexpr const char* QUARN_CATALOG_ENDPOINT_ENV = "QUARN_CATALOG_ENDPOINT";

/// CRN service names of the service's instances.
inline constexpr std::string_view SERVICE_NAME = "quarnline-svcs";
inline constexpr std::string_view SERVICE_NAME_CI = "quarnline-svcs-ci";
inline constexpr std::string_view SERVICE_NAME_DEV = "quarnline-svcs-dev";

/// The bases a run starts with.
struct Endpoints {
  /// Whether the host targets the staging environment.
  bool staging = false;
  /// The service API base; empty in staging until the instance is known.
  std::string quarn;
  std::string rc;
  /// Ends in CATALOG_API_PATH.
  std::string catalog;
};

/// The bases for the host API endpoint: staging when it contains "test" or
/// "stage1", else production; then QUARN_RC_ENDPOINT and QUARN_CATALOG_ENDPOINT
/// replace the controller and catalog bases when they are present.
Endpoints EnvironmentEndpoints(std::string_view hostAPIEndpoint);

/// The service API base for an instance of `serviceName`: QUARN_API_ENDPOINT
/// when present, whatever its value; else in staging the base of the service
/// environment the name selects ("" for an unknown name); else `current`.
std::string QuarnEndpointFor(const Endpoints& endpoints, std::string_view serviceName,
                             const std::string& current);

}  // namespace quarn::api
