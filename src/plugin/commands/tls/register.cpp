/*
 * Defines the TLS setting ids and the option names of tls-settings-update, and registers the two
 * TLS commands.
 */
#include <memory>

#include "plugin/commands/tls/tls.hpp"
#include "support/early_init.hpp"

namespace quarn::tls {

// Each entry becomes one read task in tls-settings, and TLSValues::Show walks the entries in this
// order.
QUARN_EARLY_INIT const std::vector<std::string> SETTINGS = {"ssl", "universal", "tls_1_2_only", "tls_1_3",
                                                            "min_tls_version"};
QUARN_EARLY_INIT const std::string OPTION_MODE = "mode";
QUARN_EARLY_INIT const std::string OPTION_UNIVERSAL = "universal";
QUARN_EARLY_INIT const std::string OPTION_TLS_1_2_ONLY = "tls-1-2-only";
QUARN_EARLY_INIT const std::string OPTION_TLS_1_3 = "tls-1-3";
QUARN_EARLY_INIT const std::string OPTION_MIN_TLS_VERSION = "min-tls-version";

void Register() {
  command::Commands.push_back(std::make_unique<TLSSettingsShow>());
  command::Commands.push_back(std::make_unique<TLSSettingsUpdate>());
}

}  // namespace quarn::tls
