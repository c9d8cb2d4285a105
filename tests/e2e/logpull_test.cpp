// The log pull end to end: the real binary against the fake service. A run
// reads its own clock, so default times are checked against the clock before
// and after it; the window rules at their exact boundaries are unit tests.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/e2e/dns_e2e.hpp"
#include "tests/support/gzip.hpp"

namespace {

using testsupport::FieldMap;
using testsupport::PercentEncode;
using testsupport::ProcessResult;
using testsupport::RunOptions;
using namespace std::string_literals;

// Wall-clock Unix seconds, read around a run to bracket the clock the binary itself read.
std::int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

class LogpullE2E : public dnse2e::DnsE2ETest {
 protected:
  // The log path for the instance's CRN and zone z1; Logs("received") ends in
  // "/zones/z1/logs/received".
  static std::string Logs(const std::string& rest) {
    return "/v1/logpull/" + testsupport::InstanceCrn(kSpec) + "/zones/z1/logs/" + rest;
  }
  static std::string S(std::int64_t v) { return std::to_string(v); }
};

// NDJSON as the service sends it; a "%" must reach the user unchanged.
const std::string kLogs =
    "{\"RayID\":\"4a1\",\"ClientRequestURI\":\"/"
    "a%20b?q=100%\"}\n{\"RayID\":\"4a2\",\"EdgeResponseStatus\":200}\n";

TEST_F(LogpullE2E, DefaultWindowAndTheBodyPrintedAsItCame) {
  fake_.On("GET", Logs("received")).Respond(testsupport::Response::Text(kLogs, 200, "application/x-ndjson"));

  std::int64_t before = NowSeconds();
  ProcessResult r = Run({"logpull", "z1"});
  std::int64_t after = NowSeconds();

  ASSERT_EQ(r.exit_status, 0) << r;
  EXPECT_EQ(r.out, kLogs);  // no progress line, no OK, no second line break
  // The query fields of the last request the fake recorded, by name.
  auto sent = fake_.Requests().back().Params();
  // Only start and end go out by default; count and sample are left off.
  ASSERT_EQ(sent.size(), 2u) << fake_.Describe();
  std::int64_t start = std::stoll(sent.find("start")->second), end = std::stoll(sent.find("end")->second);
  // The default window is one hour, ending 300 seconds before the run's own clock, which lies
  // between before and after: with before 1000 and after 1001, end is 700 or 701.
  EXPECT_EQ(end - start, 3600);
  EXPECT_GE(end, before - 300);
  EXPECT_LE(end, after - 300);
}

TEST_F(LogpullE2E, WindowsAreSentAsGivenOrAsUnixSeconds) {
  const std::int64_t now = NowSeconds();
  struct Case {
    const char* name;
    std::vector<std::string> options;
    FieldMap want;
  } cases[] = {
      {"both in seconds, with count, sample and fields",
       {"--start", S(now - 3000), "--end", S(now - 600), "--count", "0", "--sample", "0.1", "--fields",
        "RayID,EdgeResponseStatus"},
       {{"count", "0"},
        {"end", S(now - 600)},
        {"fields", "RayID,EdgeResponseStatus"},
        {"sample", "0.1"},
        {"start", S(now - 3000)}}},
      {"a count beyond 32 bits and a sample with an exponent",
       {"--start", S(now - 3000), "--end", S(now - 600), "--count", "3000000000", "--sample", "2.5e-1"},
       {{"count", "3000000000"}, {"end", S(now - 600)}, {"sample", "0.25"}, {"start", S(now - 3000)}}},
      {"a sample too small to hold is zero",
       {"--start", S(now - 3000), "--end", S(now - 600), "--sample", "1e-400"},
       {{"end", S(now - 600)}, {"sample", "0"}, {"start", S(now - 3000)}}},
      {"count -1 and sample 1 are not sent",
       {"--start", S(now - 3000), "--end", S(now - 600), "--count", "-1", "--sample", "1"},
       {{"end", S(now - 600)}, {"start", S(now - 3000)}}},
      {"start alone: the end defaults", {"--start", S(now - 2000)}, {{"end", "*"}, {"start", S(now - 2000)}}},
      {"nanoseconds beside seconds go as typed",
       {"--start", S(now - 3000) + "000000000", "--end", S(now - 600), "--timestamps", "unixnano"},
       {{"end", S(now - 600)}, {"start", S(now - 3000) + "000000000"}, {"timestamps", "unixnano"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh route for each case, as each run needs its own answer.
    fake_.On("GET", Logs("received")).Respond(200, "");
    std::vector<std::string> args = {"logpull", "z1"};
    args.insert(args.end(), c.options.begin(), c.options.end());

    ProcessResult r = Run(args);

    ASSERT_EQ(r.exit_status, 0) << r;
    auto sent = fake_.Requests().back().Params();
    // A wanted value of "*" matches anything: the sent value is overwritten with "*" first, so a
    // default end that depends on the clock compares equal.
    for (auto& [name, value] : sent)
      if (c.want.find(name) != c.want.end() && c.want.find(name)->second == "*") value = "*";
    EXPECT_EQ(sent, c.want);
  }
}

TEST_F(LogpullE2E, RFC3339TimesAreSentAsUnixSeconds) {
  // Whole hours well inside the window rules whatever the clock says.
  const std::int64_t hour = (NowSeconds() / 3600 - 2) * 3600;
  // Formats Unix seconds as UTC with a literal Z, for example 28800 as "1970-01-01T08:00:00Z".
  auto rfc3339 = [](std::int64_t t) {
    std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    gmtime_r(&tt, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return std::string(buf);
  };
  fake_.On("GET", Logs("received")).Respond(200, "x");

  ProcessResult r = Run({"logpull", "z1", "--start", rfc3339(hour - 1800), "--end", rfc3339(hour)});

  ASSERT_EQ(r.exit_status, 0) << r;
  EXPECT_EQ(fake_.Requests().back().Params(), (FieldMap{{"end", S(hour)}, {"start", S(hour - 1800)}}));
}

// The ray id is percent-encoded into the path, and the query must be exactly fields and
// timestamps, so --start and --count go unsent with a ray id; the field list's empty query means
// --fields and --ray-id are dropped with --available-fields.
TEST_F(LogpullE2E, RayIdAndFieldList) {
  fake_.On("GET", Logs("rayids/" + PercentEncode("4a/1")))
      .Query("fields=RayID&timestamps=rfc3339")
      .Respond(200, "{}");
  fake_.On("GET", Logs("received/fields"))
      .Query("")
      .RespondJson({{"RayID", "Ray identifier"}, {"ClientIP", "IP <client>"}, {"Weight", 3}});

  ProcessResult ray = Run({"logpull", "z1", "--ray-id", "4a/1", "--start", "never", "--fields", "RayID",
                           "--timestamps", "rfc3339", "--count", "5"});
  ProcessResult fields = Run({"logpull", "z1", "--available-fields", "--fields", "RayID", "--ray-id", "r"});

  ASSERT_EQ(ray.exit_status, 0) << ray;
  EXPECT_EQ(ray.out, "{}\n");
  ASSERT_EQ(fields.exit_status, 0) << fields;
  // Text members only, in key order, indented.
  EXPECT_EQ(fields.out,
            "{\n"
            "    \"ClientIP\": \"IP \\u003cclient\\u003e\",\n"
            "    \"RayID\": \"Ray identifier\"\n"
            "}\n");
}

// A JSON array where an object is expected fails the run, and no "null" stands in for the missing
// object.
TEST_F(LogpullE2E, AFieldListThatIsNoObjectIsAnError) {
  fake_.On("GET", Logs("received/fields")).Respond(200, "[\"RayID\"]");

  ProcessResult r = Run({"logpull", "z1", "--available-fields"});

  EXPECT_EQ(r.exit_status, 1) << r;
  EXPECT_TRUE(r.out.starts_with("FAILED\n")) << r.out;
  EXPECT_EQ(r.out.find("null"), std::string::npos) << r.out;
}

// Every case here is rejected before any request: an empty domain id counts as missing, start
// equal to end is refused, an end under 5 minutes old is refused, and so is a start over 7 days
// back.
TEST_F(LogpullE2E, UsageErrorsComeWithTheUsageAndSendNothing) {
  const std::int64_t now = NowSeconds();
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"logpull"}, "'DNS_DOMAIN_ID' is required."},
      {{"logpull", ""}, "'DNS_DOMAIN_ID' is required."},
      {{"logpull", "z1", "z2"}, "Too many inputs."},
      {{"logpull", "z1", "--start", "yesterday", "--end", "soon"},
       "The value \"yesterday\" is not valid for \"--start\". Should be a unix timestamp (in seconds or "
       "nanoseconds), or an absolute timestamp that conforms to RFC 3339."},
      {{"logpull", "z1", "--end", S(now + 100)},
       "Difference between 'start' and 'end' must be not greater than 1h."},
      {{"logpull", "z1", "--start", S(now - 1000), "--end", S(now - 1000)},
       "'end' must be later than 'start'."},
      {{"logpull", "z1", "--start", S(now - 1000), "--end", S(now - 10)},
       "The value \"" + S(now - 10) +
           "\" is not valid for \"--end\". Must be at least 5 minutes earlier than now."},
      {{"logpull", "z1", "--start", S(now - 8 * 86400), "--end", S(now - 8 * 86400 + 3600)},
       "The value \"" + S(now - 8 * 86400) +
           "\" is not valid for \"--start\". Cannot exceed a time in the past greater than 7 days."},
  };
  for (const auto& c : cases) {
    ProcessResult r = Run(c.args);
    EXPECT_EQ(r.exit_status, 1) << r;
    // The message is followed by a blank line and the command's help, starting at its NAME
    // heading.
    EXPECT_TRUE(r.out.starts_with("FAILED\nIncorrect Usage. " + c.message + "\n\nNAME: \n   logpull - "))
        << r.out;
    // The help's usage section includes the --available-fields form.
    EXPECT_NE(r.out.find("quarn logpull DNS_DOMAIN_ID --available-fields\n"), std::string::npos) << r.out;
  }
  // Checked once after all cases: no usage error reached the fake service.
  EXPECT_TRUE(fake_.Requests().empty()) << fake_.Describe();
}

// A service refusal shows the service's own text but no help, unlike a usage error.
TEST_F(LogpullE2E, AServiceErrorHasNoUsage) {
  fake_.On("GET", Logs("received")).Respond(400, "bad window");

  ProcessResult r = Run({"logpull", "z1"});

  EXPECT_EQ(r.exit_status, 1) << r;
  EXPECT_TRUE(r.out.starts_with("FAILED\n")) << r.out;
  EXPECT_NE(r.out.find("bad window"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("USAGE"), std::string::npos) << r.out;
}

// The std::string literal suffix keeps the embedded NUL, which a plain char array literal would
// cut at.
TEST_F(LogpullE2E, TheLogsReachStandardOutputByteForByte) {
  struct Case {
    const char* name;
    std::string body, out;
  } cases[] = {
      {"CR LF lines with an escape sequence and a NUL kept as they came",
       "{\"RayID\":\"4a1\",\"UA\":\"\x1b[31mred\\u0000\"}\r\n{\"Raw\":\"a\0b\rc\"}\r\n"s,
       "{\"RayID\":\"4a1\",\"UA\":\"\x1b[31mred\\u0000\"}\r\n{\"Raw\":\"a\0b\rc\"}\r\n"s},
      {"an answer without a final line break gets one", "{\"RayID\":\"4a1\"}\x07"s,
       "{\"RayID\":\"4a1\"}\x07\n"s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake_.On("GET", Logs("received"))
        .Respond(testsupport::Response::Text(c.body, 200, "application/x-ndjson"));

    ProcessResult r = Run({"logpull", "z1"});

    ASSERT_EQ(r.exit_status, 0) << r;
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
  }
}

// NDJSON lines of one length, numbered, so a reader can tell each one is
// there, whole and in its place without holding them.
constexpr std::size_t kLineLength = 64;
// The zero-padded numbers give every line the same length, checked against kLineLength at the
// start of the streaming test; the buffer has room to spare for snprintf.
std::string LogLine(std::size_t n) {
  char line[2 * kLineLength];
  std::snprintf(line, sizeof line, "{\"RayID\":\"%09zu\",\"ClientRequestURI\":\"/%019zu\"}\n", n, n);
  return line;
}

// The length is declared up front; the producer builds the body in pieces of at least 1 MiB, the
// last one holding whatever remains, and stops once write returns false.
testsupport::Response NumberedLines(std::size_t count) {
  testsupport::Response answer = testsupport::Response::Text("", 200, "application/x-ndjson");
  answer.length = count * kLineLength;
  answer.producer = [count](const testsupport::BodyPiece& write) {
    std::string piece;
    for (std::size_t n = 0; n < count; ++n) {
      piece += LogLine(n);
      if (piece.size() >= (std::size_t{1} << 20) || n + 1 == count) {
        if (!write(piece)) return false;
        piece.clear();
      }
    }
    return true;
  };
  return answer;
}

TEST_F(LogpullE2E, AnAnswerLargerThanTheAnswerBoundStreamsWholeInLittleMemory) {
  ASSERT_EQ(LogLine(7).size(), kLineLength);
  // Just past the 256 MiB that bounds every answer held in memory.
  const std::size_t large = ((std::size_t{256} << 20) + (std::size_t{1} << 20)) / kLineLength;
  const std::size_t small = 1000;
  // Two routes on one path: the first run gets the short answer and the second the long one.
  fake_.On("GET", Logs("received")).Respond(NumberedLines(small));
  fake_.On("GET", Logs("received")).Respond(NumberedLines(large));
  // Prints the lines read and the lines out of place, and quarnline's status on the error stream.
  const std::string script =
      "{ (quarnline logpull z1); echo \"status $?\" >&2; } |"
      " awk 'length($0) != 63 || substr($0, 11, 9) + 0 != NR - 1 { bad++ } END { print NR, bad + 0 }'";

  ProcessResult few = RunScript(script, {});
  // The long answer gets 100 seconds, beyond the default run limit.
  ProcessResult many = RunScript(script, {}, RunOptions().Timeout(std::chrono::seconds(100)));

  ASSERT_EQ(few.err, "status 0\n") << few;
  EXPECT_EQ(few.out, std::to_string(small) + " 0\n");
  ASSERT_EQ(many.err, "status 0\n") << many.err;
  EXPECT_EQ(many.out, std::to_string(large) + " 0\n");
  // The whole answer held would be 257 MiB more.
  EXPECT_LT(many.peak_rss_kib, few.peak_rss_kib + 32 * 1024)
      << "peak " << many.peak_rss_kib << " KiB against " << few.peak_rss_kib << " KiB for a short answer";
}

TEST_F(LogpullE2E, AStreamCutInTheMiddleEndsWithStatusOneAfterWhatArrived) {
  std::string arrived;
  for (std::size_t n = 0; n < 2000; ++n) arrived += LogLine(n);
  testsupport::Response cut = testsupport::Response::Text("", 200, "application/x-ndjson");
  // The declared length promises twice what is sent, so the client sees the body end early.
  cut.length = 2 * arrived.size();
  cut.producer = [arrived](const testsupport::BodyPiece& write) {
    write(arrived);
    return false;  // the connection ends halfway
  };
  fake_.On("GET", Logs("received")).Respond(cut);

  ProcessResult r = Run({"logpull", "z1"});

  EXPECT_EQ(r.exit_status, 1) << r.err;
  EXPECT_EQ(r.out, arrived) << "what arrived, and nothing after it";
  // The error goes to the error stream and names the request URL, whose query follows "received?".
  EXPECT_TRUE(r.err.starts_with("FAILED\nGet \"" + fake_.BaseUrl() + Logs("received?"))) << r.err;
}

// An answer that is one object alone may be the service's envelope, however
// long it is: past the 64 KiB held back it passes on as it comes, and a
// refusal still fails the pull once it ends.
TEST_F(LogpullE2E, AOneObjectAnswerLongerThanWhatIsHeldBackIsStillJudged) {
  // 70000 bytes, past the 65536 held back, so every body below passes on before its end is seen.
  const std::string pad(70000, 'x');
  const std::string kFailed = "FAILED\nThe service answered that the request failed:\n";
  struct Case {
    const char* name;
    std::string body;
    // An empty err expects the logs on standard output and status 0.
    std::string err;  // empty: the logs, and status 0
  } cases[] = {
      {"success false first, the reasons after a long result",
       R"({"success":false,"result":{"pad":")" + pad +
           R"("},"errors":[{"code":1001,"message":"refused here"}]})",
       kFailed + "1001: refused here\n\n"},
      {"success false as an escaped key in other letters, after a long result",
       R"({"result":")" + pad + R"(","\u0053UCCESS":false,"errors":[],"messages":["refused here"]})",
       kFailed + "refused here\n\n"},
      {"70,000 blanks between success and its value",
       R"({"success":)" + std::string(70000, ' ') + R"(false,"errors":[{"code":1003,"message":"too long"}]})",
       kFailed + "1003: too long\n\n"},
      {"reasons that fill the 64 KiB kept of them, success last",
       R"({"errors":[")" + std::string(65510, 'y') + R"("],"success":false})",
       kFailed + std::string(65510, 'y') + "\n\n"},
      {"one long log record", R"({"RayID":"r1","ClientRequestURI":"/)" + pad + R"("})", ""},
      {"success true", R"({"success":true,"result":")" + pad + R"("})", ""},
      {"a second record after a first that says success false",
       R"({"success":false,"ClientRequestURI":"/)" + pad + "\"}\n{\"RayID\":\"r2\"}\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake_.On("GET", Logs("received"))
        .Respond(testsupport::Response::Text(c.body, 200, "application/x-ndjson"));

    ProcessResult r = Run({"logpull", "z1"});

    if (c.err.empty()) {
      EXPECT_EQ(r.exit_status, 0) << r.err;
      // A missing final line break is added; one already there is kept and not doubled.
      EXPECT_EQ(r.out, c.body.ends_with("\n") ? c.body : c.body + "\n");
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_EQ(r.exit_status, 1) << r.err;
      // On a refusal, standard output still holds the whole body as it was passed on.
      EXPECT_EQ(r.out, c.body) << "what arrived, and nothing after it";
      EXPECT_EQ(r.err, c.err);
    }
  }
}

// A pseudo-terminal that shows what is written to it unchanged (no CR added).
class Terminal {
 public:
  // screen_ is the master side the test reads, and program_ the slave a program opens; raw mode
  // stops the line discipline from turning '\n' into CR LF. If openpty fails, both stay -1 and
  // Path is empty, which the test asserts against.
  Terminal() {
    if (::openpty(&screen_, &program_, nullptr, nullptr, nullptr) != 0) return;
    struct termios raw {};
    ::tcgetattr(program_, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(program_, TCSANOW, &raw);
  }
  ~Terminal() {
    ::close(screen_);
    ::close(program_);
  }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  /// The path a program opens it by.
  std::string Path() const { return program_ < 0 ? "" : ::ttyname(program_); }

  /// What the screen shows of what was written so far.
  std::string Shown() const {
    std::string shown;
    struct pollfd p {
      screen_, POLLIN, 0
    };
    char buf[4096];
    while (::poll(&p, 1, 100) > 0) {
      auto n = ::read(screen_, buf, sizeof buf);
      if (n <= 0) break;
      shown.append(buf, static_cast<std::size_t>(n));
    }
    return shown;
  }

 private:
  // -1 means not open.
  int screen_ = -1, program_ = -1;
};

// What a stream shows up to the first "FAILED", colours left out.
std::string UpToFailed(const std::string& shown) {
  std::string text;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] == '\x1b') {
      i = shown.find('m', i);
      if (i == std::string::npos) break;
      continue;
    }
    text += shown[i];
  }
  auto failed = text.find("FAILED");
  return failed == std::string::npos ? text : text.substr(0, failed + 6);
}

// The logs that arrived are standard output byte for byte wherever it goes;
// only when the error shows on the same terminal after a cut record does it
// start on a line of its own.
TEST_F(LogpullE2E, OnTheTerminalOfTheLogsTheErrorAfterACutRecordStartsOnItsOwnLine) {
  // The cut-off test uses a Linux pseudo-terminal, so a Windows build skips it.
  if (RunsWindowsProgram()) GTEST_SKIP() << "a Linux pseudo-terminal is no Windows console";
  // The second record is cut short and has no line break.
  const std::string arrived = "{\"RayID\":\"r1\"}\n{\"RayID\":\"r2\",\"Cl";
  Terminal one, other;
  ASSERT_FALSE(one.Path().empty());
  ASSERT_FALSE(other.Path().empty());
  struct Case {
    const char* name;
    std::string script;
    // The script's $1 and $2 are the two terminals' paths. A line break is added before "FAILED"
    // only when both streams share one terminal; with separate terminals or a pipe, each stream
    // shows its bytes unchanged.
    std::string out, onOne, onOther;  // each up to "FAILED"
  } cases[] = {
      {"both streams on one terminal", "quarnline logpull z1 >\"$1\" 2>&1", "", arrived + "\nFAILED", ""},
      {"each stream on a terminal of its own", "quarnline logpull z1 >\"$1\" 2>\"$2\"", "", arrived,
       "FAILED"},
      {"standard output to a pipe", "quarnline logpull z1 2>\"$1\"", arrived, "FAILED", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::Response cut = testsupport::Response::Text("", 200, "application/x-ndjson");
    cut.length = 2 * arrived.size();
    cut.producer = [arrived](const testsupport::BodyPiece& write) {
      write(arrived);
      return false;  // the connection ends in the middle of a record
    };
    fake_.On("GET", Logs("received")).Respond(cut);

    ProcessResult r = RunScript(c.script, {one.Path(), other.Path()});

    EXPECT_EQ(r.exit_status, 1) << r;
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(UpToFailed(one.Shown()), c.onOne);
    EXPECT_EQ(UpToFailed(other.Shown()), c.onOther);
  }
}

TEST_F(LogpullE2E, AGzipAnswerIsDecodedAndTheTraceShowsTheHeadersAsSent) {
  const std::string logs = LogLine(1) + LogLine(2);
  // Refuses with 400 unless gzip was asked for, so a pass shows the header was sent.
  fake_.On("GET", Logs("received")).RespondWith([&](const testsupport::RecordedRequest& request) {
    if (request.Header("Accept-Encoding").find("gzip") == std::string::npos)
      return testsupport::Response::Text("gzip was not asked for", 400);
    auto answer = testsupport::Response::Text(testsupport::Gzip(logs), 200, "application/x-ndjson");
    answer.headers.emplace_back("Content-Encoding", "gzip");
    return answer;
  });

  ProcessResult r = Run({"logpull", "z1"}, RunOptions().Env("ORVANECLOUD_TRACE", "true"));

  ASSERT_EQ(r.exit_status, 0) << r;
  EXPECT_EQ(r.out, logs);
  const std::string sent = fake_.Requests().back().Header("Accept-Encoding");
  EXPECT_EQ(sent, "gzip, deflate");
  EXPECT_NE(r.err.find("\r\nAccept-Encoding: " + sent + "\r\n"), std::string::npos) << r.err;
  // The trace shows the decoded length, 128 bytes for two lines, in place of the body.
  EXPECT_NE(r.err.find("\r\n\r\n[STREAMED BODY NOT SHOWN: " + std::to_string(logs.size()) + " BYTES]\n"),
            std::string::npos)
      << r.err;
}

// The answer comes after 62 seconds: past a 60-second stall, within the host's 90-second
// HTTPTimeout, and inside the run's 100-second limit.
TEST_F(LogpullE2E, ASlowServiceIsWaitedForWithinTheHttpTimeOut) {
  // Silent past the 60 seconds a transfer may stall, within the host's 90.
  home_.WriteHostConfig(DefaultHostConfig().Set("HTTPTimeout", 90));
  fake_.On("GET", Logs("received")).RespondWith([](const testsupport::RecordedRequest&) {
    std::this_thread::sleep_for(std::chrono::seconds(62));
    return testsupport::Response::Text(kLogs, 200, "application/x-ndjson");
  });

  ProcessResult r = Run({"logpull", "z1"}, RunOptions().Timeout(std::chrono::seconds(100)));

  ASSERT_EQ(r.exit_status, 0) << r;
  EXPECT_EQ(r.out, kLogs);
}

}  // namespace
