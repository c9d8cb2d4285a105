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
/// hands both on unchanged. A multipart request is shown without its body.
class TraceLoggingTransport : public RoundTripper {
 public:
  TraceLoggingTransport(std::shared_ptr<RoundTripper> rt, LabelStyle headerColor);
  /// Sends through the wrapped transport; a transport failure is passed on
  /// after the request dump, with no response dump.
  Response RoundTrip(const Request& request) override;

 private:
  std::shared_ptr<RoundTripper> rt_;
  LabelStyle headerColor_;
};

/// A trace transport over `rt` (the platform's default transport when absent),
/// styling labels with `headerColor` (the terminal's header colour when absent,
/// so labels are coloured whenever colour output is on).
std::shared_ptr<TraceLoggingTransport> NewTraceLoggingTransport(std::shared_ptr<RoundTripper> rt = nullptr,
                                                                LabelStyle headerColor = nullptr);

}  // namespace sdk::http
