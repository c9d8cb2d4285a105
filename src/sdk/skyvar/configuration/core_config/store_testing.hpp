#pragma once

// Helpers for the tests of the configuration stores (included by tests only).

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "sdk/common/file_helpers/file_helpers.hpp"
#include "sdk/skyvar/configuration/core_config/store.hpp"
#include "sdk/skyvar/configuration/persistor.hpp"

namespace sdk::core_config::testing {

/// Collects the texts of the errors a store reports to its handler.
struct Errors {
  std::vector<std::string> texts;
  ErrorHandler Handler() {
    return [this](const std::exception& e) { texts.push_back(e.what()); };
  }
};

/// A disk persistor that counts loads and keeps every text it saved. Its load
/// is slow, so threads that start together really meet in the first load.
class CountingPersistor : public configuration::Persistor {
 public:
  explicit CountingPersistor(std::string path) : disk_(std::move(path)) {}

  bool Exists() const override { return disk_.Exists(); }
  void Load(configuration::DataInterface& data) const override {
    ++loads;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    disk_.Load(data);
  }
  void Save(const configuration::DataInterface& data) const override {
    {
      std::lock_guard lock(mu_);
      saved.push_back(data.Marshal());
    }
    disk_.Save(data);
  }

  mutable std::atomic<int> loads{0};
  mutable std::vector<std::string> saved;

 private:
  configuration::DiskPersistor disk_;
  mutable std::mutex mu_;
};

/// Writes `text` as the whole file.
inline void WriteText(const std::string& path, const std::string& text) {
  // Binary: the bytes as given on every platform, no CR added before each LF.
  std::ofstream(path, std::ios::binary) << text;
}

/// The file as ordered JSON, so key order can be checked.
inline nlohmann::ordered_json ReadOrdered(const std::string& path) {
  return nlohmann::ordered_json::parse(file_helpers::ReadFile(path));
}

/// The top-level keys of a JSON object file, in file order.
inline std::vector<std::string> KeysOf(const std::string& path) {
  std::vector<std::string> keys;
  auto file = ReadOrdered(path);
  for (const auto& item : file.items()) keys.push_back(item.key());
  return keys;
}

/// An unsigned token whose payload is `claims` in unpadded base64url.
inline std::string MakeToken(const std::string& claims) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < claims.size(); i += 3) {
    unsigned v =
        (unsigned char)claims[i] << 16 | (unsigned char)claims[i + 1] << 8 | (unsigned char)claims[i + 2];
    for (int s = 18; s >= 0; s -= 6) out += alphabet[(v >> s) & 63];
  }
  if (claims.size() - i == 1) {
    unsigned v = (unsigned char)claims[i] << 16;
    out += alphabet[(v >> 18) & 63];
    out += alphabet[(v >> 12) & 63];
  } else if (claims.size() - i == 2) {
    unsigned v = (unsigned char)claims[i] << 16 | (unsigned char)claims[i + 1] << 8;
    for (int s = 18; s >= 6; s -= 6) out += alphabet[(v >> s) & 63];
  }
  return "eyJhbGciOiJub25lIn0." + out + ".c2ln";
}

}  // namespace sdk::core_config::testing
