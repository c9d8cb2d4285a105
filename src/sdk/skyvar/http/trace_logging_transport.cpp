#include "sdk/skyvar/http/trace_logging_transport.hpp"

#include <fmt/format.h>

#include <chrono>

#include "sdk/i18n/i18n.hpp"
#include "sdk/skyvar/http/curl_transport.hpp"
#include "sdk/skyvar/http/dump.hpp"
#include "sdk/skyvar/http/timestamp.hpp"
#include "sdk/skyvar/terminal/color.hpp"
#include "sdk/skyvar/trace/trace.hpp"

namespace sdk::http {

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
