#pragma once

#include <string>
#include <vector>

// The process as the platform hands it over. process_posix.cpp and
// process_win32.cpp implement it.
namespace sdk::plugin {

/// Readies the standard streams before anything is written. On Windows the
/// output carries the program's bytes unchanged (no carriage returns added),
/// the console shows UTF-8, and colour sequences are rendered on a console
/// that cannot interpret them itself. Elsewhere there is nothing to do.
void PrepareStandardStreams();

/// The process's arguments after the program name, in UTF-8. On Windows they
/// come from the wide command line, so no character is lost to the ANSI code
/// page; elsewhere from `argv`.
std::vector<std::string> ProcessArguments(int argc, const char* const* argv);

}  // namespace sdk::plugin
