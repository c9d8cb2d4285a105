#pragma once

#include <string>
#include <string_view>

#include "sdk/skyvar/http/message.hpp"

namespace sdk::http {

/// Whether a request carries a body on the wire: every non-empty body, and an
/// empty one for POST, PUT and PATCH, which servers expect to see with a length.
bool SendsBody(const Request& request);

/// The request in HTTP/1.1 message form, lines ended by CR LF: the request
/// line, Host, Content-Length when a body is sent, the header fields in name
/// order, an empty line, and the body when `withBody`.
std::string DumpRequest(const Request& request, bool withBody);

/// The response in HTTP/1.1 message form: the status line, the header fields
/// in name order (the body is shown decoded, so Transfer-Encoding is left
/// out), an empty line and the whole body.
std::string DumpResponse(const Response& response);

/// The standard reason phrase of a status code; "" for a code without one.
std::string_view StatusText(int code);

}  // namespace sdk::http
