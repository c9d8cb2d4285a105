// The plug-in executable: start-up in a fixed, explicit order, then the
// runtime's start operation.
#include <cstdio>
#include <exception>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "plugin/commands/help/templates.hpp"
#include "plugin/commands/registry.hpp"
#include "plugin/constant/tables.hpp"
#include "plugin/i18n/i18n.hpp"
#include "plugin/models/tables.hpp"
#include "plugin/plugin.hpp"
#include "sdk/abort.hpp"
#include "sdk/i18n/i18n.hpp"
#include "sdk/plugin/plugin.hpp"
#include "sdk/plugin/process.hpp"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Large blocks (a long answer's body) from the heap, not from mappings of
  // their own: a freed body's pages, already mapped in, are reused by what
  // comes next (the decoded list, the table) instead of being returned and
  // new ones faulted in, which was much of the cost of a long listing.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
  sdk::plugin::PrepareStandardStreams();
  try {
    // 1. The runtime's catalog (English until the host's locale is known).
    sdk::i18n::Init();
    // 2. The plug-in's locale and catalog.
    quarn::i18n::Setup();
    // 3. The label and choice tables, built through the plug-in's translate function.
    quarn::constant::Setup();
    quarn::models::Setup();
    // 4. Command registration, in the fixed package order.
    quarn::commands::RegisterCommands();
    // 5. The help templates.
    quarn::help::Setup();
    // 6. The runtime's start operation.
    quarn::plugin::QUARNPlugin plugin;
    return sdk::plugin::Start(plugin, argc, argv);
  } catch (const sdk::Abort& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
