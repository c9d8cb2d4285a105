/*
 * Sends one HTTP request with libcurl for the harness's own tests and collects the status, body
 * and raw header lines into an HttpReply. Each call creates and frees its own easy handle, header
 * list and MIME form through unique_ptr. Only libcurl's global initialisation is shared between
 * calls, and it runs once.
 */
#include "tests/support/http_request.hpp"

#include <curl/curl.h>

#include <memory>
#include <stdexcept>

namespace testsupport {

namespace {

// Write callback for both body and headers: appends size*count bytes to the string given as user
// data and reports all of them consumed, since returning fewer would make libcurl abort the
// transfer.
size_t Append(char* data, size_t size, size_t count, void* into) {
  static_cast<std::string*>(into)->append(data, size * count);
  return size * count;
}

}  // namespace

HttpReply SendHttp(const HttpRequestSpec& spec) {
  // A function-local static runs curl_global_init once, even with several threads, on first use; a
  // failure is remembered, and every later call throws.
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!initialised) throw std::runtime_error("curl_global_init failed");
  std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) throw std::runtime_error("curl_easy_init failed");
  CURL* h = curl.get();
  HttpReply reply;
  curl_easy_setopt(h, CURLOPT_URL, spec.url.c_str());
  // PATH_AS_IS stops libcurl from removing dot segments, so the fake sees the path exactly as
  // written in the URL.
  curl_easy_setopt(h, CURLOPT_PATH_AS_IS, 1L);
  // A proxy from the environment must never see test traffic.
  curl_easy_setopt(h, CURLOPT_PROXY, "");
  // NOSIGNAL stops libcurl from using signals for timeouts, which matters when requests are sent
  // from several threads at once.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_TIMEOUT, 30L);
  curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, spec.method.c_str());
  if (spec.method == "HEAD") curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, Append);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &reply.body);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, Append);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &reply.headers);

  std::unique_ptr<curl_slist, void (*)(curl_slist*)> headers(nullptr, curl_slist_free_all);
  for (const auto& line : spec.headers) headers.reset(curl_slist_append(headers.release(), line.c_str()));
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());

  std::unique_ptr<curl_mime, void (*)(curl_mime*)> mime(nullptr, curl_mime_free);
  if (!spec.parts.empty()) {
    mime.reset(curl_mime_init(h));
    for (const auto& part : spec.parts) {
      curl_mimepart* p = curl_mime_addpart(mime.get());
      curl_mime_name(p, part.name.c_str());
      curl_mime_data(p, part.content.data(), part.content.size());
      if (!part.filename.empty()) curl_mime_filename(p, part.filename.c_str());
      if (!part.content_type.empty()) curl_mime_type(p, part.content_type.c_str());
    }
    curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.get());
  } else if (!spec.body.empty() || spec.method == "POST" || spec.method == "PUT" || spec.method == "PATCH") {
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE, static_cast<long>(spec.body.size()));
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, spec.body.data());
  }
  // CUSTOMREQUEST keeps the method even when a body option would imply POST.
  CURLcode rc = curl_easy_perform(h);
  if (rc != CURLE_OK) throw std::runtime_error(std::string("curl: ") + curl_easy_strerror(rc));
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &reply.status);
  return reply;
}

}  // namespace testsupport
