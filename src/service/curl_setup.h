#pragma once
// What every exchange with the maker's service shares over libcurl: the TLS
// layer's process-wide set-up, a header list that frees itself, and the
// options of a client of its own that speaks only verified HTTPS, follows
// no redirect and keeps no connection.

#include <curl/curl.h>

#include <chrono>
#include <optional>
#include <string>

namespace marrowlace::service {

// Installs the TLS layer's process-wide default once; false when it cannot
// be set up. Every caller after the first waits for it and then uses it.
bool tls_ready();

struct SList {
  curl_slist* list = nullptr;
  SList() = default;
  SList(const SList&) = delete;
  SList& operator=(const SList&) = delete;
  ~SList() { curl_slist_free_all(list); }
  void add(const std::string& line) { list = curl_slist_append(list, line.c_str()); }
};

// HTTPS only, peers and names verified (against `ca_file` when given), no
// redirects, no signals, no connection reuse, one deadline for the whole
// exchange.
void set_secure_exchange(CURL* h, std::chrono::milliseconds deadline, const std::optional<std::string>& ca_file);

}  // namespace marrowlace::service
