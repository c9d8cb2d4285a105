#include "plugin/command/base.hpp"

#include <cctype>
#include <stdexcept>
#include <string_view>

#include "plugin/constant/constant.hpp"
#include "plugin/errors/errors.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/common/file_helpers/file_helpers.hpp"
#include "sdk/skyvar/terminal/color.hpp"
#include "support/json_reader.hpp"
#include "support/json_writer.hpp"

namespace quarn::command {
namespace {

using i18n::T;

// The JSON text without its insignificant white space; numbers, escapes and
// member order stay exactly as written. Throws the reader's syntax error,
// which says where the text goes wrong, when the text is not one JSON value.
std::string CompactJSON(std::string_view text) {
  (void)support::json::Parse(text);
  std::string out;
  out.reserve(text.size());
  bool inString = false;
  bool escaped = false;
  for (char c : text) {
    if (inString) {
      out += c;
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
      out += c;
    } else if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
      out += c;
    }
  }
  return out;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// JSON input is a rule, a record or a list of them: a file of this size is
// far more than any of them needs, and a bound keeps a path such as
// /dev/zero from being read until memory runs out.
constexpr std::size_t kMaxJsonFileMiB = 16;

// The content of a --json-file file, refused past the bound.
std::string ReadJsonFile(const std::string& path) {
  sdk::file_helpers::FileReader file(path);
  file.ReadRest(kMaxJsonFileMiB << 20);
  if (!file.Whole())
    throw std::runtime_error(T("JSON file '{{.File}}' is larger than {{.Size}} MiB.",
                               {{"File", path}, {"Size", kMaxJsonFileMiB}}));
  return std::move(file.Text());
}

}  // namespace

void BaseCommand::Setup(context::QuarnContext& run) {
  UI = run.UI.get();
  PC = &run.Plugin_context;
  CC = &run;
  Client = run.Client.get();
  Args = run.Args;
  Context = &run;
}

sdk::terminal::UI& BaseCommand::Ui() {
  return *UI;
}

std::string BaseCommand::GetCrn() const {
  return Crn.String();
}

cli::Flag BaseCommand::FlagInstance() {
  return command::FlagInstance(Instance);
}

cli::Flag BaseCommand::FlagOutput() {
  return command::FlagOutput(Output);
}

cli::Flag BaseCommand::FlagType(const std::string& usage, const TypeTable& types) {
  return command::FlagType(usage, types, Type);
}

cli::Flag BaseCommand::GenerateOptionJsonStr(const std::string& usage) {
  return cli::StringFlag{.Name = "s, json-str", .Usage = usage, .Destination = &JsonStr};
}

cli::Flag BaseCommand::GenerateOptionJsonFile() {
  return cli::StringFlag{
      .Name = "j, json-file", .Usage = T("A file contains input JSON data."), .Destination = &JsonFile};
}

std::vector<cli::Flag> BaseCommand::GenerateOptionJson(const std::string& usage) {
  return {GenerateOptionJsonStr(usage), GenerateOptionJsonFile()};
}

std::vector<cli::Flag> BaseCommand::GetOptionInstance() {
  return {FlagInstance()};
}

std::vector<cli::Flag> BaseCommand::GetOptionsInstanceAndOutput() {
  return {FlagInstance(), FlagOutput()};
}

std::vector<cli::Flag> BaseCommand::GetCommonInputsOptions(const std::string& usage) {
  return {GenerateOptionJsonStr(usage), GenerateOptionJsonFile(), FlagInstance(), FlagOutput()};
}

void BaseCommand::SetCrn() {
  models::Instance instance;
  if (!Instance.empty()) {
    instance = CC->GetInstanceByName(Instance);
  } else {
    instance = CC->GetContextInstance(*PC);
    Instance = instance.Name;
  }
  Crn = instance.Crn;
  Client->SetQuarnEndpoint(Crn.ServiceName);
}

void BaseCommand::ParseOptionsInstanceAndOutput() {
  SetCrn();
  if (Output.empty()) return;
  for (char& c : Output) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (Output != "JSON") throw std::runtime_error("Unknow output format, only JSON is supported now.");
}

void BaseCommand::ParseCommonInputsOptions(bool required) {
  ParseOptionsInstanceAndOutput();
  if (required && JsonStr.empty() && JsonFile.empty())
    throw errors::InvalidUsageError(T("Either 'json-str' or 'json-file' is needed."));
  if (!JsonStr.empty() && !JsonFile.empty())
    throw errors::InvalidUsageError(T("Can't have 'json-str' and 'json-file' at the same time."));
  if (JsonStr.empty() && JsonFile.empty()) return;
  std::string text = JsonFile.empty() ? JsonStr : ReadJsonFile(JsonFile);
  // Editors on some systems start a file with a byte-order mark, and text
  // pasted from such a file carries it too; it is no part of the JSON. One
  // is dropped, and what follows must be the JSON: a mark alone is input as
  // empty as none, and a second mark is no JSON (the reader would pass over
  // one at the start).
  std::string_view json = support::json::WithoutBOM(text);
  if (json.empty()) throw errors::InvalidUsageError(T("Either 'json-str' or 'json-file' is needed."));
  if (json.starts_with(kByteOrderMark)) throw errors::JSONParseError();
  if (!JsonFile.empty()) {
    JsonStr = CompactJSON(json);
  } else {
    // Text given with --json-str goes to the service as typed, but for that mark.
    JsonStr = std::string(json);
    if (!support::json::Valid(JsonStr)) throw errors::JSONParseError();
  }
}

void BaseCommand::CheckNoArgs(const cli::Context& c) const {
  if (c.NArg() > 0) throw errors::InvalidUsageError(T("Too many inputs."));
}

std::string BaseCommand::GetDomainID(const cli::Context& c) const {
  return GetOnlyArg(constant::ARGS_DOMAIN, c);
}

std::string BaseCommand::GetOnlyArg(const std::string& name, const cli::Context& c) const {
  const auto& args = c.Args();
  if (args.size() > 1) throw errors::InvalidUsageError(T("Too many inputs."));
  // An empty argument would address the whole collection; it counts as missing.
  if (args.empty() || args[0].empty()) throw errors::InputMissing(name);
  return args[0];
}

std::pair<std::string, std::string> BaseCommand::GetArgWithDomainID(const std::string& name,
                                                                    const cli::Context& c) const {
  const auto& args = c.Args();
  if (args.size() > 2) throw errors::InvalidUsageError(T("Too many inputs."));
  if (args.size() < 2 || args[0].empty() || args[1].empty())
    throw errors::InvalidUsageError(T("'{{.ArgDomain}}' and '{{.ArgName}}' are both required.",
                                      {{"ArgDomain", sdk::terminal::EntityNameColor(constant::ARGS_DOMAIN)},
                                       {"ArgName", sdk::terminal::EntityNameColor(name)}}));
  return {args[0], args[1]};
}

void BaseCommand::Show(const models::Storer& record) {
  if (Output.empty()) {
    record.Show(*UI);
  } else {
    FormattedOutput(record.JSON());
  }
}

void BaseCommand::FormattedOutput(const utils::Value& value) {
  UI->SayVerbatim(support::json::Indent(value, 4));
}

void BaseCommand::Ok() {
  if (Output.empty()) UI->Ok();
}

bool BaseCommand::Prompt(const std::string& message) {
  if (!Output.empty()) return true;
  bool yes = false;
  UI->Prompt(message).Resolve(yes);
  return yes;
}

std::string BaseCommand::GetJsonDesc(const models::DescriberOld& describer,
                                     const std::string& firstLine) const {
  auto fieldList = [&](const std::vector<std::string>& fields) {
    std::string list;
    for (const auto& field : fields) {
      std::string description = describer.GetDescription(field);
      if (!description.empty())
        list += constant::BuildDesc(constant::JSON_DESC_FIELDS_PREFIX, field, description);
    }
    return list;
  };
  std::string desc = firstLine;
  if (auto required = describer.GetRequiredFields(); !required.empty())
    desc += "\n" + constant::JSON_DESC_PREFIX + constant::RequiredFieldsString(required) +
            constant::JSON_DESC_FIELDS_PREFIX + fieldList(required);
  if (auto optional = describer.GetOptionalFields(); !optional.empty())
    desc += "\n" + constant::JSON_DESC_PREFIX + constant::OptionalFieldsString(optional) +
            constant::JSON_DESC_FIELDS_PREFIX + fieldList(optional);
  if (auto sample = describer.GetJSONSample(); !sample.empty())
    desc += "\n" + constant::JSON_DESC_PREFIX + T("Sample JSON data:") + constant::JSON_DESC_PREFIX + sample +
            "\n";
  return desc;
}

}  // namespace quarn::command
