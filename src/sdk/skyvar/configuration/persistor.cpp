/*
 * Implements the JSON-file persistor on the file helpers: an existence check, a load that creates
 * a missing directory and file, and an atomic whole-file save.
 */
#include "sdk/skyvar/configuration/persistor.hpp"

#include <filesystem>
#include <system_error>

#include "sdk/common/file_helpers/file_helpers.hpp"
#include "support/utf8_path.hpp"

namespace sdk::configuration {

bool DiskPersistor::Exists() const {
  return file_helpers::FileExists(filePath_);
}

void DiskPersistor::Load(DataInterface& data) const {
  // The directory is made first so that the Save below, which needs it, can create a missing file.
  file_helpers::MakeDirs(support::Utf8FromPath(support::PathFromUtf8(filePath_).parent_path()), 0700);
  std::string bytes;
  try {
    bytes = file_helpers::ReadFile(filePath_);
  } catch (const std::system_error& e) {
    if (e.code() != std::errc::no_such_file_or_directory) throw;
    // The record keeps its in-memory defaults, and those become the new file's contents, so
    // nothing needs unmarshalling.
    Save(data);
    return;
  }
  data.Unmarshal(bytes);
}

void DiskPersistor::Save(const DataInterface& data) const {
  file_helpers::WriteFileAtomic(filePath_, data.Marshal(), 0600);
}

}  // namespace sdk::configuration
