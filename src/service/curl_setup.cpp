/*
 * Runs libcurl's global set-up once per process and puts one fixed group of options on a handle
 * the caller owns.
 */
#include "service/curl_setup.h"

#include <mutex>

namespace marrowlace::service {

bool tls_ready() {
  static std::once_flag once;
  static bool ready = false;
  // A failure is remembered too: the set-up is not tried again, and later callers also get false.
  std::call_once(once, [] { ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
  return ready;
}

void set_secure_exchange(CURL* h, std::chrono::milliseconds deadline, const std::optional<std::string>& ca_file) {
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  // Keeps libcurl's timeouts from using signals, which do not mix with several threads.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_FORBID_REUSE, 1L);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(deadline.count()));
  if (ca_file) curl_easy_setopt(h, CURLOPT_CAINFO, ca_file->c_str());
}

}  // namespace marrowlace::service
