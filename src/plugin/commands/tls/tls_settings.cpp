/*
 * Reads the five TLS settings of a domain, one request each, and shows them. Run builds one task
 * per id in SETTINGS. Each task asks the service, passes the answer through Answered and stores it
 * in a shared TLSValues under a mutex. The values, the failures collected by
 * api::ParallelizeSettings and a summary naming the failed settings then go to ShowSettingsGroup.
 */
#include <mutex>
#include <string>
#include <vector>

#include "plugin/api/settings_group.hpp"
#include "plugin/command/settings_group.hpp"
#include "plugin/commands/tls/tls.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"
#include "plugin/models/display.hpp"
#include "sdk/skyvar/terminal/color.hpp"
#include "support/json_writer.hpp"

namespace quarn::tls {

using i18n::T;
using sdk::terminal::EntityNameColor;

namespace {

// The label `map` gives a text value, else the value's own text.
std::string Labelled(const std::map<std::string, std::string>& map, const utils::Value& value) {
  if (value.is_string()) return models::display::Lookup(map, value.get<std::string>());
  return models::display::Scalar(value);
}

// The label map is chosen by setting: ssl and tls_1_3 each have their own; universal and
// min_tls_version are shown as they are; any other id, which here is tls_1_2_only, uses the switch
// labels.
std::string DisplayValue(const std::string& setting, const utils::Value& value) {
  // A value of a kind the setting is not known to have is still shown.
  if (value.is_structured()) return support::json::Compact(value);
  const auto& c = constant::Translated();
  if (setting == "ssl") return Labelled(c.DISPLAY_TLS_MODE_VALUE_MAP, value);
  if (setting == "tls_1_3") return Labelled(c.DISPLAY_TLS_1_3_VALUE_MAP, value);
  if (setting == "universal" || setting == "min_tls_version") return models::display::Scalar(value);
  return Labelled(c.DISPLAY_SWITCH_MAP, value);
}

}  // namespace

utils::Value Answered(const std::string& setting, utils::Value value) {
  if (value.is_null()) api::UnexpectedValue(setting, value);
  return value;
}

void TLSValues::Show(sdk::terminal::UI& ui) const {
  auto table = models::display::DetailTable(ui);
  // A setting with no entry, which is a failed one, gets no row, so the table can have fewer than
  // five rows.
  for (const auto& setting : SETTINGS)
    if (auto it = Values.find(setting); it != Values.end())
      table->Add(setting, DisplayValue(setting, it->second));
  table->Print();
}

utils::Value WriteJSON(const TLSValues& values) {
  utils::Value out = utils::Value::object();
  for (const auto& [setting, value] : values.Values) out[setting] = value;  // std::map: ascending keys
  return out;
}

std::string_view TLSSettingsShow::CommandName() const {
  return "tls-settings";
}

command::CommandMetadata TLSSettingsShow::GetMetadata() {
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = std::string(CommandName()),
      .ArgsUsage = constant::Translated().ARGS_USAGE_DOMAIN,
      .Description = T("Get TLS settings for a given domain."),
      .Usage =
          std::vector<std::string>{constant::ARGS_DOMAIN, constant::USAGE_INSTANCE, constant::USAGE_OUTPUT},
      .Flags = GetOptionsInstanceAndOutput(),
  };
}

void TLSSettingsShow::Run(cli::Context& c) {
  const std::string domainID = GetDomainID(c);
  ParseOptionsInstanceAndOutput();
  Say(T("Retrieving tls settings for DNS domain '{{.DomainID}}' ...",
        {{"DomainID", EntityNameColor(domainID)}}));
  const std::string crn = GetCrn();
  TLSValues values;
  // The tasks capture these locals by reference, so every task has to be finished when
  // ParallelizeSettings returns.
  std::mutex mu;  // guards values.Values
  std::vector<api::SettingTask> reads;
  for (const auto& setting : SETTINGS)
    reads.push_back({setting, [&, setting] {
                       utils::Value value;
                       // universal has its own endpoint and answers a truth value. Every other id
                       // is read through the generic domain setting call, with the id as the
                       // setting name.
                       if (setting == "universal")
                         value =
                             models::ToJSON(Client->UniversalSSLSettingsShow(crn, domainID).Result.Enabled);
                       else
                         value =
                             models::WriteJSON(Client->DomainSettings(crn, domainID, setting).Result.Value);
                       value = Answered(setting, std::move(value));
                       // Only the store into the map is locked, so the requests themselves can
                       // overlap.
                       std::lock_guard lock(mu);
                       values.Values[setting] = std::move(value);
                     }});
  auto failures = api::ParallelizeSettings(reads);
  Show(values, failures,
       T("These TLS settings could not be read: {{.Settings}}.",
         {{"Settings", command::FailedSettings(failures)}}));
}

void TLSSettingsShow::Show(const TLSValues& values, const models::SettingFailures& failures,
                           const std::string& summary) {
  command::ShowSettingsGroup(*this, values, failures, summary);
}

}  // namespace quarn::tls
