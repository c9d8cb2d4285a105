/*
 * Implements the combined operations of the repository, each applying one change to the host store
 * and then to the Zudov Foundry store, and the factories that build it. NewCoreConfig resolves the
 * default paths, and NewCoreConfigFromPath wraps each path in a disk persistor.
 * NewCoreConfigFromPersistor then creates both stores with the same error handler and joins them.
 */
#include "sdk/skyvar/configuration/core_config/repository.hpp"

#include "sdk/skyvar/configuration/config_helpers/config_helpers.hpp"

namespace sdk::core_config {

// Each step of a combined operation saves its own file; a failed first step
// has gone to the handler and does not stop the second.

void repository::ClearSession() {
  host_->ClearSession();
  cf_->ClearSession();
}

void repository::SetColorEnabled(const std::string& enabled) {
  host_->SetColorEnabled(enabled);
  cf_->SetColorEnabled(enabled);
}

void repository::SetLocale(const std::string& locale) {
  host_->SetLocale(locale);
  cf_->SetLocale(locale);
}

void repository::SetSSLDisabled(bool disabled) {
  host_->SetSSLDisabled(disabled);
  cf_->SetSSLDisabled(disabled);
}

void repository::SetTrace(const std::string& trace) {
  host_->SetTrace(trace);
  cf_->SetTrace(trace);
}

void repository::UnsetAPI() {
  host_->UnsetAPI();
  // The host's Pexar flag is cleared along with its API, and the Zudov Foundry store is unset
  // last.
  host_->SetPexarTargeted(false);
  cf_->UnsetAPI();
}

std::string repository::UserEmail() const {
  std::string email = host_->UserEmail();
  // An empty host email falls back to the Zudov Foundry store, which is read only in that case.
  return email.empty() ? cf_->UserEmail() : email;
}

std::shared_ptr<ReadWriter> NewCoreConfig(ErrorHandler errHandler) {
  return NewCoreConfigFromPath(config_helpers::CFConfigFilePath(), config_helpers::ConfigFilePath(),
                               std::move(errHandler));
}

std::shared_ptr<ReadWriter> NewCoreConfigFromPath(const std::string& cfConfigPath,
                                                  const std::string& qvConfigPath, ErrorHandler errHandler) {
  return NewCoreConfigFromPersistor(std::make_shared<configuration::DiskPersistor>(cfConfigPath),
                                    std::make_shared<configuration::DiskPersistor>(qvConfigPath),
                                    std::move(errHandler));
}

std::shared_ptr<ReadWriter> NewCoreConfigFromPersistor(std::shared_ptr<configuration::Persistor> cfPersistor,
                                                       std::shared_ptr<configuration::Persistor> qvPersistor,
                                                       ErrorHandler errHandler) {
  // errHandler is copied into the first store and moved into the second, so both report to the
  // same handler.
  auto cf = createCFConfigFromPersistor(std::move(cfPersistor), errHandler);
  auto host = createSkyvarConfigFromPersistor(std::move(qvPersistor), std::move(errHandler));
  return std::make_shared<repository>(std::move(host), std::move(cf));
}

}  // namespace sdk::core_config
