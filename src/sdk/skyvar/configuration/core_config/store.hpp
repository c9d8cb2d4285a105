#pragma once

#include <fmt/format.h>

#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <shared_mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sdk/skyvar/configuration/persistor.hpp"

// What the host and Zudov Foundry stores share: the key map, the error
// handler and the load-once, lock, save discipline.
namespace sdk::core_config {

/// Receives every load and save failure of a store; it runs under the store's
/// lock and must not call back into the same store. It may throw (an abort).
using ErrorHandler = std::function<void(const std::exception& err)>;

/// A save that the store will not attempt, because the file on disk holds
/// something the store could not read and would destroy.
class SaveRefusedError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Every top-level key of a configuration file with its value, so a token
/// update can write the file back without the keys the record does not know.
/// Saved with every object's keys in ascending byte order.
class raw : public configuration::DataInterface {
 public:
  nlohmann::json keys = nlohmann::json::object();

  std::string Marshal() const override;
  /// Replaces the keys with the top-level members of the file.
  void Unmarshal(std::string_view bytes) override;
};

/// A configuration record behind a reader-writer lock, loaded once on first
/// use and written whole after every change. `Record` provides `kWhat` (its
/// description in messages), `ToJson()` (its JSON form), `PrepareSave()`
/// (stamps of an ordinary save), `SaveRefusal()` (why its file must not be
/// replaced, if so), and the members `raw_` and `rawFromFile_`.
template <class Record>
class recordStore {
 public:
  recordStore(std::shared_ptr<configuration::Persistor> persistor, Record data, ErrorHandler onError)
      : persistor_(std::move(persistor)), onError_(std::move(onError)), data_(std::move(data)) {}
  recordStore(const recordStore&) = delete;
  recordStore& operator=(const recordStore&) = delete;

 protected:
  /// `get` applied to the record under the read lock; the result is a copy.
  template <class F>
  auto read(F&& get) const {
    std::shared_lock lock(lock_);
    init();
    return get(static_cast<const Record&>(data_));
  }

  /// Ordinary save: the change, the record's stamps, the key map rebuilt as
  /// the record's JSON form, and the whole record written.
  template <class F>
  void write(F&& change) {
    std::unique_lock lock(lock_);
    init();
    change(data_);
    data_.PrepareSave();
    data_.raw_.keys = nlohmann::json(data_.ToJson());
    save(data_);
  }

  struct TokenChange {
    std::string Record::*field;
    const char* key;
    std::string value;
  };

  /// Token save: the fields and their key map entries changed together, and
  /// the key map written, so keys the record does not declare survive.
  void writeRaw(std::initializer_list<TokenChange> changes) {
    std::unique_lock lock(lock_);
    init();
    for (const auto& c : changes) {
      data_.*c.field = c.value;
      data_.raw_.keys[c.key] = c.value;
    }
    save(data_.raw_);
  }

  /// Text keys to set in a file, with their values.
  using KeyChanges = std::vector<std::pair<std::string, std::string>>;

  /// Token save coordinated with other processes, under the store's advisory
  /// lock: `change(keys, record)` gets the key map as the file holds it now
  /// (and the record, to update the values this process uses) and returns the
  /// keys to set, or none. The file is then read once more, so whatever was
  /// written while `change` ran (a slow token request) stays, and only those
  /// keys are changed. What `change` throws is passed on.
  template <class F>
  void updateRawLocked(F&& change) {
    std::unique_lock lock(lock_);
    init();
    std::shared_ptr<void> held;
    try {
      held = persistor_->Lock();
    } catch (const std::exception& e) {
      report(e);
    }
    auto current = [&] {
      raw now = data_.raw_;
      try {
        if (persistor_->Exists()) persistor_->Load(now);
      } catch (const std::exception& e) {
        report(e);
        now = data_.raw_;
      }
      return now;
    };
    std::optional<KeyChanges> changes = change(static_cast<const nlohmann::json&>(current().keys), data_);
    if (!changes) return;
    raw now = current();
    for (const auto& [key, value] : *changes) now.keys[key] = value;
    data_.raw_ = now;
    save(now);
  }

 private:
  // Runs the load exactly once, whatever its outcome; concurrent first callers
  // wait for it. The caller holds the lock (shared or exclusive).
  void init() const {
    std::exception_ptr failure;
    std::call_once(initOnce_, [&] {
      try {
        persistor_->Load(data_);
      } catch (...) {
        failure = std::current_exception();
      }
      // A key map not filled from the file starts as the record itself, so a
      // token save never drops a setting the record holds.
      if (!data_.rawFromFile_) data_.raw_.keys = nlohmann::json(data_.ToJson());
      // Saves are atomic renames, which would replace even a file we may not
      // read: a file that exists but failed to load is left alone.
      if (failure && persistor_->Exists())
        refusal_ = fmt::format("not saving the {}: its file could not be loaded and is left as it is",
                               Record::kWhat);
      else
        refusal_ = data_.SaveRefusal();
    });
    if (failure) {
      try {
        std::rethrow_exception(failure);
      } catch (const std::exception& e) {
        report(e);
      }
    }
  }

  void save(const configuration::DataInterface& what) const {
    try {
      if (refusal_) throw SaveRefusedError(*refusal_);
      persistor_->Save(what);
    } catch (const std::exception& e) {
      report(e);
    }
  }

  void report(const std::exception& e) const {
    if (onError_) onError_(e);
  }

  std::shared_ptr<configuration::Persistor> persistor_;
  ErrorHandler onError_;
  mutable std::once_flag initOnce_;
  mutable std::shared_mutex lock_;
  mutable Record data_;
  mutable std::optional<std::string> refusal_;
};

}  // namespace sdk::core_config
