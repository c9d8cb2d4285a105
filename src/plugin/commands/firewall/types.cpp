// The rule kinds' JSON help and their help variants of firewall-create and
// firewall-update.
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "plugin/commands/firewall/firewall.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"

namespace quarn::firewall {
namespace {

using i18n::N;
using i18n::T;

// Copies the texts in order; an empty vector gives empty Values.
utils::Values Texts(const std::vector<std::string>& texts) {
  return utils::Values(texts.begin(), texts.end());
}

// What sets one rule kind's variant apart from another's.
struct Kind {
  // type, flagType and sample are references, so a Kind must not outlive the strings they name;
  // here they refer to constants and the Kind is consumed at once by Generate.
  const std::string& type;
  const std::string& flagType;
  /// Whether "-d" is required: an access rule without one belongs to the instance.
  bool domainRequired;
  // description and jsonLeadingLine hold untranslated text, which Generate passes through T.
  const char* description;
  const char* jsonLeadingLine;
  // Taken by value and moved into the describer by Generate.
  std::vector<describer::Field> fields;
  const std::string& sample;
};

// The records the variants' options are bound to. A variant serves help only
// and nothing reads them, but they live as long as the options that point to them.
std::deque<firewall>& variantRecords() {
  // A deque, because emplace_back on a deque keeps earlier elements in place, so options bound to
  // earlier records stay valid as later variants are added. Being a function-local static, it
  // lives until the program exits.
  static std::deque<firewall> records;
  return records;
}

// Builds one help variant: a fresh record, JSON help from the kind's fields and sample, five
// flags, the usage lines and metadata under the create or update name. Example: Lockdown with
// update true gives usage ARGS_FIREWALL_RULE, FLAG_TYPE_FW_LD, USAGE_DOMAIN, USAGE_JSON,
// USAGE_INSTANCE, USAGE_OUTPUT and one argument entry. With update false, both lose the
// rule-argument entry.
command::Type Generate(Kind kind, bool update) {
  auto& fresh = variantRecords().emplace_back();
  // kind is taken by value so that its fields can be moved out here.
  describer::BaseDescriberV2 json{.Fields = std::move(kind.fields), .JsonSample = kind.sample};
  // The domain flag has no destination because only its usage text matters; the other options come
  // from fresh, which variantRecords keeps alive.
  std::vector<cli::Flag> flags = {
      fresh.FlagDomain(kind.domainRequired, nullptr),
      fresh.GenerateOptionJsonStr(json.GetDescription(T(kind.jsonLeadingLine), constant::JSON_DESC_PREFIX)),
      fresh.GenerateOptionJsonFile(),
      fresh.FlagInstance(),
      fresh.FlagOutput(),
  };
  std::vector<std::string> usage;
  if (update) usage.push_back(constant::ARGS_FIREWALL_RULE);
  // Only the access kind has domainRequired false, so it alone shows the optional-domain usage.
  usage.insert(usage.end(),
               {kind.flagType, kind.domainRequired ? constant::USAGE_DOMAIN : constant::USAGE_DOMAIN_OPTIONAL,
                constant::USAGE_JSON, constant::USAGE_INSTANCE, constant::USAGE_OUTPUT});
  std::vector<std::string> argsUsage;
  if (update) argsUsage.push_back(constant::Translated().ARGS_USAGE_FIREWALL_RULE);
  // The variant's description lines are the same as its kind's entry in supportedFirewallTypes,
  // since both come from SUPPORTED_FIREWALL_TYPES.
  return command::Type{
      .Description = constant::Translated().SUPPORTED_FIREWALL_TYPES.at(kind.type),
      .MetaData =
          {
              .Namespace = constant::QUARN_NAMESPACE,
              .Name = update ? constant::COMMAND_FIREWALL_UPDATE : constant::COMMAND_FIREWALL_CREATE,
              .ArgsUsage = std::move(argsUsage),
              .Description = T(kind.description),
              .Usage = std::move(usage),
              .Flags = std::move(flags),
          },
  };
}

// Access rules: the domain is optional. The fields are a required mode from ACCESS_MODES, required
// notes and one configuration whose value help has five description lines.
Kind Access(const char* description, const std::string& sample) {
  const auto& c = constant::Translated();
  return {
      .type = constant::FW_ACCESS_RULES,
      .flagType = constant::FLAG_TYPE_FW_ACCESS,
      .domainRequired = false,
      .description = description,
      .jsonLeadingLine = N("The JSON data describing a firewall access rule."),
      .fields = {firewall::FieldMode(true, constant::ACCESS_MODES), firewall::FieldNotes(true),
                 firewall::FieldConfiguration(constant::ACCESS_TARGETS,
                                              {c.DESC_VALUE, c.DESC_VALUE_IP, c.DESC_VALUE_IP_RANGE,
                                               c.DESC_VALUE_ASN, c.DESC_VALUE_COUNTRY})},
      .sample = sample,
  };
}

// User-agent rules: the domain is required. paused and description come first, then a required
// mode from UA_MODES and one configuration with a single value line.
Kind UserAgent(const char* description, const std::string& sample) {
  return {
      .type = constant::FW_UA_RULES,
      .flagType = constant::FLAG_TYPE_FW_UA,
      .domainRequired = true,
      .description = description,
      .jsonLeadingLine = N("The JSON data describing a user-agent rule."),
      .fields = {firewall::FieldPaused(), firewall::FieldDescription(),
                 firewall::FieldMode(true, constant::UA_MODES),
                 firewall::FieldConfiguration(constant::UA_TARGETS, {constant::Translated().DESC_UA_VALUE})},
      .sample = sample,
  };
}

// Lockdowns: the domain is required. There is no mode field; instead there are urls and a
// "configurations" list of target and value pairs rather than a single configuration.
Kind Lockdown(const char* description, const std::string& sample) {
  return {
      .type = constant::FW_LD,
      .flagType = constant::FLAG_TYPE_FW_LD,
      .domainRequired = true,
      .description = description,
      .jsonLeadingLine = N("The JSON data describing a lockdown rule."),
      .fields = {firewall::FieldPaused(), firewall::FieldDescription(), firewall::FieldURLs(),
                 firewall::FieldConfigurations(constant::LD_TARGET, constant::Translated().DESC_LD_VALUE)},
      .sample = sample,
  };
}

}  // namespace

// required sets whether the field is marked required, and the choices are kept as given.
describer::Field firewall::FieldMode(bool required, const utils::Values& choices) {
  return {.Name = "mode",
          .Required = required,
          .Description = constant::Translated().DESC_MODE,
          .Choices = choices};
}

describer::Field firewall::FieldNotes(bool required) {
  return {.Name = "notes", .Required = required, .Description = constant::Translated().DESC_NOTES};
}

// Required is not set here, so the target field keeps the describer's default.
describer::Field firewall::FieldTarget(const std::vector<std::string>& choices) {
  return {.Name = "target", .Description = constant::Translated().DESC_TARGET, .Choices = Texts(choices)};
}

// Each line becomes one entry of the value's description.
describer::Field firewall::FieldValue(const std::vector<std::string>& lines) {
  return {.Name = "value", .Description = Texts(lines)};
}

describer::Field firewall::FieldConfiguration(const std::vector<std::string>& choices,
                                              const std::vector<std::string>& lines) {
  return {.Name = "configuration",
          .Description = constant::Translated().DESC_CONFIGURATION,
          .SubFields = {FieldTarget(choices), FieldValue(lines)}};
}

// Same sub-fields as FieldConfiguration; only the name and description differ, and the JSON value
// is a list of such pairs instead of one object.
describer::Field firewall::FieldConfigurations(const std::vector<std::string>& choices,
                                               const std::vector<std::string>& lines) {
  return {.Name = "configurations",
          .Description = Texts(constant::Translated().DESC_CONFIGURATIONS),
          .SubFields = {FieldTarget(choices), FieldValue(lines)}};
}

// paused, description and urls also leave Required at its default.
describer::Field firewall::FieldPaused() {
  return {.Name = "paused", .Description = constant::Translated().DESC_PAUSE};
}

describer::Field firewall::FieldDescription() {
  return {.Name = "description", .Description = constant::Translated().DESC_DESCRIPTION};
}

describer::Field firewall::FieldURLs() {
  return {.Name = "urls", .Description = Texts(constant::Translated().DESC_LD_URLS)};
}

// Each generator runs at the first call of CreateTypes or UpdateTypes and adds one record to
// variantRecords.
command::Type generateAccessCreate() {
  return Generate(Access(N("Create a new firewall access rule."), constant::ACCESS_CREATE_JSON), false);
}

command::Type generateUACreate() {
  return Generate(UserAgent(N("Create a new user-agent rule for a given domain under a service instance."),
                            constant::UA_CREATE_JSON),
                  false);
}

command::Type generateLDCreate() {
  return Generate(Lockdown(N("Create a new lockdown rule for a given domain under a service instance."),
                           constant::LD_CREATE_JSON),
                  false);
}

// An update variant differs from its create variant only in its sample, its description and the
// rule-ID argument.
command::Type generateAccessUpdate() {
  return Generate(Access(N("Update a firewall access rule."), constant::ACCESS_UPDATE_JSON), true);
}

command::Type generateUAUpdate() {
  return Generate(UserAgent(N("Update a new user-agent rule for a given domain under a service instance."),
                            constant::UA_UPDATE_JSON),
                  true);
}

command::Type generateLDUpdate() {
  return Generate(Lockdown(N("Update a new lockdown rule for a given domain under a service instance."),
                           constant::LD_UPDATE_JSON),
                  true);
}

}  // namespace quarn::firewall
