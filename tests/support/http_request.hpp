#pragma once

#include <string>
#include <vector>

#include "tests/support/fake_service.hpp"

namespace testsupport {

/// A request the harness's own tests send with libcurl.
struct HttpRequestSpec {
  HttpRequestSpec(std::string method, std::string url, std::vector<std::string> headers = {},
                  std::string body = "", std::vector<Part> parts = {})
      : method(std::move(method)),
        url(std::move(url)),
        headers(std::move(headers)),
        body(std::move(body)),
        parts(std::move(parts)) {}

  std::string method;
  /// Sent as given: no dot segments removed, nothing re-encoded.
  std::string url;
  std::vector<std::string> headers;  // "Name: value"
  std::string body;
  /// When not empty, a multipart/form-data body of these parts instead of `body`.
  std::vector<Part> parts;
};

struct HttpReply {
  long status = 0;
  std::string body;
  /// The response's header lines, as received.
  std::string headers;
};

/// Sends one request; throws std::runtime_error on a transport failure.
HttpReply SendHttp(const HttpRequestSpec& spec);

}  // namespace testsupport
