#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sdk::http {

/// A URL that cannot be parsed; the text is `parse "<url>": <reason>`.
class URLError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A URL split into its parts, each kept as written.
struct URL {
  std::string Scheme;
  /// user-info, host and port ("" when the URL has none).
  std::string Authority;
  std::string Path;
  /// The text after "?", when there is a "?".
  std::optional<std::string> RawQuery;
  /// The text after "#", when there is a "#".
  std::optional<std::string> Fragment;

  /// Host and port, without user-info.
  std::string Host() const;
  /// The request target: the path ("/" when empty) and the query.
  std::string RequestURI() const;
  /// The URL written back.
  std::string String() const;
};

/// Splits `raw` without checking it.
URL SplitURL(std::string_view raw);

/// Splits `raw`; throws URLError when it holds a control character or a "%"
/// that does not start a two-digit hexadecimal escape outside the query.
URL ParseURL(std::string_view raw);

/// Query or form values by name, each with its values in the order added.
using Values = std::map<std::string, std::vector<std::string>>;

/// Form encoding of one text: letters, digits and "-_.~" stay, a blank
/// becomes "+", every other byte becomes %XX with upper-case digits.
std::string QueryEscape(std::string_view text);

/// The text with each %XX escape decoded ("+" stays as it is), or none when
/// an escape is malformed.
std::optional<std::string> PercentUnescape(std::string_view text);

/// The decoded text ("+" as a blank), or none when an escape is malformed.
std::optional<std::string> QueryUnescape(std::string_view text);

/// "name=value" pairs joined with "&", names in ascending byte order, values
/// of one name in the order added, both escaped with QueryEscape.
std::string EncodeValues(const Values& values);

/// The values of a query text; pairs that cannot be decoded or hold ";" are dropped.
Values ParseQuery(std::string_view query);

}  // namespace sdk::http
