#include "sdk/skyvar/http/trace_logging_transport.hpp"

#include <fmt/format.h>

#include <chrono>
#include <cstdint>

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
  return trace(request, nullptr);
}

Response TraceLoggingTransport::Stream(const Request& request, const BodyWriter& body) {
  return trace(request, &body);
}

std::string TraceLoggingTransport::AcceptEncoding() const {
  return rt_->AcceptEncoding();
}

Response TraceLoggingTransport::trace(const Request& request, const BodyWriter* body) {
  auto startWall = std::chrono::system_clock::now();
  auto start = std::chrono::steady_clock::now();

  auto logger = trace::Logger();
  // Bodies are held in memory whatever the output, so nothing needs rendering
  // when the trace is off.
  if (dynamic_cast<trace::NullLogger*>(logger.get()))
    return body ? rt_->Stream(request, *body) : rt_->RoundTrip(request);

  bool hideBody = request.Header.Get("Content-Type").find("multipart/form-data") != std::string::npos;
  logger->Printf("\n{} [{}]\n{}\n", headerColor_(i18n::T("REQUEST:")), Timestamp(startWall),
                 trace::Sanitize(DumpRequest(request, !hideBody)));
  if (hideBody) logger->Println("[MULTIPART/FORM-DATA CONTENT HIDDEN]");

  Response response;
  std::uint64_t streamed = 0;
  if (body) {
    // A streamed body is counted on its way, not copied: it may be larger
    // than memory, and it reached its reader already.
    response = rt_->Stream(request, [&](std::string_view piece) {
      streamed += piece.size();
      (*body)(piece);
    });
  } else {
    response = rt_->RoundTrip(request);
  }

  auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
  std::string dump = DumpResponse(response);
  if (body && response.StatusCode >= 200 && response.StatusCode <= 299)
    dump += fmt::format("[STREAMED BODY NOT SHOWN: {} BYTES]", streamed);
  logger->Printf("\n{} [{}] {} {:.0f}ms\n{}\n", headerColor_(i18n::T("RESPONSE:")),
                 Timestamp(std::chrono::system_clock::now()), headerColor_(i18n::T("Elapsed:")),
                 elapsed.count(), trace::Sanitize(dump));
  return response;
}

std::shared_ptr<TraceLoggingTransport> NewTraceLoggingTransport(std::shared_ptr<RoundTripper> rt,
                                                                LabelStyle headerColor) {
  return std::make_shared<TraceLoggingTransport>(std::move(rt), std::move(headerColor));
}

}  // namespace sdk::http
