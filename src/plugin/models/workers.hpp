#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plugin/models/json_fields.hpp"
#include "plugin/models/list.hpp"
#include "plugin/models/response.hpp"
#include "sdk/skyvar/terminal/ui.hpp"

// The service's edge worker records: scripts of an instance and the routes of
// a zone that bind URL patterns to them. No command shows them yet; each still
// has a view so that one can. Views print values as held, without "N/A".
namespace quarn::models {

/// One script with its source.
struct WorkersScriptDetail {
  std::string ID;
  /// The script source.
  std::string Script;
  std::string Etag;
  std::int64_t Size = 0;
  /// As the service sent it, not parsed.
  std::string ModifiedOn;

  /// ID, Script (the whole source in one cell), Etag, Size, Modified On.
  void Show(sdk::terminal::UI& ui) const;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using R = WorkersScriptDetail;
    return Record<R>("WorkersScriptDetail", Field("id", &R::ID), Field("script", &R::Script, kOmitEmpty),
                     Field("etag", &R::Etag, kOmitEmpty), Field("size", &R::Size, kOmitEmpty),
                     Field("modified_on", &R::ModifiedOn, kOmitEmpty));
  }
};

/// One entry of an instance's script list.
struct WorkersScriptInfo {
  std::string ID;
  std::string CreatedOn;
  std::string ModifiedOn;
  std::string Etag;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using R = WorkersScriptInfo;
    return Record<R>("WorkersScriptInfo", Field("id", &R::ID), Field("created_on", &R::CreatedOn),
                     Field("modified_on", &R::ModifiedOn), Field("etag", &R::Etag));
  }
};

struct WorkersScriptInfos : List<WorkersScriptInfo> {
  using List::List;

  /// Per script ID, Created On, Modified On, Etag and an empty separator row,
  /// in one detail table; nothing at all for an empty list.
  void Show(sdk::terminal::UI& ui) const;
};

/// A URL pattern of a zone bound to a script.
struct WorkersRouteInfo {
  std::string ID;
  std::string Pattern;
  /// The script's name.
  std::string Script;

  /// ID, then Pattern and Script only when the pattern is set.
  void Show(sdk::terminal::UI& ui) const;

  static constexpr auto JsonFields() {
    using namespace json_fields;
    using R = WorkersRouteInfo;
    return Record<R>("WorkersRouteInfo", Field("id", &R::ID), Field("pattern", &R::Pattern, kOmitEmpty),
                     Field("script", &R::Script, kOmitEmpty));
  }
};

struct WorkersRouteInfos : List<WorkersRouteInfo> {
  using List::List;

  /// Per route ID, Pattern, Script and an empty separator row, in one detail
  /// table; nothing at all for an empty list.
  void Show(sdk::terminal::UI& ui) const;
};

using WorkersScriptResponse = LegacyEnvelope<WorkersScriptDetail>;
using WorkersScriptsResponse = LegacyEnvelope<WorkersScriptInfos>;
using WorkersRouteResponse = LegacyEnvelope<WorkersRouteInfo>;
using WorkersRoutesResponse = LegacyEnvelope<WorkersRouteInfos>;

}  // namespace quarn::models
