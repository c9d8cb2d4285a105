// The DNS record commands end to end: the real binary against the fake
// service, with the context instance in the cache file.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "tests/e2e/dns_e2e.hpp"

namespace {

using testsupport::ProcessResult;

using DnsRecordE2E = dnse2e::DnsE2ETest;

// A record as the service answers it, without creation or modification time.
const nlohmann::ordered_json kRecord = {
    {"id", "rec-1"},          {"name", "www.example.com"}, {"type", "A"},
    {"content", "192.0.2.1"}, {"zone_id", "z1"},           {"zone_name", "example.com"},
    {"proxiable", true},      {"proxied", false},          {"ttl", 300},
};

using testsupport::Answer;

// The -s text goes out exactly as typed, with its spaces and newline kept, and is not compacted.
// The service's answer has no created_on or modified_on, so the table shows N/A for both. The
// first table line is blank padding whose width follows the widest label.
TEST_F(DnsRecordE2E, CreateSendsJsonStrByteForByteAndShowsTheRecord) {
  const std::string body = "{ \"name\": \"www\",\n  \"type\": \"A\", \"content\": \"192.0.2.1\" }";
  // Answer wraps the record as the service's result. This one POST stub is the only request the
  // command should make.
  fake_.On("POST", Records()).RespondJson(Answer(kRecord));

  ProcessResult r = Run({"dns-record-create", "z1", "-s", body});

  ASSERT_EQ(r.exit_status, 0) << r;
  auto sent = fake_.Requests("POST", Records());
  ASSERT_EQ(sent.size(), 1u);
  // The body is compared as raw bytes, so re-serialising the JSON here, even without changing its
  // meaning, would fail the test.
  EXPECT_EQ(sent[0].body, body);
  EXPECT_EQ(r.out,
            "Creating DNS Records in domain 'z1' for service instance 'dns-e2e' ...\n"
            "OK\n"
            "                 \n"
            "ID            rec-1   \n"
            "Created On    N/A   \n"
            "Modified On   N/A   \n"
            "Name          www.example.com   \n"
            "Type          A   \n"
            "Content       192.0.2.1   \n"
            "Domain ID     z1   \n"
            "Domain Name   example.com   \n"
            "Proxied       false   \n"
            "TTL           300   \n");
}

// With -j the file's pretty-printed text is sent compacted. With "--output json" the command
// prints only the record, with no progress line and no OK.
TEST_F(DnsRecordE2E, CreateFromAFileSendsItCompactedAndPrintsOnlyJson) {
  home_.WriteFile("mx.json", "{\n    \"name\": \"mail\",\n    \"type\": \"MX\",\n    \"priority\": 0\n}\n");
  auto mx = kRecord;
  mx["type"] = "MX";
  mx["content"] = "mx<1>&co.example.com";
  mx["priority"] = 0;
  fake_.On("POST", Records()).RespondJson(Answer(mx));

  ProcessResult r = Run({"dns-record-create", "z1", "-j", home_.path() + "/mx.json", "--output", "json"});

  ASSERT_EQ(r.exit_status, 0) << r;
  // The file's newlines and four-space indent are gone, and the key order name, type, priority is
  // kept as written.
  EXPECT_EQ(fake_.Requests("POST", Records())[0].body, R"({"name":"mail","type":"MX","priority":0})");
  // No progress line, no "OK"; priority 0 is a real preference and stays.
  EXPECT_EQ(r.out,
            "{\n"
            "    \"id\": \"rec-1\",\n"
            "    \"created_on\": null,\n"
            "    \"modified_on\": null,\n"
            "    \"name\": \"www.example.com\",\n"
            "    \"type\": \"MX\",\n"
            "    \"content\": \"mx\\u003c1\\u003e\\u0026co.example.com\",\n"
            "    \"zone_id\": \"z1\",\n"
            "    \"zone_name\": \"example.com\",\n"
            "    \"proxiable\": true,\n"
            "    \"proxied\": false,\n"
            "    \"ttl\": 300,\n"
            "    \"priority\": 0,\n"
            "    \"data\": null\n"
            "}\n");
}

// A single leading byte-order mark is dropped before sending. A NUL byte inside a file and a file
// over the size bound are both refused, and neither failure sends a request.
TEST_F(DnsRecordE2E, JsonInputIsCheckedWholeAndOnlyUpToABound) {
  // A byte-order mark pasted before --json-str text is no part of what is sent.
  fake_.On("POST", Records()).RespondJson(Answer(kRecord));
  // This run sends the first request, which the count at the end of the test expects to be the
  // only one.
  ProcessResult bom = Run({"dns-record-create", "z1", "-s", "\xEF\xBB\xBF{\"ttl\": 1}"});
  ASSERT_EQ(bom.exit_status, 0) << bom;
  EXPECT_EQ(fake_.Requests("POST", Records())[0].body, "{\"ttl\": 1}");

  const std::string nul = home_.path() + "/zero-byte.json";
  // The explicit length 22 keeps the embedded NUL: the first object takes 9 bytes, then the NUL,
  // then 12 more bytes. The NUL is the tenth byte, which matches "column 10" in the expected
  // message.
  home_.WriteFile("zero-byte.json", std::string("{\"ttl\":1}\0{\"name\":\"x\"}", 22));
  // Sparse: as large as the bound and one byte more, without writing it.
  const std::string endless = home_.path() + "/endless.json";
  home_.WriteFile("endless.json", "");
  // 16 << 20 is 16777216, the 16 MiB bound, and the extra byte makes the file exceed it. The file
  // is refused by its size, so its zero content is never parsed.
  std::filesystem::resize_file(endless, (std::uintmax_t{16} << 20) + 1);
  const std::pair<std::string, std::string> cases[] = {
      {nul, "invalid JSON at line 1, column 10: unexpected NUL byte; expected end of input"},
      {endless, "JSON file '" + ProgramPath(endless) + "' is larger than 16 MiB."},
  };
  // Each failure prints FAILED, the message and a blank line, and exits with status 1.
  for (const auto& [file, message] : cases) {
    ProcessResult r = Run({"dns-record-create", "z1", "-j", file});
    EXPECT_EQ(r.exit_status, 1) << r;
    EXPECT_EQ(r.out, "FAILED\n" + message + "\n\n");
  }
  // Only the byte-order-mark run reached the fake, so exactly one POST is recorded.
  EXPECT_EQ(fake_.Requests("POST", Records()).size(), 1u) << fake_.Describe();
}

// One byte-order mark is dropped from JSON input; a mark alone is no input,
// and a second one is no JSON. Either is refused before anything is sent,
// whether the command needs JSON input or has options to use without it.
TEST_F(DnsRecordE2E, JsonInputOfOnlyAMarkOrOfTwoMarksIsRefused) {
  const std::string mark = "\xEF\xBB\xBF";
  home_.WriteFile("mark.json", mark);
  home_.WriteFile("two-marks.json", mark + mark + "{\"ttl\":1}\n");
  const std::string none = "FAILED\nIncorrect Usage. Either 'json-str' or 'json-file' is needed.\n\n";
  const std::string notJson = "FAILED\nUnable to parse JSON\n\n";
  const std::vector<std::vector<std::string>> commands = {
      {"dns-record-create", "z1"},
      {"dns-record-update", "z1", "r1"},
      {"origin-certificate-create", "z1"},
      {"glb-pool-update", "p1"},
  };
  const std::pair<std::vector<std::string>, std::string> inputs[] = {
      {{"-s", mark}, none},
      {{"-j", home_.path() + "/mark.json"}, none},
      {{"-s", mark + mark + "{\"ttl\":1}"}, notJson},
      {{"-j", home_.path() + "/two-marks.json"}, notJson},
  };
  // Every run must fail with the same text whatever the command, which shows that the JSON input
  // is checked the same way in each of them.
  for (const auto& command : commands) {
    for (const auto& [input, out] : inputs) {
      auto args = command;
      args.insert(args.end(), input.begin(), input.end());
      SCOPED_TRACE(::testing::PrintToString(args));
      ProcessResult r = Run(args);
      EXPECT_EQ(r.exit_status, 1) << r;
      EXPECT_EQ(r.out, out);
    }
  }
  // No request is recorded for any command or input, which shows each refusal happens before
  // sending.
  EXPECT_TRUE(fake_.Requests().empty()) << fake_.Describe();
}

// A name with one dash too many is an option nonetheless, not a zone or a
// record id to send.
TEST_F(DnsRecordE2E, AnOptionWithThreeDashesIsUnknown) {
  // The option text is echoed back as given, with any "=3" value kept. "-!f" checks a single-dash
  // form that is not a known short option.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"domain-remove", "---force"}, "---force"},
      {{"domain-remove", "z1", "---force"}, "---force"},
      {{"dns-records", "---page=3"}, "---page=3"},
      {{"dns-record-delete", "z1", "r1", "-!f"}, "-!f"},
  };
  for (const auto& [args, option] : cases) {
    SCOPED_TRACE(::testing::PrintToString(args));
    ProcessResult r = Run(args);
    EXPECT_EQ(r.exit_status, 1) << r;
    // Only the start of the output is fixed, and the text after the blank line is left unchecked.
    EXPECT_TRUE(r.out.starts_with("Incorrect Usage. Unknown option: " + option + "\n\n")) << r.out;
  }
  EXPECT_TRUE(fake_.Requests().empty()) << fake_.Describe();
}

// The fake route is registered under Records("rec/1"), so the id with a slash must reach that same
// route. The body is sent as given.
TEST_F(DnsRecordE2E, UpdatePutsTheBodyToTheRecord) {
  fake_.On("PUT", Records("rec/1")).RespondJson(Answer(kRecord));

  ProcessResult r = Run({"dns-record-update", "z1", "rec/1", "-s", R"({"ttl":120})"});

  ASSERT_EQ(r.exit_status, 0) << r;
  EXPECT_EQ(fake_.Requests("PUT", Records("rec/1"))[0].body, R"({"ttl":120})");
  // Only the progress line and OK are checked; the record table after them is left free.
  EXPECT_TRUE(
      r.out.starts_with("Updating DNS Record 'rec/1' in domain 'z1' for service instance 'dns-e2e' ...\n"
                        "OK\n"))
      << r.out;
}

// A LOC record with a data object and a created_on time is shown both ways. The fake answers the
// same record for both runs.
TEST_F(DnsRecordE2E, ShowAsTableAndAsJson) {
  auto loc = kRecord;
  loc["type"] = "LOC";
  loc["created_on"] = "2024-03-01T10:20:30.5Z";
  loc["content"] = "<script>&";
  loc["data"] = {{"lat_degrees", 45}, {"lat_direction", "N"}};
  fake_.On("GET", Records("rec-1")).Times(2).RespondJson(Answer(loc));

  ProcessResult table = Run({"dns-record", "z1", "rec-1"});
  // "Json" in mixed case is accepted as the JSON format.
  ProcessResult json = Run({"dns-record", "z1", "rec-1", "--output", "Json"});

  ASSERT_EQ(table.exit_status, 0) << table;
  // Keys inside data are listed indented, with their first letter capitalised, and the label
  // column widens to fit "    Lat_direction". created_on is printed with a space separator, its
  // fractional .5 and a "+0000 UTC" suffix. The table content keeps "<script>&" unescaped.
  EXPECT_EQ(table.out,
            "Getting DNS Record 'rec-1' in domain 'z1' for service instance 'dns-e2e' ...\n"
            "OK\n"
            "                       \n"
            "ID                  rec-1   \n"
            "Created On          2024-03-01 10:20:30.5 +0000 UTC   \n"
            "Modified On         N/A   \n"
            "Name                www.example.com   \n"
            "Type                LOC   \n"
            "Content             <script>&   \n"
            "Domain ID           z1   \n"
            "Domain Name         example.com   \n"
            "Proxied             false   \n"
            "TTL                 300   \n"
            "Data                \n"
            "    Lat_degrees     45   \n"
            "    Lat_direction   N   \n");

  ASSERT_EQ(json.exit_status, 0) << json;
  auto printed = nlohmann::ordered_json::parse(json.out);
  // After parsing, the values equal the originals, so the escaping in the raw output does not
  // change the data.
  EXPECT_EQ(printed["content"], "<script>&");
  EXPECT_EQ(printed["data"], loc["data"]);
  EXPECT_NE(json.out.find("\"content\": \"\\u003cscript\\u003e\\u0026\""), std::string::npos) << json.out;
  // priority is absent when the answer has none, unlike data, which stays.
  EXPECT_FALSE(printed.contains("priority"));
}

TEST_F(DnsRecordE2E, DeletePrintsTheProgressLineAndOkOnly) {
  // An empty 200 body is enough for delete, which prints no record.
  fake_.On("DELETE", Records("rec-1")).Respond(200, "");

  ProcessResult r = Run({"dns-record-delete", "z1", "rec-1"});

  ASSERT_EQ(r.exit_status, 0) << r;
  EXPECT_EQ(r.out, "Deleting DNS Record 'rec-1' in domain 'z1' for service instance 'dns-e2e' ...\nOK\n");
}

// With no options, the defaults page=1 and per_page=20 are sent. With every option, the query keys
// come in alphabetical order, and values are form-encoded: "a b" as "a+b" and "x&y" as "x%26y".
TEST_F(DnsRecordE2E, ListSendsFiltersAndPagingAndShowsOnlyTheRecords) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    std::string query;
  };
  const Case cases[] = {
      {"defaults", {}, "page=1&per_page=20"},
      {"every option",
       {"--type", "TXT", "--name", "a b", "--content", "x&y", "--page", "3", "--per-page", "5", "--order",
        "ttl", "--direction", "desc", "--match", "any"},
       "content=x%26y&direction=desc&match=any&name=a+b&order=ttl&page=3&per_page=5&type=TXT"},
  };
  auto txt = kRecord;
  txt["type"] = "TXT";
  txt["content"] = "v=1\tkey";
  txt["proxiable"] = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // result_info reports 11 records in total, but the listing prints only the rows, with no
    // paging summary.
    auto answer = Answer(nlohmann::ordered_json::array({txt}));
    answer["result_info"] = {{"page", 3}, {"per_page", 5}, {"count", 1}, {"total_count", 11}};
    fake_.On("GET", Records()).Query(c.query).RespondJson(answer);
    std::vector<std::string> args = {"dns-records", "z1"};
    args.insert(args.end(), c.options.begin(), c.options.end());

    ProcessResult r = Run(args);

    ASSERT_EQ(r.exit_status, 0) << r;
    // The tab in the content is shown as a space. Because proxiable is false, Proxied shows N/A
    // instead of the proxied value.
    EXPECT_EQ(r.out,
              "Getting DNS Records in domain 'z1' for service instance 'dns-e2e' ...\n"
              "OK\n"
              "ID      Name              Type   Content   Proxied   TTL   \n"
              "rec-1   www.example.com   TXT    v=1 key   N/A       300   \n");
  }
}

TEST_F(DnsRecordE2E, UsageErrorsComeBeforeAnyRequestInTheirOrder) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // "--output table" is reported even though the domain id and the JSON are also missing, so the
  // output format is checked before either of them.
  const Case cases[] = {
      {{"dns-record-create", "z1"}, "Incorrect Usage. Either 'json-str' or 'json-file' is needed."},
      {{"dns-record-create", "--output", "table"}, "Unknow output format, only JSON is supported now."},
      {{"dns-record-create", "-s", "{}"}, "Incorrect Usage. 'DNS_DOMAIN_ID' is required."},
      {{"dns-record-create", "z1", "-s", "bare"}, "Unable to parse JSON"},
      {{"dns-record", "z1"}, "Incorrect Usage. 'DNS_DOMAIN_ID' and 'DNS_RECORD_ID' are both required."},
      {{"dns-record-delete", "z1", "r1", "r2"}, "Incorrect Usage. Too many inputs."},
      {{"dns-records"}, "Incorrect Usage. 'DNS_DOMAIN_ID' is required."},
  };
  for (const auto& c : cases) {
    // The trace names the command and its first argument, if there is one, so a failing case can
    // be told apart.
    SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
    ProcessResult r = Run(c.args);
    EXPECT_EQ(r.exit_status, 1) << r;
    EXPECT_EQ(r.out, "FAILED\n" + c.out + "\n\n");
  }
  // None of the usage errors sends a request.
  EXPECT_TRUE(fake_.Requests().empty()) << fake_.Describe();
}

TEST_F(DnsRecordE2E, AServiceErrorFollowsTheProgressLineWithoutOk) {
  // The 404 carries an error body in the service's usual shape.
  fake_.On("GET", Records("gone")).Respond(404, R"({"success":false,"errors":[{"code":1,"message":"no"}]})");

  ProcessResult r = Run({"dns-record", "z1", "gone"});

  EXPECT_EQ(r.exit_status, 1) << r;
  EXPECT_TRUE(
      r.out.starts_with("Getting DNS Record 'gone' in domain 'z1' for service instance 'dns-e2e' ...\n"
                        "FAILED\n"))
      << r.out;
  // Searching the whole output, not just its start, makes sure no OK appears anywhere after
  // FAILED.
  EXPECT_EQ(r.out.find("OK"), std::string::npos) << r.out;
}

TEST_F(DnsRecordE2E, CreateHelpDescribesEachRecordFamilyInTurn) {
  ProcessResult r = Run({"help", "dns-record-create"});

  ASSERT_EQ(r.exit_status, 0) << r;
  // Each family block is searched for after the position of the previous one, which pins their
  // order. Every block must start after a blank line and a 19-space indent.
  std::size_t at =
      r.out.find("Supported DNS Record types are: A, AAAA, CNAME, NS, TXT, SPF, MX, LOC, SRV, CAA.");
  ASSERT_NE(at, std::string::npos) << r.out;
  for (const char* block : {"For type A, AAAA, CNAME, NS, TXT, SPF:", "For type MX:", "For type LOC:",
                            "For type SRV:", "For type CAA:"}) {
    std::size_t next = r.out.find(std::string("\n\n                   ") + block + "\n", at);
    ASSERT_NE(next, std::string::npos) << block << " after " << at << "\n" << r.out;
    at = next;
  }
  // The help also includes a priority example for MX records.
  EXPECT_NE(r.out.find("\"priority\": 10"), std::string::npos) << r.out;
}

}  // namespace
