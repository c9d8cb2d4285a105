#include "sdk/skyvar/http/trace_logging_transport.hpp"

#include <fmt/format.h>

#include <chrono>
#include <ctime>

#include "sdk/i18n/i18n.hpp"
#include "sdk/skyvar/http/curl_transport.hpp"
#include "sdk/skyvar/http/dump.hpp"
#include "sdk/skyvar/terminal/color.hpp"
#include "sdk/skyvar/trace/trace.hpp"

namespace sdk::http {
namespace {

// Local time in RFC 3339 form with whole seconds: "Z" for a zero offset, else +hh:mm.
std::string Timestamp(std::chrono::system_clock::time_point at) {
  std::time_t t = std::chrono::system_clock::to_time_t(at);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
  long offset = tm.tm_gmtoff;
  if (offset == 0) return std::string(buf) + "Z";
  char sign = offset < 0 ? '-' : '+';
  if (offset < 0) offset = -offset;
  return fmt::format("{}{}{:02d}:{:02d}", buf, sign, offset / 3600, offset / 60 % 60);
}

}  // namespace

TraceLoggingTransport::TraceLoggingTransport(std::shared_ptr<RoundTripper> rt, LabelStyle headerColor)
    : rt_(rt ? std::move(rt) : DefaultTransport()), headerColor_(std::move(headerColor)) {
  if (!headerColor_) headerColor_ = terminal::HeaderColor;
}

Response TraceLoggingTransport::RoundTrip(const Request& request) {
  auto startWall = std::chrono::system_clock::now();
  auto start = std::chrono::steady_clock::now();

  auto logger = trace::Logger();
  // Bodies are held in memory whatever the output, so nothing needs rendering
  // when the trace is off.
  if (dynamic_cast<trace::NullLogger*>(logger.get())) return rt_->RoundTrip(request);

  bool hideBody = request.Header.Get("Content-Type").find("multipart/form-data") != std::string::npos;
  logger->Printf("\n{} [{}]\n{}\n", headerColor_(i18n::T("REQUEST:")), Timestamp(startWall),
                 trace::Sanitize(DumpRequest(request, !hideBody)));
  if (hideBody) logger->Println("[MULTIPART/FORM-DATA CONTENT HIDDEN]");

  Response response = rt_->RoundTrip(request);

  auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
  logger->Printf("\n{} [{}] {} {:.0f}ms\n{}\n", headerColor_(i18n::T("RESPONSE:")),
                 Timestamp(std::chrono::system_clock::now()), headerColor_(i18n::T("Elapsed:")),
                 elapsed.count(), trace::Sanitize(DumpResponse(response)));
  return response;
}

std::shared_ptr<TraceLoggingTransport> NewTraceLoggingTransport(std::shared_ptr<RoundTripper> rt,
                                                                LabelStyle headerColor) {
  return std::make_shared<TraceLoggingTransport>(std::move(rt), std::move(headerColor));
}

}  // namespace sdk::http
