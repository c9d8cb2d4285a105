#pragma once

#include <ostream>
#include <string_view>

// Whether what the program wrote reached its output. A full disk or a reader
// that went away must end the run with a failure, never with status 0.
namespace sdk::terminal {

/// Remembers on `out` that a write to it failed with `error` (an errno value,
/// 0 when unknown). The mark survives clearing the stream's state.
void MarkWriteFailed(std::ostream& out, int error);

/// Flushes `out`; the errno value of the first failed write to it (-1 when
/// it is not known), or 0 when every write succeeded.
int WriteError(std::ostream& out);

/// When a write to `out` failed, tells so on `err` ("write error on standard
/// output: <reason>", the reason when known) and returns true.
bool ReportWriteError(std::ostream& out, std::ostream& err);

/// Remembers on `out` whether `text`, just written to it, left a line open
/// (did not end with a line feed). Nothing written leaves it as it was.
void NoteWritten(std::ostream& out, std::string_view text);

/// Whether what was last written to `out` left a line open (NoteWritten).
bool LeftLineOpen(std::ostream& out);

}  // namespace sdk::terminal
