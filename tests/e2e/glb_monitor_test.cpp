// The health monitor commands and the load-balancer help end to end.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/e2e/glb_e2e.hpp"

namespace {

using nlohmann::ordered_json;
using testsupport::ProcessResult;

using GlbMonitorE2E = glbe2e::GlbE2ETest;

// A TCP monitor as the service answers it, used by show, list, create and update. Its id holds a
// slash, so Monitors() percent-encodes it into one path segment, and the program must encode it
// the same way for its requests to reach these routes.
const ordered_json kTcp = {{"id", "m/1"},  {"type", "tcp"}, {"description", "db"}, {"port", 5432},
                           {"timeout", 5}, {"retries", 2},  {"interval", 60}};

TEST_F(GlbMonitorE2E, CreateHelpListsTheFieldsOfEveryMonitorThenTheTcpAndHttpGroups) {
  ProcessResult r = Run({"help", "glb-monitor-create"});

  ASSERT_EQ(r.exit_status, 0) << r;
  const std::vector<std::string> inOrder = {
      "The JSON data used to describe a GLB monitor.\n",
      "The required fields in JSON data are \"type\".\n",
      "\"type\": The protocol to use for the healthcheck. Valid values: \"HTTP\", \"HTTPS\", \"TCP\".\n",
      "The optional fields are \"description\", \"timeout\", \"retries\", \"interval\".\n",
      "For \"TCP\" type health check:\n",
      "Extra required fields are \"port\".\n",
      "\"port\": The TCP port to use for the health check.\n",
      "For \"HTTP/HTTPS\" type health check:\n",
      "Extra option fields are \"port\", \"expected_body\", \"expected_codes\", \"method\", \"path\", "
      "\"header\", \"follow_redirects\", \"allow_insecure\".\n",
      "\"port\": The TCP port to use for the health check.\n",
      "\"allow_insecure\": Do not validate the certificate when monitor use HTTPS.\n",
      "Sample JSON data:\n",
      "For HTTP/HTTPS:\n",
      "\"type\": \"https\",\n",
      "For TCP:\n",
      "\"type\": \"tcp\",\n",
  };
  // Each piece is searched for from the end of the previous match, so the pieces must appear in
  // this order, with any text allowed between them. If "For TCP:" were printed before "For
  // HTTP/HTTPS:", the search for it would start past it and return npos.
  std::size_t at = 0;
  for (const auto& piece : inOrder) {
    auto next = r.out.find(piece, at);
    ASSERT_NE(next, std::string::npos) << piece << "\nafter " << at << " in\n" << r.out;
    at = next + piece.size();
  }
}

// glb-monitor-update's help describes its GLB_MON_ID argument and the TCP fields. glb-update's
// help has no ARGUMENTS heading at all, yet it still describes its JSON data.
TEST_F(GlbMonitorE2E, HelpOfUpdateCommandsWithAndWithoutArgumentSection) {
  ProcessResult monitor = Run({"help", "glb-monitor-update"});
  ProcessResult glb = Run({"help", "glb-update"});

  ASSERT_EQ(monitor.exit_status, 0) << monitor;
  EXPECT_NE(monitor.out.find("GLB_MON_ID is the id of global load balancer monitor."), std::string::npos)
      << monitor.out;
  EXPECT_NE(monitor.out.find("For \"TCP\" type health check:"), std::string::npos) << monitor.out;
  ASSERT_EQ(glb.exit_status, 0) << glb;
  EXPECT_EQ(glb.out.find("ARGUMENTS"), std::string::npos) << glb.out;
  EXPECT_NE(glb.out.find("The JSON data describing a global load balancer."), std::string::npos) << glb.out;
}

TEST_F(GlbMonitorE2E, ShowAndListMonitors) {
  fake_.On("GET", Monitors("m/1")).RespondJson(Answer(kTcp));
  // The list route answers with kTcp wrapped in a one-element array, so one table row is expected.
  fake_.On("GET", Monitors()).RespondJson(Answer(ordered_json::array({kTcp})));

  ProcessResult shown = Run({"glb-monitor", "m/1"});
  // The extra argument is accepted and dropped: the list takes no arguments and still exits 0.
  ProcessResult listed = Run({"glb-monitors", "ignored"});

  ASSERT_EQ(shown.exit_status, 0) << shown;
  // Each value is followed by three spaces, and the created_on and modified_on that kTcp lacks
  // show as N/A.
  EXPECT_EQ(shown.out,
            "Getting GLB monitor 'm/1' for service instance 'glb-e2e' ...\n"
            "OK\n"
            "                 \n"
            "ID            m/1   \n"
            "Created On    N/A   \n"
            "Modified On   N/A   \n"
            "Type          tcp   \n"
            "Description   db   \n"
            "Port          5432   \n"
            "Timeout       5   \n"
            "Retries       2   \n"
            "Interval      60   \n");
  ASSERT_EQ(listed.exit_status, 0) << listed;
  EXPECT_EQ(listed.out,
            "Getting GLB monitors for service instance 'glb-e2e' ...\n"
            "OK\n"
            "ID    Type   Port   Timeout   Retries   Interval   \n"
            "m/1   tcp    5432   5         2         60   \n");
}

TEST_F(GlbMonitorE2E, CreateUpdateAndDeleteSendTheirRequests) {
  const std::string body = R"({"type":"tcp","port":5432})";
  fake_.On("POST", Monitors()).RespondJson(Answer(kTcp));
  fake_.On("PUT", Monitors("m/1")).RespondJson(Answer(kTcp));
  fake_.On("DELETE", Monitors("m/1")).Respond(200, "");

  // The JSON body goes out byte for byte as it was given on the command line, for create and
  // update alike.
  ProcessResult created = Run({"glb-monitor-create", "-s", body, "--output", "JSON"});
  ProcessResult updated = Run({"glb-monitor-update", "m/1", "-s", body});
  ProcessResult deleted = Run({"glb-monitor-delete", "m/1"});

  ASSERT_EQ(created.exit_status, 0) << created;
  EXPECT_EQ(fake_.Requests("POST", Monitors())[0].body, body);
  // operator[] on the parsed output yields null for an absent member, so this checks that the JSON
  // output carries no header member, or only a null one.
  EXPECT_EQ(ordered_json::parse(created.out)["header"], nullptr);
  ASSERT_EQ(updated.exit_status, 0) << updated;
  EXPECT_EQ(fake_.Requests("PUT", Monitors("m/1"))[0].body, body);
  EXPECT_TRUE(updated.out.starts_with("Updating GLB monitor'm/1' for service instance 'glb-e2e' ...\nOK\n"))
      << updated.out;
  ASSERT_EQ(deleted.exit_status, 0) << deleted;
  EXPECT_EQ(deleted.out, "Deleting GLB monitor 'm/1' for service instance 'glb-e2e' ...\nOK\n");
}

TEST_F(GlbMonitorE2E, UsageErrorsComeBeforeAnyRequest) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // Each bad command line exits 1 and prints FAILED, its message and an empty line on standard
  // output.
  const Case cases[] = {
      {{"glb-monitor-update", "-s", "{}"}, "Incorrect Usage. 'GLB_MON_ID' is required."},
      {{"glb-monitor-update"}, "Incorrect Usage. Either 'json-str' or 'json-file' is needed."},
      {{"glb-monitor", "m1", "--output", "yaml"}, "Unknow output format, only JSON is supported now."},
      {{"glb-monitor-delete", "m1", "m2"}, "Incorrect Usage. Too many inputs."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    ProcessResult r = Run(c.args);
    EXPECT_EQ(r.exit_status, 1) << r;
    EXPECT_EQ(r.out, "FAILED\n" + c.out + "\n\n");
  }
  // The fake records every request it gets, so an empty record shows that none of the four runs
  // reached the service.
  EXPECT_TRUE(fake_.Requests().empty()) << fake_.Describe();
}

}  // namespace
