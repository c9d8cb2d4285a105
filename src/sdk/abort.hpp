#pragma once

#include <stdexcept>
#include <string>

namespace sdk {

/// A fatal condition: not an error a caller handles, but the end of the run.
/// The plug-in's last-resort handler ends the process with the status the
/// value reads as when it is a whole number, else prints it and ends with 1.
class Abort : public std::runtime_error {
 public:
  explicit Abort(const std::string& value) : std::runtime_error(value) {}
};

}  // namespace sdk
