/*
 * Loads a file into memory and answers its bytes only if they fit the cap and match the pinned
 * SHA-256. read_pinned_model drives it: the file is opened once, read in growing chunks up to one
 * byte past the cap, measured, then hashed. The bytes hashed are the very ones returned, so a
 * later change to the file does not affect them.
 */
#include "models/runtime/pinned_file.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/ascii.h"

namespace marrowlace::models {
namespace {

// The short description of an input/output error's kind, as messages show it.
std::string io_reason(int error) {
  switch (error) {
    case ENOENT:
      return "entity not found";
    case EACCES:
    case EPERM:
      return "permission denied";
    case EISDIR:
      return "is a directory";
    case EIO:
      return "input/output error";
    case ENOMEM:
      return "out of memory";
    default:
      return ascii_lowered(std::strerror(error));
  }
}

// Owns the descriptor and closes it on every return path; copying is barred because two owners
// would close it twice. A failed open's -1 is held but not closed.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

// Reads at most `limit` bytes; the buffer grows as bytes arrive, so a small
// file never costs a cap-sized allocation. Answers errno on failure.
int read_bounded(int fd, std::uint64_t limit, Bytes& out) {
  constexpr std::size_t kFirstChunk = 1 << 20;
  out.clear();
  while (out.size() < limit) {
    if (out.size() == out.capacity() || out.capacity() == 0) {
      const std::uint64_t grown = std::max<std::uint64_t>(kFirstChunk, out.capacity() * 2);
      out.reserve(static_cast<std::size_t>(std::min(grown, limit)));
    }
    const std::size_t before = out.size();
    // The capacity can exceed the limit, so both bound the read. The room is at least 1 here,
    // which means a read of 0 bytes is the end of the file.
    const std::size_t room = static_cast<std::size_t>(std::min<std::uint64_t>(out.capacity(), limit) - before);
    out.resize(before + room);
    const ssize_t got = ::read(fd, out.data() + before, room);
    if (got < 0) {
      // Saved first, since later calls may change errno. The resize then drops the unfilled tail
      // before a retry or return.
      const int error = errno;
      out.resize(before);
      if (error == EINTR) continue;
      return error;
    }
    out.resize(before + static_cast<std::size_t>(got));
    if (got == 0) break;
  }
  return 0;
}

}  // namespace

std::string sha256_hex(std::span<const std::uint8_t> bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) return {};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex(std::size_t{length} * 2, '0');
  for (std::size_t i = 0; i < length; ++i) {
    hex[2 * i] = kHex[digest[i] >> 4];
    hex[2 * i + 1] = kHex[digest[i] & 0xF];
  }
  return hex;
}

bool digest_matches(std::string_view digest, std::string_view pin) { return ascii_iequals(digest, pin); }

int read_file_bounded(const std::filesystem::path& path, std::uint64_t limit, Bytes& out) {
  out.clear();
  // O_NONBLOCK: a FIFO put in the model's place must not hold the worker at open.
  const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.get() < 0) return errno;
  return read_bounded(file.get(), limit, out);
}

ModelResult<Bytes> read_pinned_model(const std::filesystem::path& path, std::string_view pin, std::uint64_t cap) {
  const std::string name = path.has_filename() ? path.filename().string() : std::string();
  Bytes bytes;
  // The extra byte tells a file of exactly the cap from a larger one: with a cap of 64, a result
  // of 65 bytes means too large.
  if (const int error = read_file_bounded(path, cap + 1, bytes); error != 0) {
    if (error == ENOENT || error == ENOTDIR) return unavailable(name + " is missing");
    return unavailable(name + " could not be read: " + io_reason(error));
  }
  // Must precede the checksum, or a file cut off at the limit would be reported as a wrong digest.
  if (bytes.size() > cap) return unavailable(name + " is larger than expected");
  if (!digest_matches(sha256_hex(bytes), pin)) return unavailable(name + " failed its checksum");
  return bytes;
}

}  // namespace marrowlace::models
