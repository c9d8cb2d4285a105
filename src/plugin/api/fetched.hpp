#pragma once

#include <string_view>

#include "plugin/api/quarn_client.hpp"
#include "plugin/utils/utils.hpp"

// Records a command fetches to change and send back whole. They come as the
// service sent them rather than as the program's record types hold them, so
// that settings the program does not know go back unchanged
// (models::FromFetched, models::WithEdits).
namespace quarn::api {

/// The pool `id` of the instance: the answer's result as received (null when
/// it has none).
utils::Value GlbPoolShowJSON(QuarnClient& client, std::string_view crn, std::string_view id);

/// The range application `appID` of the zone: the answer's result as
/// received (null when it has none).
utils::Value RangeShowJSON(QuarnClient& client, std::string_view crn, std::string_view domainID,
                           std::string_view appID);

}  // namespace quarn::api
