#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "sdk/skyvar/http/message.hpp"

namespace sdk::http {

/// Styles a trace label ("REQUEST:", "RESPONSE:", "Elapsed:").
using LabelStyle = std::function<std::string(std::string_view)>;

/// A transport that writes every request and its answer to the trace output
/// (sdk::trace::Logger at the moment of writing), credentials masked, and
/// hands both on unchanged. A multipart request is shown without its body; a
/// streamed answer is shown without its body, with the count of its bytes.
class TraceLoggingTransport : public RoundTripper {
 public:
  TraceLoggingTransport(std::shared_ptr<RoundTripper> rt, LabelStyle headerColor);
  /// Sends through the wrapped transport; a transport failure is passed on
  /// after the request dump, with no response dump.
  Response RoundTrip(const Request& request) override;
  /// As RoundTrip, the answer streamed (RoundTripper::Stream).
  Response Stream(const Request& request, const BodyWriter& body) override;
  /// The wrapped transport's.
  std::string AcceptEncoding() const override;

 private:
  // One round trip, streamed to `body` when there is one.
  Response trace(const Request& request, const BodyWriter* body);

  std::shared_ptr<RoundTripper> rt_;
  LabelStyle headerColor_;
};

/// A trace transport over `rt` (the platform's default transport when absent),
/// styling labels with `headerColor` (the terminal's header colour when absent,
/// so labels are coloured whenever colour output is on).
std::shared_ptr<TraceLoggingTransport> NewTraceLoggingTransport(std::shared_ptr<RoundTripper> rt = nullptr,
                                                                LabelStyle headerColor = nullptr);

}  // namespace sdk::http
