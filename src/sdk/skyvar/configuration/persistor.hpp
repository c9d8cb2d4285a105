#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace sdk::configuration {

/// A configuration record that a persistor stores as one file.
class DataInterface {
 public:
  virtual ~DataInterface() = default;
  /// The bytes of the file; throws when the record cannot be encoded.
  virtual std::string Marshal() const = 0;
  /// Fills the record from the bytes of the file; throws on a decode error.
  virtual void Unmarshal(std::string_view bytes) = 0;
};

/// A store for one configuration record.
class Persistor {
 public:
  virtual ~Persistor() = default;
  virtual bool Exists() const = 0;
  /// Throws when the file exists but cannot be read or decoded.
  virtual void Load(DataInterface& data) const = 0;
  /// Throws when the file cannot be written.
  virtual void Save(const DataInterface& data) const = 0;
  /// Takes the store's advisory lock, which other processes updating the same
  /// store take too; it is held until the returned handle is released. A store
  /// without one returns an empty handle.
  virtual std::shared_ptr<void> Lock() const { return nullptr; }
};

/// The store on a JSON file.
class DiskPersistor : public Persistor {
 public:
  explicit DiskPersistor(std::string filePath) : filePath_(std::move(filePath)) {}

  bool Exists() const override;

  /// Creates the file's directory (0700) when missing. A missing file is
  /// created from the record's current contents. Any other read failure, and
  /// contents that cannot be decoded, are thrown and the file is left as it
  /// is: a configuration is never replaced because it could not be read.
  void Load(DataInterface& data) const override;

  /// Writes the whole record to a temporary file beside the target (0600) and
  /// renames it over the target. The directory must exist.
  void Save(const DataInterface& data) const override;

  /// An exclusive lock on "<file>.lock" beside the file: flock() on POSIX
  /// (created 0600 when missing), LockFileEx on Windows. Throws
  /// std::system_error.
  std::shared_ptr<void> Lock() const override;

  const std::string& filePath() const { return filePath_; }

 private:
  std::string filePath_;
};

}  // namespace sdk::configuration
