#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "plugin/command/base.hpp"
#include "plugin/utils/utils.hpp"

// The settings ("features") of a domain: the table of the 28 features with
// their groups and value help, and the commands that read and change them.
namespace quarn::domainsettings {

/// Keys (valid values, or the sub-keys of a key=value value) and their
/// descriptions, in the order the help lists them.
using ChoiceTable = std::vector<std::pair<std::string, std::string>>;

/// The translated feature tables, built once at start-up.
struct Tables {
  /// Feature id -> its description lines (an enterprise feature's one line
  /// ends with the enterprise tag). Being a key makes a feature id valid.
  command::TypeTable SUPPORTED_DOAMIN_FEATURES;
  ChoiceTable CNAME_FLATTENING;
  ChoiceTable IMAGE_SIZE_OPTIMIZATION;
  ChoiceTable MINIFY;
  ChoiceTable MOBILE_REDIRECT;
  ChoiceTable PSEUDO_IPV4;
  ChoiceTable SECURITY_HEADER;
  /// Feature id -> its choice table, for the six features above.
  std::map<std::string, ChoiceTable> FEATURE_CHOICES;
};

/// Every table through the current translate function.
Tables BuildTables();
/// Start-up step: the tables are built now, in the locale chosen at start-up.
void SetupTables();
/// The tables of the run (built on first use when start-up has not).
const Tables& Features();

/// The group names; "all" stands for the four others together.
extern const std::vector<std::string> DOMAIN_SETTINGS_GROUPS;
extern const std::vector<std::string> DOMAIN_SETTINGS_DOMAIN;
extern const std::vector<std::string> DOMAIN_SETTINGS_RELIABILITY;
extern const std::vector<std::string> DOMAIN_SETTINGS_PERFORMANCE;
extern const std::vector<std::string> DOMAIN_SETTINGS_SECURITY;
/// Group name -> its features, for every group but "all".
extern const std::map<std::string, std::vector<std::string>> DOMAIN_SETTINGS_GROUPS_MAP;

/// The features of a group name of DOMAIN_SETTINGS_GROUPS; for "all" the
/// four groups in the order of DOMAIN_SETTINGS_GROUPS.
std::vector<std::string> GroupFeatures(const std::string& group);

/// The help of a "-f, --feature" option: `usage`, then every feature id in
/// ascending order, quoted, on its own line, each followed by its description lines.
std::string GetSortedFeatureUsage(const std::string& usage, const command::TypeTable& features);

/// The help block of a feature's choice table: the valid-values sentence of
/// its keys, then one line per key with its description.
std::string ValuesDescription(const std::string& feature);

/// The value of a key=value feature (minify, mobile_redirect,
/// security_header) as the JSON the service takes; nullopt for any other
/// feature. Throws errors::InvalidUsageError naming what cannot be read: a
/// piece that is not one key=value pair, a key the feature does not have, a
/// truth value or a max_age that is not one.
std::optional<utils::Value> RecordValue(const std::string& feature, const std::string& text);

/// The value of any other feature: max_upload and challenge_ttl as a 32-bit
/// whole number (throws std::runtime_error naming the text and the reason
/// when it is not one), everything else as the text itself.
utils::Value ScalarValue(const std::string& feature, const std::string& text);

/// domain-settings: one feature, or a group of features read at once.
class domainSettings : public command::BaseCommand {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;

  /// Reads every feature of `group` concurrently and shows what was read,
  /// in the group's order. Throws (or, with --output JSON, ends the run with
  /// status 1 after writing the failures to standard error) when any read failed.
  void GroupDomainSettings(const std::string& domainID, const std::string& group);

 protected:
  std::string group;
  std::string feature;
};

/// domain-settings-update: sets one feature to a value.
class domainSettingsUpdate : public domainSettings {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;

  /// The "-v, --value" option with the value help of every feature.
  cli::Flag generateOptionValue();

 private:
  std::string value;
};

/// Builds the tables, then appends domain-settings and domain-settings-update to command::Commands.
void Register();

}  // namespace quarn::domainsettings
