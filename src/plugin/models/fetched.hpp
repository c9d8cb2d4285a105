#pragma once

#include <string>
#include <vector>

#include "plugin/models/json_fields.hpp"
#include "plugin/utils/utils.hpp"

// Records fetched to be changed and sent back whole (a pool whose origins are
// edited, a range application). The program's record types hold only the
// members the program knows; what a newer service sends beside them (a Host
// header, a steering policy) must go back unchanged, so the JSON the service
// sent is kept and only what the edit changed is changed in it.
namespace quarn::models {

/// Brings `sent`, a record's JSON as the service sent it, in line with an
/// edit of the record, given the record's JSON form as read (`before`) and as
/// edited (`after`): a member `after` leaves out is removed, one it changes
/// is set in its place, one it adds is set next to the members it has beside
/// it in `after`, and where both sides and `sent` hold objects they are
/// compared member by member. The members named in `written` (the ones the
/// user's options set) are written as `after` holds them wherever `sent`
/// holds something else, even where `sent` lacks them and the reader assumed
/// the value the option gave; an object among them member by member, its
/// members the record type does not hold kept. A member of `sent` is found by
/// its key as the reader finds it (exactly, else ignoring letter case).
/// Everything else of `sent`, members the record type does not hold among
/// them, stays as the service sent it.
void ApplyEdit(utils::Value& sent, const utils::Value& before, const utils::Value& after,
               const std::vector<std::string>& written = {});

/// A record fetched to be changed and sent back whole, read from `json` as
/// FromJSON reads it, except that anything but an object (null: no record)
/// throws DecodeError: an empty record must not go back in place of one the
/// service did not send.
template <json_fields::IsRecord T>
T FromFetched(const utils::Value& json) {
  if (!json.is_object())
    throw DecodeError(json_fields::detail::Describe(json), std::string(T::JsonFields().name));
  return FromJSON<T>(json);
}

/// The JSON `edited` was read from (by FromFetched) with the changes made to
/// `edited` since (ApplyEdit), the members named in `written` written as
/// `edited` holds them.
template <json_fields::IsRecord T>
utils::Value WithEdits(utils::Value fetched, const T& edited, const std::vector<std::string>& written = {}) {
  ApplyEdit(fetched, ToJSON(FromJSON<T>(fetched)), ToJSON(edited), written);
  return fetched;
}

}  // namespace quarn::models
