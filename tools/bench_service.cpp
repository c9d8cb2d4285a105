// The service side of scripts/bench: the tests' fake service on 127.0.0.1
// answering the requests the benchmark times, and the temporary homes the
// timed runs use. Usage: quarn_bench_service DIR
//
// Writes the homes under DIR, then DIR/env (shell assignments: the service's
// base URL, each home, the request paths and the token, for curl to make the
// same requests) and keeps serving until it is ended by a signal.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "plugin/context/context.hpp"
#include "plugin/models/instance.hpp"
#include "tests/support/fake_service.hpp"
#include "tests/support/iam_service.hpp"
#include "tests/support/instance_discovery.hpp"
#include "tests/support/temp_home.hpp"

namespace {

using Json = nlohmann::ordered_json;
using testsupport::InstanceSpec;
using testsupport::Response;

constexpr int kRecords = 5000;
constexpr int kInstances = 5000;
// The log answer: 1 GiB of NDJSON lines, made as it is sent.
constexpr std::size_t kLogBytes = std::size_t{1} << 30;
constexpr std::size_t kLogBlock = std::size_t{1} << 20;
constexpr auto kSettingDelay = std::chrono::milliseconds(500);
constexpr char kCatalogId[] = "bench-catalog-id";

const InstanceSpec kContext{"bench"};

Json Envelope(Json result) {
  return {{"success", true},
          {"errors", Json::array()},
          {"messages", Json::array()},
          {"result", std::move(result)}};
}

// A record as the service lists it; every tenth an MX record with data, so
// the optional members are decoded too.
Json Record(int i) {
  Json r = {{"id", "0f3a9c" + std::to_string(100000 + i)},
            {"name", "host-" + std::to_string(i) + ".example.com"},
            {"type", i % 10 == 0 ? "MX" : "A"},
            {"content", "192.0.2." + std::to_string(i % 250)},
            {"zone_id", "z1"},
            {"zone_name", "example.com"},
            {"proxiable", true},
            {"proxied", i % 2 == 0},
            {"ttl", 300},
            {"created_on", "2024-05-06T07:08:09.123456Z"},
            {"modified_on", "2024-05-06T07:08:09.123456Z"}};
  if (i % 10 == 0) {
    r["priority"] = 10;
    r["data"] = {{"priority", 10}, {"target", "mail.example.com"}};
  }
  return r;
}

std::vector<InstanceSpec> ManyInstances() {
  std::vector<InstanceSpec> specs{kContext};
  for (int i = 1; i < kInstances; ++i) specs.emplace_back("bench-" + std::to_string(i));
  return specs;
}

// The instance named with -i: the last record of the cache file (whose
// records are in name order), so a look-up passes over every other one.
const InstanceSpec kNamed{"bench-999"};

// A home with the default host configuration, the IAM endpoint at the fake,
// and these instances cached, the first as the context instance when `context`.
void WriteHome(const testsupport::TempHome& home, const std::string& base,
               const std::vector<InstanceSpec>& specs, bool context = true) {
  home.WriteHostConfig(testsupport::HostConfig().IAMEndpoint(base));
  quarn::context::Cache cache;
  for (const auto& spec : specs)
    cache.emplace(spec.name, quarn::models::FromJSON<quarn::models::Instance>(
                                 testsupport::InstanceJson(spec, kCatalogId)));
  if (context) cache.emplace(std::string(quarn::context::CONTEXT_INSTANCE_KEY), cache.at(specs.front().name));
  home.WriteCache(quarn::context::EncodeCache(cache));
}

// A block of log lines as the service sends them, a whole number of lines.
std::string LogBlock() {
  std::string block;
  for (int i = 0;; ++i) {
    std::string line =
        "{\"RayID\":\"7c0ffee" + std::to_string(100000 + i % 900000) + "\",\"ClientIP\":\"192.0.2." +
        std::to_string(i % 250) +
        "\",\"ClientRequestHost\":\"www.example.com\",\"ClientRequestURI\":\"/index.html?page=" +
        std::to_string(i) + "\",\"EdgeResponseStatus\":200,\"EdgeStartTimestamp\":1700000000}\n";
    if (block.size() + line.size() > kLogBlock) break;
    block += line;
  }
  return block;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: quarn_bench_service DIR\n";
    return 2;
  }
  const std::string dir = argv[1];
  // Blocked before the service's threads start, so they inherit the mask and
  // the signal that ends the benchmark reaches sigwait below.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  testsupport::FakeService fake;
  const std::string base = fake.BaseUrl();
  const std::string zone = "/v1/" + testsupport::InstanceCrn(kContext) + "/zones/z1";
  const std::string recordPath = zone + "/dns_records/r1";
  const std::string recordTail = "/zones/z1/dns_records/r1";
  const std::string logsPath =
      "/v1/logpull/" + testsupport::InstanceCrn(kContext) + "/zones/z1/logs/received";
  const std::string listPath = zone + "/dns_records";
  const std::string settingsPrefix = zone + "/settings/";
  const std::string listQuery = "page=1&per_page=" + std::to_string(kRecords);

  const Response record = Response::Json(Envelope(Record(1)));
  Json records = Json::array();
  for (int i = 0; i < kRecords; ++i) records.push_back(Record(i));
  Json listAnswer = Envelope(std::move(records));
  listAnswer["result_info"] = {
      {"page", 1}, {"per_page", kRecords}, {"count", kRecords}, {"total_count", kRecords}};
  const Response list = Response::Json(listAnswer);

  const auto specs = ManyInstances();
  Json instances = Json::array();
  for (const auto& spec : specs) instances.push_back(testsupport::InstanceJson(spec, kCatalogId));
  const Response instancePage =
      Response::Json({{"rows_count", instances.size()}, {"next_url", nullptr}, {"resources", instances}});
  const Response catalog = Response::Json(
      {{"offset", 0},
       {"limit", 50},
       {"count", 1},
       {"resource_count", 1},
       {"resources", Json::array({{{"id", kCatalogId}, {"name", "quarnline-svcs"}, {"kind", "service"}}})}});

  const std::string logBlock = LogBlock();
  const std::size_t logBlocks = (kLogBytes + logBlock.size() - 1) / logBlock.size();
  Response logs = Response::Text("", 200, "application/x-ndjson");
  logs.length = logBlocks * logBlock.size();
  logs.producer = [&logBlock, logBlocks](const testsupport::BodyPiece& write) {
    for (std::size_t i = 0; i < logBlocks; ++i)
      if (!write(logBlock)) return false;
    return true;
  };

  // Every request is answered here, so no route is used up however often the
  // benchmark repeats a run.
  fake.SetGuard([&](const testsupport::RecordedRequest& r) -> std::optional<Response> {
    // The record under any instance: the context one, or the one named.
    if (r.path == recordPath || r.path.ends_with(recordTail)) return record;
    if (r.path == logsPath) return logs;
    if (r.path == listPath) return list;
    if (r.path.starts_with(settingsPrefix)) {
      std::this_thread::sleep_for(kSettingDelay);
      std::string id = r.path.substr(settingsPrefix.size());
      return Response::Json(Envelope({{"id", id}, {"value", "on"}, {"editable", true}}));
    }
    if (r.path == testsupport::kCatalogPath) return catalog;
    if (r.path == testsupport::kInstancesPath) return instancePage;
    return Response::Text("no such benchmark route", 404);
  });

  testsupport::TempHome one, named, many, listing;
  WriteHome(one, base, {kContext});
  WriteHome(named, base, {kNamed}, false);
  WriteHome(many, base, specs);
  WriteHome(listing, base, specs);

  std::map<std::string, std::string> env = {
      {"BENCH_BASE", base},
      {"BENCH_HOME_ONE", one.path()},
      {"BENCH_HOME_NAMED", named.path()},
      {"BENCH_NAMED", kNamed.name},
      {"BENCH_LOGS_URL", base + logsPath + "?start=1700000000&end=1700003600"},
      {"BENCH_LOG_BYTES", std::to_string(logBlocks * logBlock.size())},
      {"BENCH_HOME_MANY", many.path()},
      {"BENCH_HOME_LIST", listing.path()},
      {"BENCH_RECORD_URL", base + recordPath},
      {"BENCH_LIST_URL", base + listPath + "?" + listQuery},
      {"BENCH_INSTANCES_URL", base + testsupport::kInstancesPath + "?resource_id=" + kCatalogId},
      {"BENCH_RECORDS", std::to_string(kRecords)},
      {"BENCH_INSTANCES", std::to_string(kInstances)},
      {"BENCH_TOKEN", testsupport::BearerToken(testsupport::TokenClaims{})},
  };
  {
    std::ofstream out(dir + "/env.tmp");
    for (const auto& [name, value] : env) out << name << "='" << value << "'\n";
    if (!out.flush()) {
      std::cerr << "cannot write " << dir << "/env.tmp\n";
      return 1;
    }
  }
  // Renamed into place whole, so the script never reads half of it.
  if (std::rename((dir + "/env.tmp").c_str(), (dir + "/env").c_str()) != 0) return 1;

  // Serve until SIGTERM or SIGINT; then the homes are removed on the way out.
  int sig = 0;
  sigwait(&set, &sig);
  fake.SetGuard(nullptr);
  return 0;
}
