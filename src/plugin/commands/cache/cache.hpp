#pragma once

#include "plugin/command/base.hpp"
#include "plugin/models/caching.hpp"

// The edge cache of one domain: purge cached files, and read and change the
// domain's five caching settings.
namespace quarn::cache {

/// `cache-purge`: removes all cached files (after a confirmation unless
/// --force) or the URLs given with --file.
class CachingPurge : public command::BaseCommand {
 public:
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;

 private:
  bool all = false;
  bool force = false;
};

/// `cache-settings`: the five caching settings, read at once.
class CachingSettingsShow : public command::BaseCommand {
 public:
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;
};

/// `cache-settings-update`: changes the settings given, at once, and shows
/// all five as they stand afterwards.
class CachingSettingsUpdate : public command::BaseCommand {
 public:
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;

 private:
  models::CachingSettings cache;
};

/// Shows the caching settings a read or change came to and reports every
/// setting that could not be read or changed (the run then fails).
void ShowCachingSettings(command::BaseCommand& command,
                         const api::QuarnClient::CachingSettingsResult& result);

/// Appends cache-purge, cache-settings and cache-settings-update to command::Commands.
void Register();

}  // namespace quarn::cache
