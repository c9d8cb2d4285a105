#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "plugin/models/json_fields.hpp"
#include "plugin/utils/utils.hpp"
#include "sdk/skyvar/terminal/ui.hpp"

// The envelopes the service wraps its results in. The service client decodes
// whole envelopes; commands show the result (as a rule) and read Success,
// Errors, Messages or the paging counts where they need them.
//
// The kinds differ in how errors and messages look and where the result sits:
//   Envelope<R>                  success, errors, messages, result
//   PagedEnvelope<R, Info>       success, errors, messages, result, result_info
//   ListEnvelope<R>              success, errors, messages, result_info, result
//   ResultFirstEnvelope<R>       result, success, errors, messages
//   ResultFirstPagedEnvelope<R>  result, success, errors, messages, result_info
//   LegacyEnvelope<R>            success, errors and messages as texts, result
//   LegacyPagedEnvelope<R, Info> the same, then result_info
// A legacy envelope takes each entry of its errors and messages as a text or
// as an entry with a code and a message (kept as its message text); anything
// else does not decode.
//
// The service client fails an operation whose answer says success false
// (see api::CheckAnswer), so a command never shows an empty result as a
// success.
namespace quarn::models {

/// One entry of an envelope's errors or messages.
struct ResponseInfo {
  /// As the service sent it: a number, a text or anything else.
  utils::Value Code;
  std::string Message;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    return Record<ResponseInfo>("ResponseInfo", Field("code", &ResponseInfo::Code),
                                Field("message", &ResponseInfo::Message));
  }
};

/// The paging block of list answers.
struct ResultInfo {
  std::int64_t Page = 0;
  std::int64_t PerPage = 0;
  std::int64_t Count = 0;
  std::int64_t TotalCount = 0;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    return Record<ResultInfo>("ResultInfo", Field("page", &ResultInfo::Page),
                              Field("per_page", &ResultInfo::PerPage), Field("count", &ResultInfo::Count),
                              Field("total_count", &ResultInfo::TotalCount));
  }
};

/// The paging block of the WAF list answers.
struct PageInfo {
  std::int64_t Page = 0;
  std::int64_t PerPage = 0;
  std::int64_t TotalPages = 0;
  std::int64_t Count = 0;
  std::int64_t TotalCount = 0;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    return Record<PageInfo>("PageInfo", Field("page", &PageInfo::Page), Field("per_page", &PageInfo::PerPage),
                            Field("total_pages", &PageInfo::TotalPages), Field("count", &PageInfo::Count),
                            Field("total_count", &PageInfo::TotalCount));
  }
};

using ResponseInfos = std::optional<std::vector<ResponseInfo>>;

/// The errors or messages of a legacy envelope, as texts: used like
/// std::optional<std::vector<std::string>>.
struct ResponseTexts : std::optional<std::vector<std::string>> {
  using std::optional<std::vector<std::string>>::optional;
  using std::optional<std::vector<std::string>>::operator=;
};

/// Reads texts, and entries with a code and a message as their message.
void ReadJSON(const utils::Value& j, ResponseTexts& x, json_fields::Reader& rd);
/// A list of texts, or null when absent.
utils::Value WriteJSON(const ResponseTexts& x);

/// An envelope without a result.
struct Response {
  bool Success = false;
  ResponseInfos Errors;
  ResponseInfos Messages;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    return Record<Response>("Response", Field("success", &Response::Success),
                            Field("errors", &Response::Errors), Field("messages", &Response::Messages));
  }
};

/// An envelope without a result, with the paging block.
struct ListResponse {
  bool Success = false;
  ResponseInfos Errors;
  ResponseInfos Messages;
  models::ResultInfo ResultInfo;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    return Record<ListResponse>(
        "ListResponse", Field("success", &ListResponse::Success), Field("errors", &ListResponse::Errors),
        Field("messages", &ListResponse::Messages), Field("result_info", &ListResponse::ResultInfo));
  }
};

template <class R>
struct Envelope {
  bool Success = false;
  ResponseInfos Errors;
  ResponseInfos Messages;
  R Result{};

  static constexpr auto JsonFields() {
    using namespace json_fields;
    return Record<Envelope>("response", Field("success", &Envelope::Success),
                            Field("errors", &Envelope::Errors), Field("messages", &Envelope::Messages),
                            Field("result", &Envelope::Result));
  }
};

template <class R, class Info = models::ResultInfo>
struct PagedEnvelope {
  bool Success = false;
  ResponseInfos Errors;
  ResponseInfos Messages;
  R Result{};
  Info ResultInfo{};

  static constexpr auto JsonFields() {
    using namespace json_fields;
    return Record<PagedEnvelope>(
        "response", Field("success", &PagedEnvelope::Success), Field("errors", &PagedEnvelope::Errors),
        Field("messages", &PagedEnvelope::Messages), Field("result", &PagedEnvelope::Result),
        Field("result_info", &PagedEnvelope::ResultInfo));
  }
};

template <class R>
struct ListEnvelope {
  bool Success = false;
  ResponseInfos Errors;
  ResponseInfos Messages;
  models::ResultInfo ResultInfo;
  R Result{};

  static constexpr auto JsonFields() {
    using namespace json_fields;
    return Record<ListEnvelope>(
        "response", Field("success", &ListEnvelope::Success), Field("errors", &ListEnvelope::Errors),
        Field("messages", &ListEnvelope::Messages), Field("result_info", &ListEnvelope::ResultInfo),
        Field("result", &ListEnvelope::Result));
  }
};

template <class R>
struct ResultFirstEnvelope {
  R Result{};
  bool Success = false;
  ResponseInfos Errors;
  ResponseInfos Messages;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    return Record<ResultFirstEnvelope>("response", Field("result", &ResultFirstEnvelope::Result),
                                       Field("success", &ResultFirstEnvelope::Success),
                                       Field("errors", &ResultFirstEnvelope::Errors),
                                       Field("messages", &ResultFirstEnvelope::Messages));
  }
};

template <class R, class Info = models::ResultInfo>
struct ResultFirstPagedEnvelope {
  R Result{};
  bool Success = false;
  ResponseInfos Errors;
  ResponseInfos Messages;
  Info ResultInfo{};

  static constexpr auto JsonFields() {
    using namespace json_fields;
    return Record<ResultFirstPagedEnvelope>("response", Field("result", &ResultFirstPagedEnvelope::Result),
                                            Field("success", &ResultFirstPagedEnvelope::Success),
                                            Field("errors", &ResultFirstPagedEnvelope::Errors),
                                            Field("messages", &ResultFirstPagedEnvelope::Messages),
                                            Field("result_info", &ResultFirstPagedEnvelope::ResultInfo));
  }
};

template <class R>
struct LegacyEnvelope {
  bool Success = false;
  ResponseTexts Errors;
  ResponseTexts Messages;
  R Result{};

  static constexpr auto JsonFields() {
    using namespace json_fields;
    return Record<LegacyEnvelope>(
        "response", Field("success", &LegacyEnvelope::Success), Field("errors", &LegacyEnvelope::Errors),
        Field("messages", &LegacyEnvelope::Messages), Field("result", &LegacyEnvelope::Result));
  }
};

template <class R, class Info = models::ResultInfo>
struct LegacyPagedEnvelope {
  bool Success = false;
  ResponseTexts Errors;
  ResponseTexts Messages;
  R Result{};
  Info ResultInfo{};

  static constexpr auto JsonFields() {
    using namespace json_fields;
    return Record<LegacyPagedEnvelope>("response", Field("success", &LegacyPagedEnvelope::Success),
                                       Field("errors", &LegacyPagedEnvelope::Errors),
                                       Field("messages", &LegacyPagedEnvelope::Messages),
                                       Field("result", &LegacyPagedEnvelope::Result),
                                       Field("result_info", &LegacyPagedEnvelope::ResultInfo));
  }
};

/// The result of a certificate deletion or a cache purge.
struct DeleteResult {
  std::string Id;

  /// Prints nothing: the command's progress line and "OK" say it all.
  void Show(sdk::terminal::UI&) const {}

  static constexpr auto JsonFields() {
    using namespace json_fields;
    return Record<DeleteResult>("DeleteResult", Field("id", &DeleteResult::Id));
  }
};

using DeleteResponse = Envelope<DeleteResult>;

}  // namespace quarn::models
