#pragma once

#include <windows.h>

#include <memory>

namespace sdk::file_helpers {

/// Security attributes that grant the current user full access and nobody
/// else anything, inheriting nothing from the parent directory: what an
/// owner-only POSIX mode (0600, 0700) is on Windows. Throws std::system_error.
class OwnerOnly {
 public:
  OwnerOnly();
  SECURITY_ATTRIBUTES* get() { return &attributes_; }

 private:
  struct LocalFreer {
    void operator()(void* p) const { ::LocalFree(p); }
  };
  std::unique_ptr<void, LocalFreer> descriptor_;
  SECURITY_ATTRIBUTES attributes_{};
};

}  // namespace sdk::file_helpers
