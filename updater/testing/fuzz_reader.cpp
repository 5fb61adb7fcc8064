// The updater's readers of outside bytes, driven by the fuzzing pool
// (bench/fuzz) one input at a time:
//
//   updater_fuzz_reader release|signature           reads inputs from stdin
//   updater_fuzz_reader --seeds release|signature   prints valid inputs
//
// An input is a 4-byte little-endian length and its bytes; each answer is
// one byte, 'a' (read) or 'r' (refused). Anything else (a signal, an
// exception, an input past its time or memory bound) ends the program, and
// the pool counts it as a crash of that input.
//
// "release" reads an answer's body as the update check does: the JSON, the
// release's fields, this platform's entry and its package address.
// "signature" checks a ".sig" file (sent as the standard base64 of the whole
// file, as a release entry carries it) over a fixed package with a fixed key.
#include <sodium.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "updater/minisign.h"
#include "updater/release.h"
#include "updater/testing/minisign_keys.h"
#include "updater/url.h"

namespace {

using marrowlace::updater::testing::MinisignKey;

constexpr unsigned kSecondsPerInput = 10;
constexpr rlim_t kMemoryBytes = rlim_t{1} << 30;
constexpr std::uint32_t kLargestInput = 64U << 20;

// The same key in every run, so seeds printed by one run verify in another.
MinisignKey fixed_key() {
  MinisignKey key;
  key.id = {1, 2, 3, 4, 5, 6, 7, 8};
  std::array<std::uint8_t, crypto_sign_SEEDBYTES> seed{};
  seed.fill(0x5a);
  crypto_sign_seed_keypair(key.public_key.data(), key.secret_key.data(), seed.data());
  return key;
}

const std::vector<std::uint8_t>& package() {
  static const std::vector<std::uint8_t> bytes = [] {
    std::vector<std::uint8_t> out(4096);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::uint8_t>(i * 31 + 7);
    return out;
  }();
  return bytes;
}

bool read_release(std::string_view body) {
  using marrowlace::updater::parse_absolute_url;
  using marrowlace::updater::platform_entry;
  using marrowlace::updater::read_remote_release;
  const auto raw = nlohmann::ordered_json::parse(body, nullptr, false);
  if (raw.is_discarded()) return false;
  const auto release = read_remote_release(nlohmann::json(raw));
  if (!release) return false;
  for (const char* key : {"linux-x86_64-deb", "linux-x86_64"}) {
    if (const auto entry = platform_entry(release.value(), key)) return bool(parse_absolute_url(entry.value().url));
  }
  return false;
}

bool read_signature(std::string_view sig_file, const std::string& pubkey) {
  using marrowlace::updater::testing::base64;
  const std::string signature = base64(std::string(sig_file));
  return bool(marrowlace::updater::verify_minisign(package(), signature, pubkey));
}

std::vector<std::string> seeds(std::string_view reader, const MinisignKey& key) {
  using marrowlace::updater::testing::sig_file_text;
  if (reader == "signature") return {sig_file_text(key.sign(package())), sig_file_text(key.sign(package(), "", "Ed"))};
  const std::string signature = key.sign(package());
  return {
      nlohmann::json{{"version", "2.4.0-beta.1+build.7"},
                     {"notes", "Faster charts.\nFewer crashes."},
                     {"pub_date", "2026-11-30T08:15:00.5+01:00"},
                     {"platforms",
                      {{"linux-x86_64-deb",
                        {{"url", "https://example.com/a/marrowlace_2.4.0_amd64.deb?x=1#f"}, {"signature", signature}}},
                       {"windows-x86_64", {{"url", "https://example.com/b.exe"}, {"signature", signature}}}}}}
          .dump(),
      nlohmann::json{
          {"version", "3.0.0"}, {"url", "https://user:pw@[::1]:8443/%7Epkg/marrowlace.deb"}, {"signature", signature}}
          .dump(),
  };
}

bool read_exact(char* out, std::size_t size) { return std::fread(out, 1, size, stdin) == size; }

}  // namespace

namespace {

int run(const std::vector<std::string_view>& args) {
  const bool print_seeds = args.size() == 2 && args[0] == "--seeds";
  const std::string_view reader = print_seeds ? args[1] : (args.size() == 1 ? args[0] : "");
  if (reader != "release" && reader != "signature") {
    std::cerr << "usage: updater_fuzz_reader [--seeds] release|signature\n";
    return 2;
  }
  if (sodium_init() < 0) return 2;
  const MinisignKey key = fixed_key();
  if (print_seeds) {
    for (const auto& seed : seeds(reader, key)) std::cout << marrowlace::updater::testing::base64(seed) << '\n';
    return 0;
  }
  // Ends with the thread that started it, so an abandoned reader never outlives the pool.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  const rlimit memory{kMemoryBytes, kMemoryBytes};
  setrlimit(RLIMIT_AS, &memory);
  const std::string pubkey = key.pubkey();
  std::string input;
  for (std::array<char, 4> size{}; read_exact(size.data(), size.size());) {
    std::uint32_t length = 0;
    for (int i = 3; i >= 0; --i) length = (length << 8) | static_cast<unsigned char>(size[static_cast<std::size_t>(i)]);
    if (length > kLargestInput) return 2;
    input.resize(length);
    if (!read_exact(input.data(), length)) return 2;
    alarm(kSecondsPerInput);  // past it, SIGALRM ends the program
    const bool read = reader == "release" ? read_release(input) : read_signature(input, pubkey);
    alarm(0);
    std::fputc(read ? 'a' : 'r', stdout);
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run({argv + 1, argv + argc});
  } catch (const std::exception& error) {
    // The pool counts an input that ends the program without an answer as a crash.
    std::fputs(error.what(), stderr);
    std::abort();
  }
}
