/*
 * A table test. Each case sets or unsets the three override variables in a ScopedEnv and builds
 * the endpoints from the host. It then checks the service base that QuarnEndpointFor returns, with
 * endpoints.quarn as `current`, along with the controller and catalog bases.
 */
#include "plugin/api/endpoints.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "tests/support/scoped_env.hpp"

namespace quarn::api {
namespace {

// Turns the string_view constants into strings so they can be concatenated and compared.
std::string S(std::string_view v) {
  return std::string(v);
}

TEST(Endpoints, FollowTheHostEnvironmentTheServiceNameAndTheOverrides) {
  struct Case {
    const char* name;
    std::string hostAPI;
    std::string serviceName;
    std::optional<std::string> apiEnv, rcEnv, catalogEnv;
    std::string quarn, rc, catalog;
  };
  // The expected catalogs spell out "/api/v1" literally instead of using CATALOG_API_PATH.
  const std::string prodCatalog = S(PRODUCTION_CATALOG_ENDPOINT) + "/api/v1";
  const std::string stageCatalog = S(STAGING_CATALOG_ENDPOINT) + "/api/v1";
  // In production the service name is ignored, even an unknown one. When all three variables are
  // present but empty, the catalog becomes just "/api/v1".
  const Case cases[] = {
      {"production",
       "https://cloud.orvane.com",
       "quarnline-svcs-dev",
       {},
       {},
       {},
       S(PRODUCTION_QUARN_ENDPOINT),
       S(PRODUCTION_RC_ENDPOINT),
       prodCatalog},
      {"production, unknown service",
       "https://cloud.orvane.com",
       "other",
       {},
       {},
       {},
       S(PRODUCTION_QUARN_ENDPOINT),
       S(PRODUCTION_RC_ENDPOINT),
       prodCatalog},
      {"test anywhere is staging",
       "https://api.mytesthost.example",
       "quarnline-svcs",
       {},
       {},
       {},
       S(STAGING_QUARN_ENDPOINT),
       S(STAGING_RC_ENDPOINT),
       stageCatalog},
      {"stage1 is staging",
       "https://stage1.cloud.orvane.com",
       "quarnline-svcs-ci",
       {},
       {},
       {},
       S(INTEGRATION_QUARN_ENDPOINT),
       S(STAGING_RC_ENDPOINT),
       stageCatalog},
      {"staging development",
       "https://test.cloud.orvane.com",
       "quarnline-svcs-dev",
       {},
       {},
       {},
       S(DEVELOPMENT_QUARN_ENDPOINT),
       S(STAGING_RC_ENDPOINT),
       stageCatalog},
      {"staging, unknown service",
       "https://test.cloud.orvane.com",
       "databases",
       {},
       {},
       {},
       "",
       S(STAGING_RC_ENDPOINT),
       stageCatalog},
      {"no host endpoint is production",
       "",
       "",
       {},
       {},
       {},
       S(PRODUCTION_QUARN_ENDPOINT),
       S(PRODUCTION_RC_ENDPOINT),
       prodCatalog},
      {"overrides in production", "https://cloud.orvane.com", "quarnline-svcs", "http://127.0.0.1:1",
       "http://127.0.0.1:2", "http://127.0.0.1:3", "http://127.0.0.1:1", "http://127.0.0.1:2",
       "http://127.0.0.1:3/api/v1"},
      {"overrides in staging", "https://test.cloud.orvane.com", "other", "http://127.0.0.1:1",
       "http://127.0.0.1:2", "http://127.0.0.1:3", "http://127.0.0.1:1", "http://127.0.0.1:2",
       "http://127.0.0.1:3/api/v1"},
      {"present but empty still wins", "https://cloud.orvane.com", "quarnline-svcs", "", "", "", "", "",
       "/api/v1"},
      // The controller override does not turn off the staging service table.
      {"staging with only the controller moved",
       "https://test.cloud.orvane.com",
       "quarnline-svcs",
       {},
       "http://127.0.0.1:2",
       {},
       S(STAGING_QUARN_ENDPOINT),
       "http://127.0.0.1:2",
       stageCatalog},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::ScopedEnv env;
    // Each variable is either set or explicitly unset, so a value from the surrounding environment
    // cannot reach a case that expects none.
    auto setOrUnset = [&](const char* name, const std::optional<std::string>& value) {
      if (value)
        env.Set(name, *value);
      else
        env.Unset(name);
    };
    setOrUnset("QUARN_API_ENDPOINT", c.apiEnv);
    setOrUnset("QUARN_RC_ENDPOINT", c.rcEnv);
    setOrUnset("QUARN_CATALOG_ENDPOINT", c.catalogEnv);

    Endpoints endpoints = EnvironmentEndpoints(c.hostAPI);
    // endpoints.quarn is passed as `current`. It holds the production base, or "" in staging.
    EXPECT_EQ(QuarnEndpointFor(endpoints, c.serviceName, endpoints.quarn), c.quarn);
    EXPECT_EQ(endpoints.rc, c.rc);
    EXPECT_EQ(endpoints.catalog, c.catalog);
  }
}

}  // namespace
}  // namespace quarn::api
