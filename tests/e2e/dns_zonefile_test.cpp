// Zone-file import and export end to end: the bytes of a zone file pass
// through unchanged both ways, and an export never damages a file it was
// asked to replace.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <nlohmann/json.hpp>
#include <thread>

#include "tests/e2e/dns_e2e.hpp"
#include "tests/support/iam_service.hpp"

namespace {

using testsupport::ProcessResult;
using testsupport::RunOptions;

// CRLF line ends and no final newline: nothing may add or change a byte.
const std::string kZoneFile =
    "$ORIGIN example.com.\r\n$TTL 3600\r\nwww IN A 192.0.2.1\r\nmail IN MX 0 mx.example.com.";

class DnsZoneFileE2E : public dnse2e::DnsE2ETest {
 protected:
  // A directory of its own for the files of a test, so leftovers show.
  std::string Dir() const { return home_.path() + "/zones"; }
  std::string InDir(const std::string& name) const { return Dir() + "/" + name; }

  std::vector<std::string> DirEntries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(Dir())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  void ServeZoneFile() { fake_.On("GET", Bulk()).Respond(testsupport::Response::Text(kZoneFile)); }
};

TEST_F(DnsZoneFileE2E, ImportUploadsTheFileAsReceivedAgainAfterATokenRefresh) {
  testsupport::IamTokenEndpoint iam(fake_, testsupport::kInitialRefreshToken, 1);
  iam.RejectStaleTokens();
  home_.WriteFile(InDir("example.zone"), kZoneFile);
  fake_.On("POST", Bulk())
      .RespondJson({{"success", true},
                    {"errors", nlohmann::ordered_json::array()},
                    {"messages", {{{"code", 1001}, {"message", "skipped SOA record"}}}},
                    {"result", {{"recs_added", 2}, {"total_records_parsed", 3}}}});

  ProcessResult r = Run({"dns-records-import", "z1", "--file", InDir("example.zone")});

  ASSERT_EQ(r.exit_status, 0) << r;
  auto sent = fake_.Requests("POST", Bulk());
  ASSERT_EQ(sent.size(), 2u) << fake_.Describe();
  EXPECT_EQ(sent[0].status, 401);
  for (const auto& request : sent) {
    ASSERT_EQ(request.parts.size(), 1u);
    EXPECT_EQ(request.parts[0].name, "file");
    EXPECT_EQ(request.parts[0].filename, ProgramPath(InDir("example.zone")));
    EXPECT_EQ(request.parts[0].content_type, "application/octet-stream");
    EXPECT_EQ(request.parts[0].content, kZoneFile);
  }
  EXPECT_EQ(sent[1].Header("X-AUTH-USER-TOKEN"), iam.token());
  EXPECT_EQ(r.out, "Uploading '" + ProgramPath(InDir("example.zone")) +
                       "' for domain 'z1'...\n"
                       "OK\n"
                       "\n"
                       "2 records added.\n"
                       "3 records parsed.\n"
                       "\n"
                       "Code   Message   \n"
                       "1001   skipped SOA record   \n");
}

TEST_F(DnsZoneFileE2E, ImportWithJsonOutputPrintsOnlyTheResult) {
  home_.WriteFile(InDir("example.zone"), kZoneFile);
  fake_.On("POST", Bulk())
      .RespondJson({{"success", true}, {"result", {{"recs_added", 0}, {"total_records_parsed", 0}}}});

  ProcessResult r = Run({"dns-records-import", "z1", "--file", InDir("example.zone"), "--output", "json"});

  ASSERT_EQ(r.exit_status, 0) << r;
  EXPECT_EQ(r.out, "{\n    \"recs_added\": 0,\n    \"total_records_parsed\": 0\n}\n");
}

TEST_F(DnsZoneFileE2E, ImportFailuresBeforeAnyRequest) {
  ProcessResult noFile = Run({"dns-records-import", "z1"});
  EXPECT_EQ(noFile.exit_status, 1) << noFile;
  EXPECT_EQ(noFile.out, "FAILED\nIncorrect Usage. '--file' is required.\n\n");

  // The progress line comes first; the missing file is the system's error.
  ProcessResult missing = Run({"dns-records-import", "z1", "--file", InDir("none.zone")});
  EXPECT_EQ(missing.exit_status, 1) << missing;
  EXPECT_EQ(missing.out, "Uploading '" + ProgramPath(InDir("none.zone")) +
                             "' for domain 'z1'...\nFAILED\nopen " + ProgramPath(InDir("none.zone")) +
                             ": No such file or directory\n\n");
  EXPECT_TRUE(fake_.Requests().empty()) << fake_.Describe();
}

TEST_F(DnsZoneFileE2E, ExportToStandardOutputIsTheZoneFileByteForByte) {
  ServeZoneFile();

  ProcessResult r = Run({"dns-records-export", "z1"});

  ASSERT_EQ(r.exit_status, 0) << r;
  EXPECT_EQ(r.out, kZoneFile);
  EXPECT_EQ(r.err, "");
}

TEST_F(DnsZoneFileE2E, ExportToANewFile) {
  ServeZoneFile();
  home_.WriteFile(InDir(".keep"), "");
  mode_t mask = ::umask(0);
  ::umask(mask);

  ProcessResult r = Run({"dns-records-export", "z1", "--file", InDir("out.zone")});

  ASSERT_EQ(r.exit_status, 0) << r;
  EXPECT_EQ(r.out, "Exporting DNS Records for domain 'z1' ...\nOK\n");
  EXPECT_EQ(home_.ReadFile(InDir("out.zone")), kZoneFile);
  // A new file on Windows takes the directory's inherited access list; there is no umask.
  if (!RunsWindowsProgram()) {
    EXPECT_EQ(home_.Mode(InDir("out.zone")), 0666 & ~mask);
  }
  EXPECT_EQ(DirEntries(), (std::vector<std::string>{".keep", "out.zone"}));
}

TEST_F(DnsZoneFileE2E, ExportOverAnExistingFileAsksFirst) {
  const std::string longer = kZoneFile + "\r\nold IN A 192.0.2.99\r\nmore IN A 192.0.2.100\r\n";
  const std::string question = "File " + ProgramPath(InDir("out.zone")) +
                               " already exist. Are you sure you want to override the file?";

  // No: nothing written, nothing requested, status 0.
  home_.WriteFile(InDir("out.zone"), longer, 0640);
  ProcessResult no =
      Run({"dns-records-export", "z1", "--file", InDir("out.zone")}, RunOptions().Stdin("n\n"));
  EXPECT_EQ(no.exit_status, 0) << no;
  EXPECT_TRUE(no.out.starts_with(question)) << no.out;
  EXPECT_EQ(no.out.find("Exporting"), std::string::npos) << no.out;
  EXPECT_EQ(home_.ReadFile(InDir("out.zone")), longer);
  EXPECT_TRUE(fake_.Requests().empty()) << fake_.Describe();

  // Yes: the whole file replaced by the shorter zone file, its mode kept.
  ServeZoneFile();
  ProcessResult yes =
      Run({"dns-records-export", "z1", "--file", InDir("out.zone")}, RunOptions().Stdin("y\n"));
  ASSERT_EQ(yes.exit_status, 0) << yes;
  EXPECT_TRUE(yes.out.starts_with(question)) << yes.out;
  EXPECT_TRUE(yes.out.ends_with("Exporting DNS Records for domain 'z1' ...\nOK\n")) << yes.out;
  EXPECT_EQ(home_.ReadFile(InDir("out.zone")), kZoneFile);
  // Wine shows a copied access list with permission bits of its own; the
  // Windows unit tests check that the list is kept.
  if (!RunsWindowsProgram()) {
    EXPECT_EQ(home_.Mode(InDir("out.zone")), 0640);
  }
  EXPECT_EQ(DirEntries(), std::vector<std::string>{"out.zone"});
}

// A file named in the device namespace's drive form (\\.\Z:\...) is the file
// Z:\... itself: asked about and replaced whole, never written into.
TEST_F(DnsZoneFileE2E, ExportOverAFileNamedInTheDeviceNamespaceReplacesItWhole) {
  if (!RunsWindowsProgram()) GTEST_SKIP() << "only Windows has a device namespace";
  const std::string longer = kZoneFile + "\r\nold IN A 192.0.2.99\r\nmore IN A 192.0.2.100\r\n";
  home_.WriteFile(InDir("out.zone"), longer);
  ServeZoneFile();
  const std::string file = "\\\\.\\" + ProgramPath(InDir("out.zone"));

  ProcessResult r = Run({"dns-records-export", "z1", "--file", file}, RunOptions().Stdin("y\n"));

  ASSERT_EQ(r.exit_status, 0) << r;
  EXPECT_TRUE(r.out.starts_with("File " + file + " already exist.")) << r.out;
  EXPECT_EQ(home_.ReadFile(InDir("out.zone")), kZoneFile);
  EXPECT_EQ(DirEntries(), std::vector<std::string>{"out.zone"});
}

// On a share a name is taken as it is: "nul.txt" there is a file, made new
// and, once it exists, asked about and replaced whole, whether the share is
// named plainly or in the long-path form. Wine reaches a share through its
// prefix (dosdevices/unc/<server>/<share>, here a link to the test's own
// folder), so nothing goes to the network.
TEST_F(DnsZoneFileE2E, ExportToNulTxtOnAShareMakesAndReplacesTheFile) {
  if (!RunsWindowsProgram()) GTEST_SKIP() << "shares are named so on Windows alone";
  const char* prefix = std::getenv("WINEPREFIX");
  ASSERT_NE(prefix, nullptr) << "the Wine prefix that holds the share";
  const std::filesystem::path server = std::filesystem::path(prefix) / "dosdevices/unc/127.0.0.1";
  const std::string shareName = "zones-" + std::filesystem::path(home_.path()).filename().string();
  std::filesystem::create_directories(server);
  std::filesystem::create_directories(Dir());
  std::filesystem::create_directory_symlink(Dir(), server / shareName);
  struct Unshare {
    std::filesystem::path link;
    ~Unshare() { std::filesystem::remove(link); }
  } unshare{server / shareName};
  const std::string longer = kZoneFile + "\r\nold IN A 192.0.2.99\r\nmore IN A 192.0.2.100\r\n";
  fake_.On("GET", Bulk()).Times(4).Respond(testsupport::Response::Text(kZoneFile));

  for (const std::string& share : {"\\\\127.0.0.1\\" + shareName, "\\\\?\\UNC\\127.0.0.1\\" + shareName}) {
    SCOPED_TRACE(share);
    const std::string file = share + "\\nul.txt";
    ProcessResult fresh = Run({"dns-records-export", "z1", "--file", file});
    ASSERT_EQ(fresh.exit_status, 0) << fresh;
    EXPECT_EQ(fresh.out, "Exporting DNS Records for domain 'z1' ...\nOK\n");
    EXPECT_EQ(home_.ReadFile(InDir("nul.txt")), kZoneFile);
    EXPECT_EQ(DirEntries(), std::vector<std::string>{"nul.txt"});

    home_.WriteFile(InDir("nul.txt"), longer);
    struct stat old;
    ASSERT_EQ(::stat(InDir("nul.txt").c_str(), &old), 0);
    ProcessResult existing = Run({"dns-records-export", "z1", "--file", file}, RunOptions().Stdin("y\n"));
    ASSERT_EQ(existing.exit_status, 0) << existing;
    EXPECT_TRUE(existing.out.starts_with("File " + file + " already exist.")) << existing.out;
    EXPECT_TRUE(existing.out.ends_with("Exporting DNS Records for domain 'z1' ...\nOK\n")) << existing.out;
    EXPECT_EQ(home_.ReadFile(InDir("nul.txt")), kZoneFile);
    struct stat now;
    ASSERT_EQ(::stat(InDir("nul.txt").c_str(), &now), 0);
    EXPECT_NE(now.st_ino, old.st_ino) << "replaced whole, not written into";
    EXPECT_EQ(DirEntries(), std::vector<std::string>{"nul.txt"});
    std::filesystem::remove(InDir("nul.txt"));
  }
}

// An export target that is a symbolic link (relative, through another link)
// stays a link on every platform; the file it finally names, in a directory
// of its own, is replaced whole.
TEST_F(DnsZoneFileE2E, ExportThroughALinkReplacesTheFileItNames) {
  const std::string longer = kZoneFile + "\r\nold IN A 192.0.2.99\r\nmore IN A 192.0.2.100\r\n";
  home_.WriteFile(InDir("real/out.zone"), longer);
  std::filesystem::create_symlink("real/out.zone", InDir("hop.zone"));
  std::filesystem::create_symlink("hop.zone", InDir("link.zone"));
  ServeZoneFile();

  ProcessResult r =
      Run({"dns-records-export", "z1", "--file", InDir("link.zone")}, RunOptions().Stdin("y\n"));

  ASSERT_EQ(r.exit_status, 0) << r;
  EXPECT_TRUE(r.out.ends_with("Exporting DNS Records for domain 'z1' ...\nOK\n")) << r.out;
  EXPECT_TRUE(std::filesystem::is_symlink(InDir("link.zone")));
  EXPECT_TRUE(std::filesystem::is_symlink(InDir("hop.zone")));
  EXPECT_EQ(home_.ReadFile(InDir("real/out.zone")), kZoneFile);
  std::vector<std::string> real;
  for (const auto& e : std::filesystem::directory_iterator(InDir("real")))
    real.push_back(e.path().filename());
  EXPECT_EQ(real, std::vector<std::string>{"out.zone"}) << "no temporary file";
}

TEST_F(DnsZoneFileE2E, AFailedExportLeavesFilesAsTheyWere) {
  const std::string serverError =
      "Error response from server. Status code: 500; message: zone export failed\n\n";
  fake_.On("GET", Bulk()).Times(3).Respond(500, "zone export failed");
  home_.WriteFile(InDir("out.zone"), kZoneFile);

  ProcessResult existing =
      Run({"dns-records-export", "z1", "--file", InDir("out.zone")}, RunOptions().Stdin("yes\n"));
  EXPECT_EQ(existing.exit_status, 1) << existing;
  EXPECT_TRUE(existing.out.ends_with("Exporting DNS Records for domain 'z1' ...\nFAILED\n" + serverError))
      << existing.out;
  EXPECT_EQ(home_.ReadFile(InDir("out.zone")), kZoneFile);

  ProcessResult fresh = Run({"dns-records-export", "z1", "--file", InDir("new.zone")});
  EXPECT_EQ(fresh.exit_status, 1) << fresh;
  EXPECT_EQ(DirEntries(), std::vector<std::string>{"out.zone"});

  // On standard output only the dispatcher's failure report.
  ProcessResult screen = Run({"dns-records-export", "z1"});
  EXPECT_EQ(screen.exit_status, 1) << screen;
  EXPECT_EQ(screen.out, "FAILED\n" + serverError);
}

// An answer that says success false is the service's refusal, never a zone
// file: nothing is written, an existing file is left as it was.
TEST_F(DnsZoneFileE2E, ARefusalIsNeverWrittenAsTheZoneFile) {
  struct Case {
    std::string body, message;
  } cases[] = {
      {R"({"success":false,"errors":[{"code":1001,"message":"refused here"}],"messages":[],"result":null})",
       "The service answered that the request failed:\n1001: refused here"},
      {"\xEF\xBB\xBF{\"success\":false}",
       "The service answered that the request failed, without giving a reason."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    const std::string failed = "FAILED\n" + c.message + "\n\n";
    fake_.On("GET", Bulk()).Times(3).Respond(testsupport::Response::Text(c.body, 200, "application/json"));
    home_.WriteFile(InDir("out.zone"), kZoneFile, 0640);

    ProcessResult existing =
        Run({"dns-records-export", "z1", "--file", InDir("out.zone")}, RunOptions().Stdin("y\n"));
    ProcessResult fresh = Run({"dns-records-export", "z1", "--file", InDir("new.zone")});
    ProcessResult screen = Run({"dns-records-export", "z1"});

    EXPECT_EQ(existing.exit_status, 1) << existing;
    EXPECT_TRUE(existing.out.ends_with("Exporting DNS Records for domain 'z1' ...\n" + failed)) << existing;
    EXPECT_EQ(home_.ReadFile(InDir("out.zone")), kZoneFile);
    if (!RunsWindowsProgram()) {
      EXPECT_EQ(home_.Mode(InDir("out.zone")), 0640);
    }
    EXPECT_EQ(fresh.exit_status, 1) << fresh;
    EXPECT_TRUE(fresh.out.ends_with(failed)) << fresh;
    EXPECT_EQ(DirEntries(), std::vector<std::string>{"out.zone"});
    EXPECT_EQ(screen.exit_status, 1) << screen;
    EXPECT_EQ(screen.out, failed);
  }
}

TEST_F(DnsZoneFileE2E, ExportIntoADirectoryThatIsMissingFailsBeforeTheRequest) {
  ProcessResult r = Run({"dns-records-export", "z1", "--file", InDir("no/such/dir/out.zone")});

  EXPECT_EQ(r.exit_status, 1) << r;
  EXPECT_EQ(r.out,
            "FAILED\nopen " + ProgramPath(InDir("no/such/dir/out.zone")) + ": No such file or directory\n\n");
  EXPECT_TRUE(fake_.Requests().empty()) << fake_.Describe();
}

TEST_F(DnsZoneFileE2E, ExportIntoAFifoWritesIntoItOnceTheDownloadHasEnded) {
  ServeZoneFile();
  home_.WriteFile(InDir(".keep"), "");
  const std::string fifo = InDir("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The reader a user would have at the other end.
  auto read = std::async(std::launch::async, [&] {
    int fd = ::open(fifo.c_str(), O_RDONLY);
    std::string got;
    char buf[4096];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) got.append(buf, static_cast<std::size_t>(n));
    ::close(fd);
    return got;
  });

  ProcessResult r = Run({"dns-records-export", "z1", "--file", fifo});

  if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    // Lets the reader go: it would wait for a writer forever.
    int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
    FAIL() << "nothing was written into the FIFO\n" << r;
  }
  ASSERT_EQ(r.exit_status, 0) << r;
  EXPECT_EQ(r.out, "Exporting DNS Records for domain 'z1' ...\nOK\n") << "no question: nothing is replaced";
  EXPECT_EQ(read.get(), kZoneFile);
  struct stat st;
  ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "still the FIFO";
  EXPECT_EQ(DirEntries(), (std::vector<std::string>{".keep", "pipe"}));
}

TEST_F(DnsZoneFileE2E, AnInterruptedExportLeavesNoTemporaryFile) {
  // The service holds the answer back until the run has been ended.
  std::promise<void> ended;
  auto released = ended.get_future().share();
  fake_.On("GET", Bulk()).Optional().RespondWith([released](const testsupport::RecordedRequest&) {
    released.wait_for(std::chrono::seconds(20));
    return testsupport::Response::Text(kZoneFile);
  });
  home_.WriteFile(InDir(".keep"), "");

  // The run is ended by a termination signal while its download waits.
  ProcessResult r = RunScript(
      "quarnline dns-records-export z1 --file \"$2\" </dev/null & pid=$!; "
      "until ls \"$1\" | grep -q tmp; do sleep 0.05; done; "
      "kill -TERM $pid; wait $pid; echo \"status $?\"",
      {Dir(), ProgramPath(InDir("out.zone"))});
  ended.set_value();

  // Wine ends a Windows program on the signal without a signal status of its own.
  if (!RunsWindowsProgram()) {
    EXPECT_TRUE(r.out.ends_with("status 143\n")) << r;
  }
  EXPECT_FALSE(r.out.ends_with("status 0\n")) << r;
  EXPECT_EQ(DirEntries(), std::vector<std::string>{".keep"});
}

}  // namespace
