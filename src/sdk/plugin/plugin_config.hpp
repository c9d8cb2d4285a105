#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <shared_mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/skyvar/configuration/persistor.hpp"

// A plug-in's own settings: "config.json" in its plug-in directory, a map of
// JSON values read lazily once and written whole on every change.
namespace sdk::plugin {

/// A typed getter found a value of another kind under its key.
class PluginConfigInvalidTypeError : public std::runtime_error {
 public:
  PluginConfigInvalidTypeError(std::string key, std::string expectedType, nlohmann::json value);

  std::string Key;
  std::string ExpectedType;
  nlohmann::json Value;
};

/// The key map. Every number is held as a 64-bit floating-point value, the
/// form it is saved and read back in.
class pd : public configuration::DataInterface {
 public:
  nlohmann::json values = nlohmann::json::object();

  /// Two-blank-indented JSON object, keys in ascending byte order.
  std::string Marshal() const override;
  /// Adds or replaces the keys of the file; keys not in the file stay. Blank
  /// text and null add nothing. Throws core_config::DecodeError.
  void Unmarshal(std::string_view bytes) override;
};

/// The plug-in's settings. Typed getters return their default for a missing
/// key (or one holding null) and throw PluginConfigInvalidTypeError for a
/// value that does not convert; Set and Erase throw when the file cannot be
/// saved, and the change stays in memory. The first operation loads the file;
/// a file that cannot be loaded ends the run (sdk::Abort).
class PluginConfig {
 public:
  virtual ~PluginConfig() = default;
  /// Removes the key (a missing key is no error) and saves.
  virtual void Erase(const std::string& key) = 0;
  /// Whether the key holds a value other than null.
  virtual bool Exists(const std::string& key) const = 0;
  /// The value under the key; absent when missing or null.
  virtual std::optional<nlohmann::json> Get(const std::string& key) const = 0;
  /// Booleans, and the texts 1 t T TRUE true True / 0 f F FALSE false False.
  virtual bool GetBool(const std::string& key) const = 0;
  virtual bool GetBoolWithDefault(const std::string& key, bool defaultVal) const = 0;
  /// Numbers, and decimal texts (with exponent, inf, infinity, nan).
  virtual double GetFloat(const std::string& key) const = 0;
  virtual std::vector<double> GetFloatSlice(const std::string& key) const = 0;
  virtual double GetFloatWithDefault(const std::string& key, double defaultVal) const = 0;
  /// Numbers truncated toward zero, and texts in decimal, 0x hexadecimal or 0 octal.
  virtual std::int64_t GetInt(const std::string& key) const = 0;
  virtual std::vector<std::int64_t> GetIntSlice(const std::string& key) const = 0;
  virtual std::int64_t GetIntWithDefault(const std::string& key, std::int64_t defaultVal) const = 0;
  /// Texts, booleans, numbers (shortest decimal form, no exponent); null is "".
  virtual std::string GetString(const std::string& key) const = 0;
  virtual std::map<std::string, nlohmann::json> GetStringMap(const std::string& key) const = 0;
  virtual std::map<std::string, std::string> GetStringMapString(const std::string& key) const = 0;
  virtual std::vector<std::string> GetStringSlice(const std::string& key) const = 0;
  virtual std::string GetStringWithDefault(const std::string& key, const std::string& defaultVal) const = 0;
  /// Get, or the default when absent; no conversion.
  virtual nlohmann::json GetWithDefault(const std::string& key, const nlohmann::json& defaultVal) const = 0;
  /// Stores the value under the key and saves.
  virtual void Set(const std::string& key, const nlohmann::json& value) = 0;
};

/// The plug-in configuration on its file; safe to use from several threads.
class pluginConfig : public PluginConfig {
 public:
  /// Nothing is read until the first operation.
  explicit pluginConfig(configuration::DiskPersistor persistor) : persistor_(std::move(persistor)) {}

  void Erase(const std::string& key) override;
  bool Exists(const std::string& key) const override;
  std::optional<nlohmann::json> Get(const std::string& key) const override;
  bool GetBool(const std::string& key) const override;
  bool GetBoolWithDefault(const std::string& key, bool defaultVal) const override;
  double GetFloat(const std::string& key) const override;
  std::vector<double> GetFloatSlice(const std::string& key) const override;
  double GetFloatWithDefault(const std::string& key, double defaultVal) const override;
  std::int64_t GetInt(const std::string& key) const override;
  std::vector<std::int64_t> GetIntSlice(const std::string& key) const override;
  std::int64_t GetIntWithDefault(const std::string& key, std::int64_t defaultVal) const override;
  std::string GetString(const std::string& key) const override;
  std::map<std::string, nlohmann::json> GetStringMap(const std::string& key) const override;
  std::map<std::string, std::string> GetStringMapString(const std::string& key) const override;
  std::vector<std::string> GetStringSlice(const std::string& key) const override;
  std::string GetStringWithDefault(const std::string& key, const std::string& defaultVal) const override;
  nlohmann::json GetWithDefault(const std::string& key, const nlohmann::json& defaultVal) const override;
  void Set(const std::string& key, const nlohmann::json& value) override;
  /// The list under the key, unchanged.
  std::vector<nlohmann::json> GetSlice(const std::string& key) const;

 private:
  void init() const;
  void save() const;

  configuration::DiskPersistor persistor_;
  mutable std::once_flag initOnce_;
  mutable std::shared_mutex lock_;
  mutable pd data_;
  mutable bool loadFailed_ = false;
};

}  // namespace sdk::plugin
