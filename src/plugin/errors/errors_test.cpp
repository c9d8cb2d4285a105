/*
 * Checks the exact texts of the usage errors with colours off and on, and that callers can tell
 * the error kinds apart by the type they catch. The table in the first test builds each error
 * through its factory and compares what(); the colour test checks which parts are wrapped in the
 * entity colour.
 */
#include "plugin/errors/errors.hpp"

#include <gtest/gtest.h>

#include "tests/support/scoped_colors.hpp"

namespace quarn::errors {
namespace {

TEST(UsageErrors, Texts) {
  testsupport::ScopedColors colors(false);
  // Errors are stored by value, each built by its factory.
  struct Case {
    InvalidUsageError error;
    const char* want;
  } cases[] = {
      {InvalidUsageError(""), "Incorrect Usage."},
      {InvalidUsageError("Own text."), "Incorrect Usage. Own text."},
      {InputMissing("--name"), "Incorrect Usage. '--name' is required."},
      {InvalidString("xyz", "mode", {"on", "off"}),
       R"(Incorrect Usage. The value "xyz" is not valid for "mode". Valid values for "mode" are "on", "off".)"},
      {InvalidParameter("Bad port."), "Incorrect Usage. Invalid parameter. Bad port."},
      {InvalidValue("7", "ttl", "Must be at least 120."),
       R"(Incorrect Usage. The value "7" is not valid for "ttl". Must be at least 120.)"},
  };
  for (const auto& c : cases) EXPECT_STREQ(c.error.what(), c.want);
  // Message leaves out the "Incorrect Usage." heading that what() carries.
  EXPECT_EQ(InvalidParameter("Bad port.").Message(), "Invalid parameter. Bad port.");
}

TEST(UsageErrors, NamesInTheEntityColour) {
  testsupport::ScopedColors colors(true);
  // c opens the entity colour and e resets it, as the helpers emit them while ScopedColors(true)
  // is active.
  const std::string c = "\x1b[1;36m", e = "\x1b[0m";
  EXPECT_EQ(std::string(InvalidString("x", "mode", {"on"}).what()),
            "Incorrect Usage. The value \"" + c + "x" + e + "\" is not valid for \"" + c + "mode" + e +
                "\". Valid values for " + c + "\"mode\"" + e + " are \"on\".");
  EXPECT_EQ(std::string(InputMissing("--name").what()),
            "Incorrect Usage. '" + c + "--name" + e + "' is required.");
  // InvalidParameter does not colour its message, even when the message looks like an option name.
  EXPECT_EQ(std::string(InvalidParameter("--name").what()), "Incorrect Usage. Invalid parameter. --name");
}

TEST(UsageErrors, KindsAreTypes) {
  // All three error types derive from std::runtime_error, so the runtime_error clause has to come
  // last or it would catch them all.
  auto kind = [](const std::function<void()>& f) -> std::string {
    try {
      f();
    } catch (const InvalidUsageError&) {
      return "usage";
    } catch (const JSONParseError& e) {
      return std::string("json: ") + e.what();
    } catch (const NotLoggedIn& e) {
      return std::string("login: ") + e.what();
    } catch (const std::runtime_error&) {
      return "other";
    }
    return "none";
  };
  EXPECT_EQ(kind([] { throw InputMissing("x"); }), "usage");
  EXPECT_EQ(kind([] { throw JSONParseError(); }), "json: Unable to parse JSON");
  EXPECT_EQ(kind([] { throw NotLoggedIn(); }), "login: NotLoggedIn");
}

}  // namespace
}  // namespace quarn::errors
