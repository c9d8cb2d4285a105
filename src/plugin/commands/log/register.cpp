/*
 * Defines the log package's texts and fills them from the catalog in Register, then adds one
 * LogPull to the shared command list. The texts are plain globals that stay empty until Register
 * runs, so each is translated once, at registration. A command built before Register would show
 * empty help and refusals. NewLogPullCommand reads them for its options, and VerifyAt reads them
 * for its refusal messages.
 */
#include <memory>
#include <string>

#include "plugin/commands/log/log.hpp"
#include "plugin/constant/constant.hpp"
#include "plugin/i18n/i18n.hpp"

namespace quarn::log {

// Short description of the second-model command; it ends with the enterprise-only tag.
std::string _LOGPULL_SHORT;
std::string _AVAILABLE_FIELDS_USAGE;
std::string _RAY_ID_USAGE;
std::string _FIELDS_USAGE;
std::string _START_USAGE;
std::string _END_USAGE;
std::string _COUNT_USAGE;
std::string _SAMPLE_USAGE;
std::string _TIMESTAMPS_USAGE;
// VerifyAt uses this one both for unreadable times and for values whose arithmetic does not fit in
// 64 bits.
std::string _TIME_FORMAT;
std::string _END_RESTRICTION;
std::string _START_RESTRICTION;
std::string _END_LATER_THAN_START;
std::string _END_START_DIFF_RESTRICTION;

using i18n::T;

void Register() {
  _LOGPULL_SHORT =
      T("Retrieve edge http logs for a given DNS domain.") + constant::Translated().ENTERPRISE_ONLY_TAG;
  _AVAILABLE_FIELDS_USAGE = T("List of all available fields.");
  _RAY_ID_USAGE = T("Lookup logs by specific ray id.");
  _FIELDS_USAGE =
      T("Define field set in return.") + "\n" +
      T("This must be specified as a comma separated list without any whitespaces, and all fields "
        "must exist.") +
      "\n" +
      T("The order in which fields are specified doesn't matter, and the order of fields in the "
        "response is not specified.") +
      "\n" + T("Note that fields are expected to be case sensitive.");
  // A single shared sentence, so the start and end help describe the accepted forms the same way.
  const std::string timeForms =
      T("This can be a unix timestamp (in seconds or nanoseconds), or an absolute timestamp that conforms to "
        "RFC "
        "3339.");
  // "65 minutes" matches kDefaultStartAge (3900 seconds) in log_pull.cpp, and "7 days" matches
  // kGreatestStartAge.
  _START_USAGE = T("The (inclusive) beginning of the requested time frame.") + "\n" + timeForms + "\n" +
                 T("At this point in time, it cannot exceed a time in the past greater than 7 days.") + "\n" +
                 T("Default is 65 minutes earlier.");
  // These limits match VerifyAt's checks: an end at least 300 seconds before now, and a window of
  // at most 3600 seconds.
  _END_USAGE = T("The (exclusive) end of the requested time frame.") + "\n" + timeForms + "\n" +
               T("'end' must be at least 5 minutes earlier than now and must be later than 'start'.") + "\n" +
               T("Difference between 'start' and 'end' must be not greater than 1h.") + "\n" +
               T("Default is 5 minutes earlier.");
  _COUNT_USAGE = T("Number of logs to retrieve.");
  _SAMPLE_USAGE =
      T("Percentage of sampling.") + " " +
      T("When sample is provided, a sample of matching records is returned.") + "\n" +
      T("If sample=0.1 then 10% of records will be returned.") + "\n" +
      T("Sampling is random: repeated calls will not only return different records, but likely will also "
        "vary "
        "slightly in number of returned records.") +
      "\n" +
      T("When count is also specified, count is applied to the number of returned records, not the sampled "
        "records.") +
      "\n" +
      T("So, with sample=0.05 and count=7, when there is a total of 100 records available, approximately 5 "
        "will "
        "be returned.") +
      "\n" +
      T("When there are 1000 records, 7 will be returned. When there are 10,000 records, 7 will be "
        "returned.");
  // Lists the three accepted values after the description; NewLogPullCommand hides this option
  // from the help.
  _TIMESTAMPS_USAGE = constant::ValidValuesStringForStringChoices(
      T("Set the format in which response timestamps are returned."), {"unix", "unixnano", "rfc3339"});
  _TIME_FORMAT = T(
      "Should be a unix timestamp (in seconds or nanoseconds), or an absolute timestamp that conforms to RFC "
      "3339.");
  _END_RESTRICTION = T("Must be at least 5 minutes earlier than now.");
  _START_RESTRICTION = T("Cannot exceed a time in the past greater than 7 days.");
  _END_LATER_THAN_START = T("'end' must be later than 'start'.");
  _END_START_DIFF_RESTRICTION = T("Difference between 'start' and 'end' must be not greater than 1h.");

  // This comes after every text is set, since GetMetadata builds the command from them.
  command::Commands.push_back(std::make_unique<LogPull>());
}

}  // namespace quarn::log
