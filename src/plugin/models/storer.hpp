#pragma once

#include "plugin/models/json_fields.hpp"
#include "plugin/utils/utils.hpp"
#include "sdk/skyvar/terminal/ui.hpp"

// The result display contract. A command hands its result record to the
// command base, which prints either the record's table view or its JSON form:
//
//   void BaseCommand::Show(const models::Storer& record) {
//     if (Output.empty()) record.Show(*UI);
//     else UI->Say(support::json::Indent(record.JSON()));  // printed as is
//   }
//
// Views never fail: whatever the service sent, Show prints a table (missing or
// unexpected values as "N/A" or empty cells) and throws nothing.
namespace quarn::models {

/// A record with a table view and a JSON form.
template <class R>
concept Showable = requires(const R& r, sdk::terminal::UI& ui) {
  { r.Show(ui) } -> std::same_as<void>;
  json_fields::Write(r);
};

/// A result record as the command base prints it; a view of a record that
/// lives at least as long (pass the record itself: `Show(response.Result)`).
class Storer {
 public:
  template <Showable R>
  Storer(const R& record) noexcept  // NOLINT: any showable record converts
      : record_(&record),
        show_([](const void* r, sdk::terminal::UI& ui) { static_cast<const R*>(r)->Show(ui); }),
        json_([](const void* r) { return ToJSON(*static_cast<const R*>(r)); }) {}

  /// Prints the record's table view on `ui`.
  void Show(sdk::terminal::UI& ui) const { show_(record_, ui); }

  /// The record's JSON form for --output JSON.
  utils::Value JSON() const { return json_(record_); }

 private:
  const void* record_;
  void (*show_)(const void*, sdk::terminal::UI&);
  utils::Value (*json_)(const void*);
};

}  // namespace quarn::models
