/*
 * Streams one store file into a pending copy and keeps it only if it matches its ticket.
 * download_store_file takes the busy flag, registers the cancel token, makes room and creates the
 * file; stream then runs the request. During the transfer libcurl calls on_header and on_body,
 * which share one Stream and record there why they ended it. Two guards undo the work on failure:
 * one closes and deletes the copy, the other frees the token and the busy flag.
 */
#include "service/store_download.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <nlohmann/json.hpp>

#include "service/curl_setup.h"

namespace marrowlace::service {

namespace {

constexpr std::size_t kRememberedEarlyCancels = 64;
// Large reads keep the chunks, and so the progress events, few.
constexpr long kChunkSize = 512L * 1024;

// The stream's state between libcurl's callbacks.
struct Stream {
  // The pointers are borrowed; what they point to has to outlive curl_easy_perform.
  const StoreTicket* ticket = nullptr;
  const std::string* key = nullptr;
  const std::atomic<bool>* cancelled = nullptr;
  const StoreProgress* progress = nullptr;
  int file = -1;
  long status = 0;
  std::optional<std::string> content_type;
  std::optional<std::string> stated_length;
  bool head_checked = false;
  std::optional<StoreCode> stopped;  // why a callback ended the transfer
  // Marks a transfer that on_body ended itself because the error text was long enough, so that it
  // is not taken for a network failure.
  bool error_body_full = false;
  std::string error_body;
  std::uint64_t received = 0;
  crypto_hash_sha256_state digest{};
};

bool visible_ascii(std::string_view text) {
  // Bytes above 126 fail whether char is signed or not, since they are then negative or too large.
  return std::ranges::all_of(text, [](char c) { return c == '\t' || (c >= 32 && c <= 126); });
}

// The final head's checks, before any byte of a 200 answer is written.
std::optional<StoreCode> check_head(const Stream& s) {
  // Compared as exact text: a parameter or another letter case in the media type is a mismatch.
  if (!s.content_type || !visible_ascii(*s.content_type) || *s.content_type != s.ticket->media_type) {
    return StoreCode::integrity;
  }
  // A missing length is accepted, because the running count in on_body decides in that case.
  if (s.stated_length) {
    std::uint64_t length = 0;
    const auto& text = *s.stated_length;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
    // The whole text must be digits: a sign or a space fails the parse, "12a" ends early, and a
    // number too large for 64 bits is an error.
    if (error != std::errc() || end != text.data() + text.size() || length != s.ticket->byte_count) {
      return StoreCode::integrity;
    }
  }
  return std::nullopt;
}

std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
  auto* s = static_cast<Stream*>(user);
  // The line is not zero-terminated, so its length comes from the two sizes.
  std::string_view line(data, size * count);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (line.starts_with("HTTP/")) {
    // A new head (after an interim answer): only the final one counts.
    s->content_type.reset();
    s->stated_length.reset();
    // In "HTTP/1.1 200 OK" the space is at 8 and characters 9 to 11 give 200. A line too short or
    // without digits leaves 0, which is treated as an error answer later.
    const auto space = line.find(' ');
    long status = 0;
    if (space != std::string_view::npos && line.size() >= space + 4) {
      std::from_chars(line.data() + space + 1, line.data() + space + 4, status);
    }
    s->status = status;
    return size * count;
  }
  const auto colon = line.find(':');
  if (colon == std::string_view::npos) return size * count;
  std::string name(line.substr(0, colon));
  // Header names ignore case; folding A to Z by hand keeps the locale out of it.
  std::ranges::transform(name, name.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; });
  auto value = line.substr(colon + 1);
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  // With duplicates the first value wins.
  if (name == "content-type" && !s->content_type) s->content_type = std::string(value);
  if (name == "content-length" && !s->stated_length) s->stated_length = std::string(value);
  return size * count;
}

bool write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    // write may take less than asked, so the loop moves on by what was written. An interrupted
    // call is tried again, and a result of 0 counts as failure so that the loop cannot spin.
    const auto n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

std::size_t stop(Stream* s, StoreCode code) {
  s->stopped = code;
  return 0;  // libcurl ends the transfer
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto* s = static_cast<Stream*>(user);
  const std::size_t length = size * count;
  if (s->status != 200) {
    // An error answer is judged on its first 4 KiB only.
    if (s->error_body.size() + length > kErrorBodyLimit) {
      s->error_body_full = true;
      return 0;
    }
    s->error_body.append(data, length);
    return length;
  }
  if (!s->head_checked) {
    s->head_checked = true;
    if (auto refused = check_head(*s)) return stop(s, *refused);
  }
  if (s->cancelled->load()) return stop(s, StoreCode::cancelled);
  // Counted and checked before hashing and writing, so a byte beyond the ticket's size never
  // reaches the disk.
  s->received += length;
  if (s->received > kLargestStoreFile || s->received > s->ticket->byte_count) return stop(s, StoreCode::integrity);
  crypto_hash_sha256_update(&s->digest, reinterpret_cast<const unsigned char*>(data), length);
  if (!write_all(s->file, data, length)) return stop(s, StoreCode::storage);
  if (*s->progress) {
    // An exception must not travel through libcurl's C code.
    try {
      (*s->progress)(*s->key, s->received, s->ticket->byte_count);
    } catch (...) {
      // A progress event that cannot be sent does not stop the download.
    }
  }
  return length;
}

StoreCode error_answer(long status, const std::string& body) {
  if (status == 401 || status == 403) return StoreCode::sign_in;
  if (status == 429) return StoreCode::rate_limited;
  if (status == 503) {
    // With exceptions turned off, text that is not JSON gives a discarded value, which is no
    // object and so ends as unavailable.
    const auto json = nlohmann::json::parse(body, nullptr, false);
    if (json.is_object() && json.contains("code") && json["code"] == "downloads_paused") return StoreCode::paused;
  }
  return StoreCode::unavailable;
}

// Clears the busy flag and forgets the cancel token however the download ends.
struct BusyGuard {
  StoreDownloads& downloads;
  std::uint32_t token;
  BusyGuard(StoreDownloads& d, std::uint32_t t) : downloads(d), token(t) {}
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;
  ~BusyGuard() {
    // The token goes before the flag. Once the flag is free another thread may call begin, and a
    // later finish could then remove the entry of a new download with the same token.
    downloads.finish(token);
    downloads.release();
  }
};

// Closes the pending copy and deletes it on every way out but success.
struct PendingGuard {
  // A reference, so the folder has to outlive the guard.
  const StoreFolder& folder;
  std::string name;
  // -1 once stream has closed the file itself.
  int file = -1;
  bool kept = false;
  PendingGuard(const StoreFolder& f, std::string n, int fd) : folder(f), name(std::move(n)), file(fd) {}
  PendingGuard(const PendingGuard&) = delete;
  PendingGuard& operator=(const PendingGuard&) = delete;
  ~PendingGuard() {
    if (file >= 0) ::close(file);
    if (!kept) folder.remove_file(name);
  }
};

StoreResult<StoreBytes> stream(const ServiceEndpoint& endpoint, const StoreDownloadRequest& request,
                               const StoreFolder& folder, PendingGuard& pending, const std::atomic<bool>& cancelled,
                               const StoreProgress& progress) {
  const StoreTicket& ticket = request.ticket;
  const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(tls_ready() ? curl_easy_init() : nullptr,
                                                                 curl_easy_cleanup);
  // No handle means that TLS or libcurl could not be set up.
  if (!curl) return store_failure(StoreCode::unavailable);
  // A token that would break the request's head is never sent.
  if (request.bearer.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
    return store_failure(StoreCode::network);
  }
  CURL* h = curl.get();
  const std::string url = endpoint.origin + "/api/v2/store/stream";
  const std::string body = nlohmann::json{{"document", request.document}}.dump();
  SList headers;
  headers.add("Authorization: Bearer " + request.bearer);
  headers.add("Content-Type: application/json");
  // An empty value takes out libcurl's own Expect header, so the body is sent without waiting for
  // an interim answer.
  headers.add("Expect:");
  const std::string key = cache_name(ticket);
  Stream s{.ticket = &ticket, .key = &key, .cancelled = &cancelled, .progress = &progress, .file = pending.file};
  crypto_hash_sha256_init(&s.digest);

  set_secure_exchange(h, endpoint.deadline.value_or(kStoreStreamDeadline), endpoint.ca_file);
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.list);
  curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  // libcurl keeps the pointer and makes no copy, so `body` must live until the transfer ends. This
  // option also makes the request a POST.
  curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(h, CURLOPT_BUFFERSIZE, kChunkSize);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &s);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &s);

  const CURLcode rc = curl_easy_perform(h);
  // The order matters: a callback that ends the transfer also makes rc an error, so its own reason
  // is read first. A full error text is let through to be judged by its status.
  if (s.stopped) return store_failure(*s.stopped);
  if (rc != CURLE_OK && !s.error_body_full) return store_failure(StoreCode::network);
  if (s.status != 200) return store_failure(error_answer(s.status, s.error_body));
  // An empty body calls no body callback: its head is judged here.
  if (!s.head_checked) {
    if (auto refused = check_head(s)) return store_failure(*refused);
  }
  // on_body reads the flag before a chunk, so a cancel made during the last progress call is first
  // noticed here.
  if (cancelled.load()) return store_failure(StoreCode::cancelled);
  // on_body has already refused a surplus; this catches a body that ended too soon.
  if (s.received != ticket.byte_count) return store_failure(StoreCode::integrity);
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256_final(&s.digest, digest);
  char hex[crypto_hash_sha256_BYTES * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
  // sodium_bin2hex writes lower case, so the ticket's digest has to be lower case as well.
  if (std::string_view(hex) != ticket.sha256) return store_failure(StoreCode::integrity);
  if (::fsync(pending.file) != 0) return store_failure(StoreCode::storage);
  // Taken from the guard before closing. Otherwise the guard would close the same number again,
  // which another thread may have been given by then.
  const int file = std::exchange(pending.file, -1);
  if (::close(file) != 0) return store_failure(StoreCode::storage);
  auto bytes = folder.read_verified(pending.name, ticket);
  // If reading back fails, `kept` stays false and the guard deletes the copy.
  if (bytes) pending.kept = true;
  return bytes;
}

}  // namespace

void StoreDownloads::cancel(std::optional<std::uint32_t> token) {
  const std::lock_guard hold(lock_);
  // The token is compared so that a cancel meant for another download leaves the running one
  // alone.
  if (running_ && (!token || running_->first == *token)) {
    running_->second->store(true);
    return;
  }
  if (!token || std::ranges::find(early_, *token) != early_.end()) return;
  // Any token that is not running lands here, that of a finished download too, so a number used
  // again could start out cancelled.
  early_.push_back(*token);
  // The 65th entry pushes out the oldest.
  if (early_.size() > kRememberedEarlyCancels) early_.pop_front();
}

std::shared_ptr<const std::atomic<bool>> StoreDownloads::begin(std::uint32_t token) {
  const std::lock_guard hold(lock_);
  auto flag = std::make_shared<std::atomic<bool>>(false);
  if (const auto it = std::ranges::find(early_, token); it != early_.end()) {
    // Erased once used: one early cancel ends one download.
    early_.erase(it);
    flag->store(true);
  }
  running_.emplace(token, flag);
  // The flag is shared, so the caller can go on reading it after finish has dropped the entry
  // here.
  return flag;
}

void StoreDownloads::finish(std::uint32_t token) {
  const std::lock_guard hold(lock_);
  if (running_ && running_->first == token) running_.reset();
}

StoreResult<StoreBytes> download_store_file(const ServiceEndpoint& endpoint,
                                            const std::optional<std::filesystem::path>& local_data,
                                            const StoreDownloadRequest& request, StoreDownloads& downloads,
                                            const StoreProgress& progress) {
  // A file over the largest size could never be accepted: not even asked for.
  if (request.ticket.byte_count > kLargestStoreFile) return store_failure(StoreCode::integrity);
  if (!downloads.take()) return store_failure(StoreCode::busy);
  const auto cancelled = downloads.begin(request.cancel_token);
  const BusyGuard busy{downloads, request.cancel_token};
  const auto folder = StoreFolder::open(local_data, true);
  if (!folder) return folder.error();
  if (auto room = folder.value().make_room(request.ticket.byte_count); !room) return room.error();
  const auto name = pending_name(request.ticket);
  // O_EXCL below fails on an existing name, so an old copy has to go first.
  folder.value().remove_file(name);
  const int file =
      ::openat(folder.value().fd(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  // Something else of that name (a folder, a link) is not ours to delete.
  if (file < 0) return store_failure(StoreCode::storage);
  // Made only after the file was created, so a failed open deletes nothing. Locals are destroyed
  // in reverse order: the copy is closed and, on failure, deleted while the folder is still open,
  // and the busy flag clears last.
  PendingGuard pending(folder.value(), name, file);
  return stream(endpoint, request, folder.value(), pending, *cancelled, progress);
}

}  // namespace marrowlace::service
