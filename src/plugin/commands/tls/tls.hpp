#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "plugin/command/base.hpp"
#include "plugin/models/setting_failure.hpp"
#include "plugin/utils/utils.hpp"

// The TLS settings of one domain: the TLS mode, universal SSL, TLS 1.2 only,
// TLS 1.3 and the minimum TLS version, read and changed one request per
// setting, all at once.
namespace quarn::tls {

/// The setting ids, which are also the service's setting names, in the order
/// they are read and shown.
extern const std::vector<std::string> SETTINGS;

// The option names of tls-settings-update, as its errors name them.
extern const std::string OPTION_MODE;
extern const std::string OPTION_UNIVERSAL;
extern const std::string OPTION_TLS_1_2_ONLY;
extern const std::string OPTION_TLS_1_3;
extern const std::string OPTION_MIN_TLS_VERSION;

/// The options of tls-settings-update, each the text typed (empty: not given).
struct TLSSettings {
  std::string SSLMode;
  std::string Universal;
  std::string TLS12Only;
  std::string TLS13;
  std::string MinTLSVersion;

  /// Checks the given options in field order and throws the first invalid
  /// one as errors::InvalidString (exact comparison); the mode word is
  /// replaced by the service's mode.
  void Inputs();
  /// (setting id, value) of each given option, in field order.
  std::vector<std::pair<std::string, std::string>> Given() const;
};

/// What the service answered per setting: the value as decoded (a text, or a
/// truth value for "universal"). A setting whose request failed has no entry.
struct TLSValues {
  std::map<std::string, utils::Value> Values;

  /// Two-column table without headers: one row per setting, in the order of
  /// SETTINGS, the id and its display value.
  void Show(sdk::terminal::UI& ui) const;
};

/// `value`, what the service answered for `setting`; an answer without one
/// (null) fails the setting: no value is shown in place of one not given.
utils::Value Answered(const std::string& setting, utils::Value value);

/// The JSON object of the values, keys in ascending order.
utils::Value WriteJSON(const TLSValues& values);

/// `tls-settings`: the five settings.
class TLSSettingsShow : public command::BaseCommand {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;

  using BaseCommand::Show;
  /// Shows what came back and reports each failed setting; the run fails
  /// when any did. `summary` names the failed settings.
  void Show(const TLSValues& values, const models::SettingFailures& failures, const std::string& summary);
};

/// `tls-settings-update`: changes the settings given.
class TLSSettingsUpdate : public TLSSettingsShow {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;

 private:
  TLSSettings settings;
};

/// Appends tls-settings and tls-settings-update to command::Commands.
void Register();

}  // namespace quarn::tls
