#pragma once

// libcurl, loaded when the first request is made rather than when the program
// starts: libcurl and the TLS, compression and authentication libraries it
// brings are most of what the dynamic loader does at start-up, and the runs
// that send no request (the host's metadata request, help, a mistyped
// command line) then do not pay for them.
#include <curl/curl.h>

namespace sdk::http {

/// The libcurl functions the transport uses, from the loaded library.
struct CurlLibrary {
  decltype(&::curl_global_init) global_init;
  decltype(&::curl_easy_init) easy_init;
  decltype(&::curl_easy_setopt) easy_setopt;
  decltype(&::curl_easy_perform) easy_perform;
  decltype(&::curl_easy_getinfo) easy_getinfo;
  decltype(&::curl_easy_strerror) easy_strerror;
  decltype(&::curl_easy_cleanup) easy_cleanup;
  decltype(&::curl_slist_append) slist_append;
  decltype(&::curl_slist_free_all) slist_free_all;
  decltype(&::curl_version_info) version_info;
};

/// The library, loaded on the first call (thread-safe). Throws
/// TransportError naming the library when it cannot be loaded.
const CurlLibrary& Curl();

}  // namespace sdk::http
