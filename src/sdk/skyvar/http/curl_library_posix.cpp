#include <dlfcn.h>

#include <string>

#include "sdk/skyvar/http/curl_library.hpp"
#include "sdk/skyvar/http/message.hpp"

namespace sdk::http {
namespace {

// The ABI name of the libcurl the program is built against.
constexpr const char* kLibrary = "libcurl.so.4";

template <class F>
void Bind(void* handle, const char* name, F& slot) {
  void* symbol = ::dlsym(handle, name);
  if (symbol == nullptr) throw TransportError(std::string("cannot use ") + kLibrary + ": it lacks " + name);
  slot = reinterpret_cast<F>(symbol);
}

CurlLibrary Load() {
  // Local: its symbols serve only this table, never another library's lookups.
  void* handle = ::dlopen(kLibrary, RTLD_LAZY | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = ::dlerror();
    throw TransportError(std::string("cannot load ") + kLibrary + ": " + (why ? why : "unknown error"));
  }
  CurlLibrary lib{};
  Bind(handle, "curl_global_init", lib.global_init);
  Bind(handle, "curl_easy_init", lib.easy_init);
  Bind(handle, "curl_easy_setopt", lib.easy_setopt);
  Bind(handle, "curl_easy_perform", lib.easy_perform);
  Bind(handle, "curl_easy_getinfo", lib.easy_getinfo);
  Bind(handle, "curl_easy_strerror", lib.easy_strerror);
  Bind(handle, "curl_easy_cleanup", lib.easy_cleanup);
  Bind(handle, "curl_slist_append", lib.slist_append);
  Bind(handle, "curl_slist_free_all", lib.slist_free_all);
  Bind(handle, "curl_version_info", lib.version_info);
  // Never closed: the process keeps using it until it ends.
  return lib;
}

}  // namespace

const CurlLibrary& Curl() {
  static const CurlLibrary lib = Load();
  return lib;
}

}  // namespace sdk::http
