#pragma once

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/api/quarn_client.hpp"
#include "plugin/models/instance.hpp"
#include "sdk/common/file_helpers/file_helpers.hpp"
#include "sdk/plugin/plugin_context.hpp"
#include "sdk/skyvar/terminal/ui.hpp"

// The instance context of a run: the run's terminal and service client, and
// the user's service instances remembered by name in the plug-in's cache file
// together with the context instance, the one commands use when no
// "-i, --instance" is given.
namespace quarn::context {

/// The store key of the context instance's record.
inline constexpr std::string_view CONTEXT_INSTANCE_KEY = "quarn-cli-context-instance-index";

/// The in-memory store: instance name (or CONTEXT_INSTANCE_KEY) -> record.
using Cache = std::map<std::string, models::Instance, std::less<>>;

/// The cache file's bytes for `cache`: a JSON object of the records by key.
std::string EncodeCache(const Cache& cache);

/// The store a cache file holds; throws when the bytes are not a whole,
/// well-formed cache file (nothing of a damaged file is kept).
Cache DecodeCache(std::string_view bytes);

/// FindCached's error when the bytes end before the record was found: they
/// may be the beginning of a longer file.
class CacheTextEnds : public std::runtime_error {
 public:
  CacheTextEnds() : std::runtime_error("the cache file ends early") {}
};

/// The record a cache file holds under `key`, read without reading the other
/// records (the file is read only as far as that record); nullopt when it
/// holds none. Throws when the file is damaged up to that record, or the
/// record itself is; CacheTextEnds when the bytes end before either.
std::optional<models::Instance> FindCached(std::string_view bytes, std::string_view key);

/// What commands use of the instance context.
class Context {
 public:
  virtual ~Context() = default;
  /// The context instance; throws (naming the instance-set command with the
  /// host's name from `pc`) when none is set.
  virtual models::Instance GetContextInstance(sdk::plugin::PluginContext& pc) = 0;
  /// The instance of that exact name: the context instance, else the cached
  /// one, else, after one refresh from the service, the listed one; throws
  /// when the account has none, or the service's error.
  virtual models::Instance GetInstanceByName(const std::string& name) = 0;
  /// Reads the cache file; a missing or damaged file leaves the store empty.
  virtual void Load() = 0;
  /// Replaces the store by `instances` (the first of a name wins), keeping
  /// the context instance when it is still listed, and saves.
  virtual void Refresh(const models::Instances& instances) = 0;
  /// Writes the store to the cache file; a failure is ignored.
  virtual void Save() = 0;
  /// Makes the instance of that name the context instance and saves;
  /// refreshes once when it is not cached. Throws a usage error when the
  /// account has no such instance, or the service's error.
  virtual void SetContextInstance(const std::string& name) = 0;
  /// Forgets the context instance and saves.
  virtual void UnSetContextInstance() = 0;
};

/// The instance context of the run.
class QuarnContext : public Context {
 public:
  /// The context over its parts; reads the cache file in `dir` (Load).
  QuarnContext(sdk::plugin::PluginContext& pc, std::vector<std::string> args, std::string dir,
               std::unique_ptr<sdk::terminal::UI> ui, std::unique_ptr<api::QuarnClient> client);

  models::Instance GetContextInstance(sdk::plugin::PluginContext& pc) override;
  models::Instance GetInstanceByName(const std::string& name) override;
  void Load() override;
  void Refresh(const models::Instances& instances) override;
  void Save() override;
  void SetContextInstance(const std::string& name) override;
  void UnSetContextInstance() override;

  /// The cache file: the plug-in directory, "/" and "cache".
  std::string CachePath() const;

  /// Why the last write of the cache file failed; empty when it succeeded or
  /// nothing was written yet. Save itself goes on without the file; a command
  /// whose whole purpose is the change (instance-set) reports it.
  const std::string& SaveError() const { return saveError; }

  /// The run's service client.
  std::unique_ptr<api::QuarnClient> Client;
  /// The run's terminal.
  std::unique_ptr<sdk::terminal::UI> UI;
  sdk::plugin::PluginContext& Plugin_context;
  /// The plug-in's arguments, the command name first.
  std::vector<std::string> Args;

 private:
  // Refreshes the store from the service's list of instances.
  void Fetch();
  // The cached record of that key: from the store once the file is read
  // whole, else from the file's text alone. A damaged file empties the store.
  std::optional<models::Instance> cached(std::string_view key);
  // Reads the rest of the file into the store, before the store is changed
  // or written.
  void readAll();

  std::string dir;
  Cache cache;
  // The cache file while the store holds none of it: a run that only looks
  // an instance up reads the file as far as that record, not thousands.
  std::unique_ptr<sdk::file_helpers::FileReader> unread;
  std::optional<models::Instance> contextInstance;
  std::string saveError;
};

/// The instance context of a run: colour support decided from the plug-in
/// context's setting, the terminal on the standard streams, the plug-in
/// directory created when missing (0700), the service client, and the cache
/// file loaded.
std::unique_ptr<QuarnContext> NewContext(sdk::plugin::PluginContext& pc, std::vector<std::string> args);

}  // namespace quarn::context
