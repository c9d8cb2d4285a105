/*
 * Changes the TLS settings given on the command line. Run first refuses a call with no option at
 * all. Inputs then checks each given option against its valid words and turns the mode word into
 * the service's mode. Given lists the checked (id, value) pairs, and one task per pair sends the
 * change and records the value the service answers. Only the given settings appear in the result,
 * and failed ones are reported through the same display that tls-settings uses.
 */
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "plugin/api/settings_group.hpp"
#include "plugin/command/settings_group.hpp"
#include "plugin/commands/tls/tls.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/errors/errors.hpp"
#include "plugin/i18n/i18n.hpp"

namespace quarn::tls {

using i18n::T;

namespace {

// Lines of an option's usage text continue after a newline and a tab.
const std::string kNextLine = "\n\t";
// This text is printed under the mode option's usage, after a two-tab indent, as the place to read
// about the modes.
const std::string kTLSOptionsDocs = "https://cloud.orvane.com/docs/quarnline?topic=quarnline-tls-options";

// An empty value means the option was not given, and it passes. Any other value must equal one of
// `valid` exactly, so "ON" fails where "on" is listed. The error carries the option name and the
// list of valid words.
void Check(const std::string& value, const std::string& option, const std::vector<std::string>& valid) {
  if (!value.empty() && !utils::ContainsInStringSlices(valid, value))
    throw errors::InvalidString(value, option, valid);
}

}  // namespace

void TLSSettings::Inputs() {
  // The mode is checked first, so with both a bad mode and a bad --universal, the mode's error is
  // the one thrown.
  if (!SSLMode.empty()) {
    auto mode = constant::TLS_MODE_INPUTS_MAP.find(SSLMode);
    if (mode == constant::TLS_MODE_INPUTS_MAP.end())
      throw errors::InvalidString(SSLMode, OPTION_MODE, constant::TLS_MODE_INPUTS);
    // Replacing the typed word here is what makes the later Given() call send the service's mode.
    SSLMode = mode->second;
  }
  Check(Universal, OPTION_UNIVERSAL, constant::BOOL_INPUTS);
  Check(TLS12Only, OPTION_TLS_1_2_ONLY, constant::SWITCH_INPUTS);
  Check(TLS13, OPTION_TLS_1_3, constant::Translated().TLS_1_3_INPUTS);
  Check(MinTLSVersion, OPTION_MIN_TLS_VERSION, constant::TLS_MIN_TLS_VERSION_INPUTS);
}

std::vector<std::pair<std::string, std::string>> TLSSettings::Given() const {
  std::vector<std::pair<std::string, std::string>> given;
  // The pairs hold references to the fields, so a value is copied only when it is given. For
  // example, giving only --tls-1-3 and --universal yields the universal pair and then the tls_1_3
  // pair, in field order, whatever the order they were typed in.
  for (const auto& [setting, value] : {std::pair<std::string, const std::string&>{"ssl", SSLMode},
                                       {"universal", Universal},
                                       {"tls_1_2_only", TLS12Only},
                                       {"tls_1_3", TLS13},
                                       {"min_tls_version", MinTLSVersion}})
    if (!value.empty()) given.emplace_back(setting, value);
  return given;
}

std::string_view TLSSettingsUpdate::CommandName() const {
  return "tls-settings-update";
}

command::CommandMetadata TLSSettingsUpdate::GetMetadata() {
  // vvs is only a shorter name for constant::ValidValuesStringForStringChoices.
  const auto vvs = constant::ValidValuesStringForStringChoices;
  return {
      .Namespace = constant::QUARN_NAMESPACE,
      .Name = std::string(CommandName()),
      .Description = T("Update tls settings for a given Domain."),
      .Usage = std::vector<std::string>{constant::ARGS_DOMAIN, "[--mode MODE]", "[--universal (true|false)]",
                                        "[--tls-1-2-only (on|off)]", "[--tls-1-3 (on|off|zrt)]",
                                        constant::USAGE_INSTANCE, constant::USAGE_OUTPUT},
      .Flags =
          {
              cli::StringFlag{
                  .Name = OPTION_MODE,
                  .Usage = T("Specify whether visitors can browse your website over a secure connection, and "
                             "when they do, how Quarn will connect to your origin server.") +
                           kNextLine + vvs("", constant::TLS_MODE_INPUTS) + kNextLine +
                           T("See below documentation link for detailed TLS mode description.") + "\n\t\t" +
                           kTLSOptionsDocs,
                  .Destination = &settings.SSLMode},
              cli::StringFlag{.Name = OPTION_UNIVERSAL,
                              .Usage = vvs(T("Specify whether universal ssl is enabled for you domain."),
                                           constant::BOOL_INPUTS),
                              .Destination = &settings.Universal},
              cli::StringFlag{
                  .Name = OPTION_TLS_1_2_ONLY,
                  .Usage = vvs(T("Enable Crypto TLS 1.2 feature for your domain and prevent use of "
                                 "previous versions."),
                               constant::SWITCH_INPUTS),
                  .Destination = &settings.TLS12Only},
              cli::StringFlag{.Name = OPTION_TLS_1_3,
                              .Usage = vvs(T("Enable Crypto TLS 1.3 feature for your domain."),
                                           constant::Translated().TLS_1_3_INPUTS),
                              .Destination = &settings.TLS13},
              cli::StringFlag{.Name = OPTION_MIN_TLS_VERSION,
                              .Usage = vvs(T("Only accept HTTPS requests that use at least the TLS protocol "
                                             "version specified. "),
                                           constant::TLS_MIN_TLS_VERSION_INPUTS),
                              .Destination = &settings.MinTLSVersion},
              FlagInstance(),
              FlagOutput(),
          },
  };
}

void TLSSettingsUpdate::Run(cli::Context& c) {
  const std::string domainID = GetDomainID(c);
  ParseOptionsInstanceAndOutput();
  // This check comes before Inputs, so a run with no option fails with the missing-flag error
  // instead of going through validation.
  if (settings.Given().empty())
    throw errors::InvalidUsageError(T("Flag missing. At least one tls setting shloud be given."));
  settings.Inputs();  // turns the typed values into the service's
  // Given is read again after Inputs because the mode has been replaced; the earlier list still
  // held the typed word.
  const auto given = settings.Given();

  const std::string crn = GetCrn();
  TLSValues values;
  std::mutex mu;  // guards values.Values
  std::vector<api::SettingTask> changes;
  for (const auto& entry : given) {
    // Copies the task keeps: a structured binding cannot be captured everywhere.
    const std::string setting = entry.first, text = entry.second;
    // Each task captures crn, domainID, values and mu by reference, so these locals must stay
    // alive until ParallelizeSettings has run every task.
    changes.push_back({setting, [&, setting, text] {
                         utils::Value value;
                         // universal goes through its own endpoint, with its text turned into a
                         // truth value by BOOL_MAP. Every other setting sends its checked text
                         // under its id.
                         if (setting == "universal")
                           value = models::ToJSON(
                               Client->UniversalSSLSettingsUpdate(crn, domainID, constant::BOOL_MAP.at(text))
                                   .Result.Enabled);
                         else
                           value = models::WriteJSON(
                               Client->DomainSettingUpdate(crn, domainID, setting, text).Result.Value);
                         // The stored value is the service's answer after the change, not the text
                         // that was sent. A null answer fails the setting, as it does in
                         // tls-settings.
                         value = Answered(setting, std::move(value));
                         std::lock_guard lock(mu);
                         values.Values[setting] = std::move(value);
                       }});
  }
  auto failures = api::ParallelizeSettings(changes);
  // The values hold only the given settings, so the table shows just those rows; the summary names
  // the settings whose change failed.
  Show(values, failures,
       T("These TLS settings could not be changed: {{.Settings}}.",
         {{"Settings", command::FailedSettings(failures)}}));
}

}  // namespace quarn::tls
