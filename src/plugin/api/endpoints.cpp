/*
 * Picks the base URLs a run starts with from the host API endpoint and the environment variables,
 * then the service base for each instance. EnvironmentEndpoints runs first. Its result, together
 * with an instance's service name, is later given to QuarnEndpointFor.
 */
#include "plugin/api/endpoints.hpp"

#include "sdk/skyvar/env.hpp"

namespace quarn::api {

Endpoints EnvironmentEndpoints(std::string_view hostAPIEndpoint) {
  Endpoints out;
  // This is a plain substring test, so "test" anywhere makes staging, for example "mytesthost". An
  // empty host is production.
  out.staging = hostAPIEndpoint.find("test") != std::string_view::npos ||
                hostAPIEndpoint.find("stage1") != std::string_view::npos;
  // In staging, quarn stays empty. QuarnEndpointFor fills it in later from the service name.
  if (out.staging) {
    out.rc = STAGING_RC_ENDPOINT;
    out.catalog = std::string(STAGING_CATALOG_ENDPOINT) + std::string(CATALOG_API_PATH);
  } else {
    out.quarn = PRODUCTION_QUARN_ENDPOINT;
    out.rc = PRODUCTION_RC_ENDPOINT;
    out.catalog = std::string(PRODUCTION_CATALOG_ENDPOINT) + std::string(CATALOG_API_PATH);
  }
  // The overrides are applied after the environment choice, so a present variable wins in both
  // environments, even when its value is empty.
  if (sdk::skyvar::HasEnv(QUARN_RC_ENDPOINT_ENV)) out.rc = sdk::skyvar::Getenv(QUARN_RC_ENDPOINT_ENV);
  if (sdk::skyvar::HasEnv(QUARN_CATALOG_ENDPOINT_ENV))
    out.catalog = sdk::skyvar::Getenv(QUARN_CATALOG_ENDPOINT_ENV) + std::string(CATALOG_API_PATH);
  return out;
}

std::string QuarnEndpointFor(const Endpoints& endpoints, std::string_view serviceName,
                             const std::string& current) {
  // This check comes first, so the variable beats both the staging service table and `current`.
  if (sdk::skyvar::HasEnv(QUARN_API_ENDPOINT_ENV)) return sdk::skyvar::Getenv(QUARN_API_ENDPOINT_ENV);
  if (!endpoints.staging) return current;
  if (serviceName == SERVICE_NAME) return std::string(STAGING_QUARN_ENDPOINT);
  if (serviceName == SERVICE_NAME_CI) return std::string(INTEGRATION_QUARN_ENDPOINT);
  if (serviceName == SERVICE_NAME_DEV) return std::string(DEVELOPMENT_QUARN_ENDPOINT);
  // An unknown service name in staging gives an empty base.
  return "";
}

}  // namespace quarn::api
