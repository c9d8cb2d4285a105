/*
 * Tests NewLogger. The setting picks the null output, standard error or a file. File output
 * appends across loggers with mode 0600, an unopenable file falls back to standard error with a
 * message, and closing leaves descriptor 2 open.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "sdk/common/file_helpers/file_helpers.hpp"
#include "sdk/i18n/i18n.hpp"
#include "sdk/skyvar/trace/trace.hpp"
#include "tests/support/system.hpp"
#include "tests/support/temp_dir.hpp"

namespace sdk::trace {
namespace {

// True only when the output's dynamic type is NullLogger.
bool IsNull(const std::shared_ptr<Printer>& p) {
  return dynamic_cast<NullLogger*>(p.get()) != nullptr;
}

TEST(TraceLogger, SettingChoosesTheOutput) {
  // The empty setting and "false" in any case write nothing.
  for (const char* off : {"", "false", "FALSE", "False"}) EXPECT_TRUE(IsNull(NewLogger(off))) << off;
  for (const char* on : {"true", "TRUE", "True"}) {
    auto logger = NewLogger(on);
    ASSERT_FALSE(IsNull(logger)) << on;
    testing::internal::CaptureStderr();
    logger->Print("one");
    logger->Printf("{} {}\n", "two", 2);
    logger->Println("three");
    // Print adds the line feed that "one" lacks, and the line feed Printf writes itself is not
    // doubled.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "one\ntwo 2\nthree\n") << on;
  }
}

TEST(TraceLogger, FileIsAppendedToAndPrivate) {
  testsupport::TempDir dir;
  auto path = dir / "Trace.LOG";
  for (const char* line : {"first run", "second run"}) {
    // Each pass makes a fresh logger, so the second run must append to the first run's file.
    auto logger = NewLogger(path);
    logger->Print(line);
    auto closer = std::dynamic_pointer_cast<Closer>(logger);
    ASSERT_TRUE(closer);
    closer->Close();
  }
  EXPECT_EQ(file_helpers::ReadFile(path), "first run\nsecond run\n");
  EXPECT_EQ(testsupport::FileMode(path), 0600);
}

TEST(TraceLogger, UnopenableFileFallsBackToStandardError) {
  i18n::Init();
  testsupport::TempDir dir;
  // The parent directory does not exist, so the open fails.
  auto path = dir / "missing/trace.log";
  testing::internal::CaptureStderr();
  auto logger = NewLogger(path);
  logger->Print("traced");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "An error occurred when creating log file '" + path +
                                                        "':\nopen " + path +
                                                        ": No such file or directory\n\ntraced\n");
}

TEST(TraceLogger, ClosingNeverClosesStandardError) {
  i18n::Init();
  testsupport::TempDir dir;
  testing::internal::CaptureStderr();
  // Both the standard error output and the file fallback must be Closers.
  for (const auto& setting : {std::string("true"), dir / "missing/trace.log"}) {
    auto closer = std::dynamic_pointer_cast<Closer>(NewLogger(setting));
    ASSERT_TRUE(closer) << setting;
    closer->Close();
    EXPECT_TRUE(testsupport::IsOpenDescriptor(2)) << setting;
  }
  testing::internal::GetCapturedStderr();
}

}  // namespace
}  // namespace sdk::trace
