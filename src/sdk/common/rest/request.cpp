/*
 * Turns the values recorded by a Request builder into one HTTP request. The builder calls only
 * store values: the method, headers, query values, form fields and file parts go into maps, and
 * the body goes into a variant. Build then derives the URL, the body, the method (GET when unset)
 * and the headers, in that order. The body comes before the header copy, so a Content-Type chosen
 * by the body goes out with the request. Stream and file contents are read at the first build and
 * cached, and the multipart boundary is chosen once, so a later build repeats those bytes.
 */
#include "sdk/common/rest/request.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>

#include "sdk/skyvar/http/url.hpp"

namespace sdk::rest {

// JSON documents have conversions to text; they must still be sent as JSON.
static_assert(JSONValue<nlohmann::json> && JSONValue<nlohmann::ordered_json>);
// Text and stream types must reach the byte and stream overloads of Body, not the JSON template;
// an ifstream pointer counts because it converts to an istream pointer.
static_assert(!JSONValue<std::string> && !JSONValue<const char*> &&
              !JSONValue<std::shared_ptr<std::ifstream>>);

namespace {

// Reads the whole stream and lets go of it. A stream that fails is kept, so a
// later build fails the same way instead of sending it as empty.
std::string ReadAll(std::shared_ptr<std::istream>& stream, std::string_view name) {
  std::string bytes;
  // A File with no Content stream yields an empty part and no error.
  if (!stream) return bytes;
  // A stream that never opened would otherwise go out as an empty file.
  if (!*stream) throw std::runtime_error(fmt::format("read {}: stream not readable", name));
  // Cleared so that the errno read after a bad() stream comes from this read, not from an earlier
  // call.
  errno = 0;
  char buf[64 * 1024];
  // A short final read leaves the stream false but gcount above zero, so that chunk is still
  // appended before the break; e.g. 100 KiB reads as 65536, then 36864 bytes with eof set.
  while (stream->read(buf, sizeof buf) || stream->gcount() > 0) {
    bytes.append(buf, static_cast<size_t>(stream->gcount()));
    if (!*stream) break;
  }
  // bad() marks a real I/O error; eof and fail alone are the normal end of the data.
  if (stream->bad()) {
    int err = errno;
    throw std::runtime_error(fmt::format("read {}: {}", name, err ? std::strerror(err) : "read error"));
  }
  // File streams are closed here so the handle is released even while other copies of the pointer
  // live on; reset drops this copy.
  if (auto* f = dynamic_cast<std::ifstream*>(stream.get())) f->close();
  if (auto* f = dynamic_cast<std::fstream*>(stream.get())) f->close();
  stream.reset();
  return bytes;
}

std::string RandomBoundary() {
  std::random_device rd;
  std::string out;
  // 30 random bytes, each masked to 0..255 and written as two hex digits, give a 60-character
  // boundary.
  for (int i = 0; i < 30; ++i) out += fmt::format("{:02x}", rd() & 0xff);
  return out;
}

}  // namespace

Request::Request(std::string rawUrl) : rawUrl_(std::move(rawUrl)) {}

Request& Request::Method(std::string method) & {
  method_ = std::move(method);
  return *this;
}

Request& Request::Add(std::string_view name, std::string value) & {
  header_.Add(name, std::move(value));
  return *this;
}

Request& Request::Set(std::string_view name, std::string value) & {
  header_.Set(name, std::move(value));
  return *this;
}

Request& Request::Query(std::string name, std::string value) & {
  queryParams_[std::move(name)].push_back(std::move(value));
  return *this;
}

Request& Request::Field(std::string name, std::string value) & {
  formParams_[std::move(name)].push_back(std::move(value));
  return *this;
}

Request& Request::File(std::string fieldName, rest::File file) & {
  files_[std::move(fieldName)].push_back(Part{std::move(file), std::nullopt});
  return *this;
}

Request& Request::Body(std::string bytes) & {
  body_ = std::move(bytes);
  return *this;
}

Request& Request::Body(std::shared_ptr<std::istream> stream) & {
  body_ = StreamBody{std::move(stream), std::nullopt};
  return *this;
}

std::string Request::BuildURL() const {
  // Without added values the URL goes out exactly as written.
  if (rawUrl_.empty() || queryParams_.empty()) return rawUrl_;
  auto url = http::ParseURL(rawUrl_);
  // The URL's own query values come first, and the added values for a name are appended after
  // them.
  auto values = http::ParseQuery(url.RawQuery.value_or(""));
  for (const auto& [name, list] : queryParams_)
    for (const auto& value : list) values[name].push_back(value);
  url.RawQuery = http::EncodeValues(values);
  return url.String();
}

std::string Request::BuildMultipart() {
  // Kept across builds, so the body bytes and the Content-Type header stay the same on a resend.
  if (boundary_.empty()) boundary_ = RandomBoundary();
  std::string out;
  auto openPart = [&](const std::string& headers) {
    // The first delimiter opens the body; each later one starts with CRLF, which ends the content
    // of the part before it.
    out += out.empty() ? "--" : "\r\n--";
    out += boundary_ + "\r\n" + headers + "\r\n";
  };
  // All file parts come first, then the form fields, each group in sorted name order.
  for (auto& [field, parts] : files_) {
    for (auto& part : parts) {
      // A stream that fails to read stays in place, so each later build throws the same error
      // again.
      if (!part.bytes) part.bytes = ReadAll(part.file.Content, part.file.Name);
      openPart(
          fmt::format("Content-Disposition: form-data; name=\"{}\"; filename=\"{}\"\r\nContent-Type: {}\r\n",
                      EscapeQuotes(field), EscapeQuotes(part.file.Name),
                      part.file.Type.empty() ? "application/octet-stream" : part.file.Type));
      out += *part.bytes;
    }
  }
  for (const auto& [name, values] : formParams_) {
    for (const auto& value : values) {
      openPart(fmt::format("Content-Disposition: form-data; name=\"{}\"\r\n", EscapeQuotes(name)));
      out += value;
    }
  }
  out += out.empty() ? "--" : "\r\n--";
  out += boundary_ + "--\r\n";
  // This replaces any Content-Type set through Set or Add.
  header_.Set("Content-Type", "multipart/form-data; boundary=" + boundary_);
  return out;
}

std::string Request::BuildBody() {
  // File parts take precedence over form fields, and both take precedence over Body, which is then
  // not sent.
  if (!files_.empty()) return BuildMultipart();
  if (!formParams_.empty()) {
    header_.Set("Content-Type", "application/x-www-form-urlencoded");
    return http::EncodeValues(formParams_);
  }
  if (auto* text = std::get_if<std::string>(&body_)) return *text;
  if (auto* stream = std::get_if<StreamBody>(&body_)) {
    if (!stream->bytes) stream->bytes = ReadAll(stream->stream, "body");
    return *stream->bytes;
  }
  if (auto* encode = std::get_if<JSONEncoder>(&body_)) {
    try {
      // The JSON encoding runs at every build, over the value captured when Body was called.
      return (*encode)();
    } catch (const std::exception& e) {
      throw std::runtime_error(fmt::format("Invalid JSON request: {}", e.what()));
    }
  }
  // With no body set, the request goes out with an empty body.
  return "";
}

http::Request Request::Build() {
  http::Request out;
  // The URL is built first, so a parse error is thrown before any stream is read.
  out.URL = BuildURL();
  out.Body = BuildBody();
  out.Method = method_.empty() ? "GET" : method_;
  out.Header = header_;
  return out;
}

Request NewRequest(std::string url) {
  return Request(std::move(url));
}
Request GetRequest(std::string url) {
  return Request(std::move(url)).Method("GET");
}
Request PostRequest(std::string url) {
  return Request(std::move(url)).Method("POST");
}
Request PutRequest(std::string url) {
  return Request(std::move(url)).Method("PUT");
}
Request PatchRequest(std::string url) {
  return Request(std::move(url)).Method("PATCH");
}
Request DeleteRequest(std::string url) {
  return Request(std::move(url)).Method("DELETE");
}

// E.g. a"b\c becomes a\"b\\c, ready to go inside a quoted Content-Disposition parameter.
std::string EscapeQuotes(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace sdk::rest
