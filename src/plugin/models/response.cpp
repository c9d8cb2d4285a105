/*
 * Reads a legacy envelope's errors or messages array into texts, and writes them back as a plain
 * list of strings or as null.
 */
#include "plugin/models/response.hpp"

#include "support/json_writer.hpp"

namespace quarn::models {

void ReadJSON(const utils::Value& j, ResponseTexts& x, json_fields::Reader& rd) {
  // Anything other than an array fails, and the error describes the value that came instead.
  if (!j.is_array()) throw DecodeError(json_fields::detail::Describe(j, rd.numbers), "array");
  std::vector<std::string> texts;
  for (const auto& entry : j) {
    if (entry.is_string()) {
      texts.push_back(entry.get<std::string>());
    } else if (entry.is_object() && (entry.contains("message") || entry.contains("code"))) {
      // Some legacy operations already answer with entries like the newer envelopes'.
      ResponseInfo info;
      // The entry is decoded as a full ResponseInfo, but only its message is kept. An entry that
      // has only a code yields the message's default value.
      json_fields::Read(entry, info, rd);
      texts.push_back(info.Message);
    } else if (!entry.is_null()) {
      throw DecodeError(json_fields::detail::Describe(entry, rd.numbers), "string");
    } else {
      // A null entry becomes an empty text, so the positions of the other entries stay the same.
      texts.emplace_back();
    }
  }
  // The result is assigned only after every entry has decoded, so a throw leaves x as it was.
  x = std::move(texts);
}

utils::Value WriteJSON(const ResponseTexts& x) {
  // An absent list is written as null, not as an empty array.
  if (!x) return nullptr;
  return json_fields::Write(*x);
}

}  // namespace quarn::models
