#pragma once

#include <functional>
#include <string>
#include <vector>

#include "plugin/models/setting_failure.hpp"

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

}  // namespace quarn::api
