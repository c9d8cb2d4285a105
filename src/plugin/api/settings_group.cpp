/*
 * Runs setting tasks in parallel and turns their errors into named failures. Also raises the error
 * used when an answer's value does not fit its setting.
 */
#include "plugin/api/settings_group.hpp"

#include <exception>
#include <optional>
#include <stdexcept>

#include "plugin/i18n/i18n.hpp"
#include "sdk/abort.hpp"
#include "support/json_writer.hpp"
#include "support/parallel.hpp"

namespace quarn::api {

models::SettingFailures ParallelizeSettings(const std::vector<SettingTask>& tasks) {
  // Each task writes only its own slot.
  std::vector<std::optional<std::string>> errors(tasks.size());
  support::Parallelize(tasks.size(), [&](std::size_t i) {
    try {
      tasks[i].Run();
    } catch (const sdk::Abort&) {
      throw;
    } catch (const std::exception& e) {
      errors[i] = e.what();
    }
  });
  models::SettingFailures failures;
  // This loop runs after every task has ended, so failures follow task order, not finish order.
  for (std::size_t i = 0; i < tasks.size(); ++i)
    if (errors[i]) failures.push_back({tasks[i].Setting, *errors[i]});
  return failures;
}

void UnexpectedValue(std::string_view setting, const utils::Value& value) {
  // The value appears as compact JSON in the translated message.
  throw std::runtime_error(i18n::T("The service answered an unexpected value for '{{.Setting}}': {{.Value}}",
                                   {{"Setting", setting}, {"Value", support::json::Compact(value)}}));
}

}  // namespace quarn::api
