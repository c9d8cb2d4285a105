#include "sdk/skyvar/terminal/output_state.hpp"

#include <cerrno>
#include <system_error>

namespace sdk::terminal {
namespace {

// The stream's own storage slots for the marks, so no state lives outside the stream.
int Slot() {
  static const int slot = std::ios_base::xalloc();
  return slot;
}

int OpenLineSlot() {
  static const int slot = std::ios_base::xalloc();
  return slot;
}

}  // namespace

// The mark: the errno value of the failure, or -1 when it is not known.
void MarkWriteFailed(std::ostream& out, int error) {
  long& mark = out.iword(Slot());
  if (mark == 0) mark = error > 0 ? error : -1;
}

int WriteError(std::ostream& out) {
  errno = 0;
  out.flush();
  if (!out) MarkWriteFailed(out, errno);
  return static_cast<int>(out.iword(Slot()));
}

bool ReportWriteError(std::ostream& out, std::ostream& err) {
  int error = WriteError(out);
  if (error == 0) return false;
  err << "write error on standard output";
  // A stream that failed earlier no longer knows why.
  if (error > 0) err << ": " << std::generic_category().message(error);
  err << '\n';
  err.flush();
  return true;
}

void NoteWritten(std::ostream& out, std::string_view text) {
  if (!text.empty()) out.iword(OpenLineSlot()) = text.back() != '\n';
}

bool LeftLineOpen(std::ostream& out) {
  return out.iword(OpenLineSlot()) != 0;
}

}  // namespace sdk::terminal
