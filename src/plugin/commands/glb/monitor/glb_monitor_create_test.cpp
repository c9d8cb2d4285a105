/*
 * Checks that the --json-str help of glbMonitorUpdate, which comes from glbMonitorCreate's
 * generateDesc, is the same on repeated GetMetadata calls. It also checks that the describer ends
 * with 5 common fields and 2 groups.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "plugin/commands/glb/monitor/monitor.hpp"

namespace quarn::glb::monitor {
namespace {

std::string JsonStrUsage(command::Command& cmd) {
  auto flags = cmd.GetMetadata().Flags;
  // The first flag must hold a cli::StringFlag, or std::get throws.
  return std::get<cli::StringFlag>(flags.at(0)).Usage;
}

TEST(GlbMonitorCreateTest, HelpIsTheSameEachTimeItIsAskedFor) {
  glbMonitorUpdate update;
  auto first = JsonStrUsage(update);
  EXPECT_EQ(JsonStrUsage(update), first);
  EXPECT_EQ(update.PartialFields.size(), 2u);
  EXPECT_EQ(update.Fields.size(), 5u);
  // The TCP group's port is required, the HTTP group's optional.
  EXPECT_TRUE(update.PartialFields[0].Fields[0].Required);
  EXPECT_FALSE(update.PartialFields[1].Fields[0].Required);
}

}  // namespace
}  // namespace quarn::glb::monitor
