#pragma once

#include <concepts>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "sdk/skyvar/http/message.hpp"
#include "support/json_writer.hpp"

namespace sdk::rest {

/// One file part of a multipart body.
struct File {
  /// The file name sent in the part header.
  std::string Name;
  /// Read whole at the first build and closed; a later build sends the same bytes.
  std::shared_ptr<std::istream> Content;
  /// The part's content type; "" sends application/octet-stream.
  std::string Type;
};

/// A body value sent as JSON: anything but bytes and streams.
template <class T>
concept JSONValue =
    !std::same_as<std::decay_t<T>, std::string> && !std::same_as<std::decay_t<T>, std::string_view> &&
    !std::convertible_to<T, const char*> && !std::convertible_to<T, std::shared_ptr<std::istream>>;

/// A request builder: method, URL, headers, query values, form fields, file
/// parts and a body, turned into one HTTP request by Build. Builder calls
/// chain: on a named request they return it, on a temporary a moved copy.
class Request {
 public:
  explicit Request(std::string rawUrl);

  Request& Method(std::string method) &;
  Request Method(std::string method) && { return std::move(Method(std::move(method))); }

  /// Appends a header value (name canonicalised).
  Request& Add(std::string_view name, std::string value) &;
  Request Add(std::string_view name, std::string value) && { return std::move(Add(name, std::move(value))); }

  /// Replaces every value of a header (name canonicalised).
  Request& Set(std::string_view name, std::string value) &;
  Request Set(std::string_view name, std::string value) && { return std::move(Set(name, std::move(value))); }

  /// Appends a query value, added to the URL at build time.
  Request& Query(std::string name, std::string value) &;
  Request Query(std::string name, std::string value) && {
    return std::move(Query(std::move(name), std::move(value)));
  }

  /// Appends a form field.
  Request& Field(std::string name, std::string value) &;
  Request Field(std::string name, std::string value) && {
    return std::move(Field(std::move(name), std::move(value)));
  }

  /// Appends a file part to a form field; any file part makes the body multipart.
  Request& File(std::string fieldName, rest::File file) &;
  Request File(std::string fieldName, rest::File file) && {
    return std::move(File(std::move(fieldName), std::move(file)));
  }

  /// The body, sent byte for byte.
  Request& Body(std::string bytes) &;
  Request Body(std::string bytes) && { return std::move(Body(std::move(bytes))); }
  Request& Body(const char* bytes) & { return Body(std::string(bytes)); }
  Request Body(const char* bytes) && { return std::move(Body(std::string(bytes))); }
  /// The body read from a stream: read whole at the first build, so a later build sends the same bytes.
  Request& Body(std::shared_ptr<std::istream> stream) &;
  Request Body(std::shared_ptr<std::istream> stream) && { return std::move(Body(std::move(stream))); }
  /// Any other value: encoded as compact JSON at build time.
  template <class T>
  requires JSONValue<T> Request& Body(T value) & {
    body_ = JSONEncoder([value = std::move(value)] { return EncodeJSON(value); });
    return *this;
  }
  template <class T>
  requires JSONValue<T> Request Body(T value) && {
    return std::move(Body(std::move(value)));
  }

  /// The HTTP request: the URL with the query values, then the body (which
  /// may set Content-Type), then the method and the headers. Throws the URL's
  /// parse error, a file's read error, or "Invalid JSON request: ..." when the
  /// body cannot be encoded.
  http::Request Build();

 private:
  using JSONEncoder = std::function<std::string()>;
  struct StreamBody {
    std::shared_ptr<std::istream> stream;
    std::optional<std::string> bytes;
  };
  struct Part {
    rest::File file;
    std::optional<std::string> bytes;
  };

  template <class T>
  static std::string EncodeJSON(const T& value) {
    if constexpr (std::is_constructible_v<nlohmann::ordered_json, const T&>)
      return support::json::Compact(nlohmann::ordered_json(value));
    else
      return support::json::Compact(nlohmann::json(value));
  }

  std::string BuildURL() const;
  std::string BuildBody();
  std::string BuildMultipart();

  std::string method_;
  std::string rawUrl_;
  http::Header header_;
  std::map<std::string, std::vector<std::string>> queryParams_;
  std::map<std::string, std::vector<std::string>> formParams_;
  std::map<std::string, std::vector<Part>> files_;
  std::variant<std::monostate, std::string, StreamBody, JSONEncoder> body_;
  // Chosen at the first multipart build and kept, so a resend is byte for byte the same.
  std::string boundary_;
};

/// A request for the URL with no method set (sent as GET).
Request NewRequest(std::string url);
Request GetRequest(std::string url);
Request PostRequest(std::string url);
Request PutRequest(std::string url);
Request PatchRequest(std::string url);
Request DeleteRequest(std::string url);

/// `text` with each backslash doubled and each double quote preceded by a backslash.
std::string EscapeQuotes(std::string_view text);

}  // namespace sdk::rest
