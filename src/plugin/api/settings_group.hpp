#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/models/setting_failure.hpp"
#include "plugin/utils/utils.hpp"

// Several settings read or changed at once, one request each: a failed
// request costs only its own setting, and every failure comes back named.
namespace quarn::api {

/// The request of one setting; it stores its result in a place of its own.
struct SettingTask {
  /// The name a failure of this task is reported under.
  std::string Setting;
  std::function<void()> Run;
};

/// Runs the tasks, several at a time (support::Parallelize), and returns once
/// all have ended. A task that throws fails its setting: the failures come
/// back in the tasks' order, each with the error's text. An abort is no
/// failure of one setting but the end of the run: it is rethrown once every
/// task has ended.
models::SettingFailures ParallelizeSettings(const std::vector<SettingTask>& tasks);

/// Fails a setting whose answer holds no value (null), or a value of another
/// kind than the setting has: no value is ever shown in place of one the
/// service did not give.
[[noreturn]] void UnexpectedValue(std::string_view setting, const utils::Value& value);

}  // namespace quarn::api
