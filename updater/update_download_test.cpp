/*
 * Downloads from a scripted local service and compares the result text, the event stream and what
 * remains on disk. The fixture makes a fresh key per test, `update_for` signs a package with it,
 * `run` performs the download and records its events, and `summary` folds the progress chunks so
 * that expectations do not depend on how the body was split on the way. The service has to be
 * scripted before `run`, because the download starts at once. The last tests need no service: they
 * cover the removal of abandoned folders, the header check and the reading of a length.
 */
#include "updater/update_download.h"

#include <gtest/gtest.h>

#include <fstream>

#include "updater/testing/minisign_keys.h"
#include "updater/testing/service_fixture.h"

namespace marrowlace::updater {
namespace {

using json = nlohmann::json;
using testing::base64;
using testing::MinisignKey;

// Its length is repeated as a literal below ("3000", "ok 3000", the maxima 2000 and 3000), so a
// change here has to be carried into those expectations.
const std::string kPackage(3000, 'x');

std::vector<std::uint8_t> bytes_of(const std::string& s) { return {s.begin(), s.end()}; }

class UpdateDownload : public testing::ServiceTest {
 protected:
  void SetUp() override { key_ = MinisignKey::generate(); }

  // Signs `package`, which need not be what the service will serve; a test makes a mismatch by
  // scripting another body. The channel header stands for what a check would have sent, and is
  // what a download without headers of its own falls back to.
  Update update_for(const std::string& path, const std::string& package = kPackage) const {
    Update u;
    u.download_url = service().url(path);
    u.signature = key_.sign(bytes_of(package));
    u.pubkey = key_.pubkey();
    u.headers = {{"x-vq-update-channel", "beta"}};
    // The service is reached over TLS with a certificate of the fixture's own authority, so the
    // download has to be told to trust it.
    u.trust.ca_file = service().ca_file();
    return u;
  }

  struct Run {
    std::string result;  // "ok <bytes>" or the error text
    json events = json::array();
  };
  // Events are recorded for failed downloads too. The verified package is released when this
  // returns, so a test that looks at the folder must call `download_update` itself.
  static Run run(const Update& update, const DownloadOptions& options = {}) {
    Run r;
    // The conversion to plain `json` sorts the keys, which is why the texts expected below have
    // "data" before "event".
    auto got = download_update(update, options, [&r](const nlohmann::ordered_json& e) { r.events.push_back(json(e)); });
    r.result = got ? "ok " + std::to_string(got.value()->bytes().size()) : got.error().message;
    return r;
  }
  // The events with the progress chunks summed: ["Started <length>", "Progress <bytes>", "Finished"].
  static std::vector<std::string> summary(const json& events) {
    std::vector<std::string> out;
    std::uint64_t progress = 0;
    for (const auto& e : events) {
      if (e["event"] == "Progress") {
        progress += e["data"]["chunkLength"].get<std::uint64_t>();
        continue;
      }
      // The sum is written out before the event that ends the run of chunks, which keeps the
      // order. Started, three chunks of 1000 and Finished become "Started 3000", "Progress 3000",
      // "Finished"; without any chunk there is no Progress entry at all.
      if (progress > 0) out.push_back("Progress " + std::to_string(progress));
      progress = 0;
      // `dump` writes a missing length as null, giving "Started null".
      out.push_back(e["event"] == "Started" ? "Started " + e["data"]["contentLength"].dump()
                                            : e["event"].get<std::string>());
    }
    // A download cut off in the body has no later event to write out the sum, so it is done here.
    if (progress > 0) out.push_back("Progress " + std::to_string(progress));
    return out;
  }

  MinisignKey key_;
};

TEST_F(UpdateDownload, ReportsProgressWithAndWithoutALength) {
  const std::string small(1234, 'y');
  struct Case {
    const char* name;
    json answer;
    std::string package;
    std::vector<std::string> events;
  };
  // The announced length only feeds the Started event: "+1234" is read as 1234, while "12a" counts
  // as no length and the 12 bytes still arrive and verify. After a redirect the length reported is
  // that of the final answer.
  const std::vector<Case> cases = {
      {"length",
       {{"body", kPackage}, {"chunks", 3}, {"headers", {{"content-length", "3000"}}}},
       kPackage,
       {"Started 3000", "Progress 3000", "Finished"}},
      {"chunked_without_length",
       {{"body", kPackage}, {"chunks", 3}, {"headers", json::array()}},
       kPackage,
       {"Started null", "Progress 3000", "Finished"}},
      {"plus_sign",
       {{"raw", true}, {"body", small}, {"headers", {{"Content-Length", "+1234"}}}},
       small,
       {"Started 1234", "Progress 1234", "Finished"}},
      {"trailing_letter",
       {{"raw", true}, {"body", std::string(12, 'z')}, {"headers", {{"Content-Length", "12a"}}}},
       std::string(12, 'z'),
       {"Started null", "Progress 12", "Finished"}},
      {"redirect", {{"redirect", service().url("/length")}}, kPackage, {"Started 3000", "Progress 3000", "Finished"}},
  };
  for (const auto& c : cases) {
    // Both paths are scripted in every round, though only the redirect case goes on to /length.
    service().script({{"/pkg", c.answer}, {"/length", {{"body", kPackage}}}});
    const Run r = run(update_for("/pkg", c.package));
    EXPECT_EQ(r.result, "ok " + std::to_string(c.package.size())) << c.name;
    EXPECT_EQ(summary(r.events), c.events) << c.name << ": " << r.events.dump();
  }
}

TEST_F(UpdateDownload, EveryChunkIsOneProgressEvent) {
  service().script({{"/pkg", {{"body", kPackage}, {"chunks", 3}}}});
  const Run r = run(update_for("/pkg"));
  ASSERT_EQ(r.result, "ok 3000");
  // Started, at least one Progress and Finished make three. The exact number is left open, since
  // it depends on how the body arrives. The check also guards `front` and `back`, which must not
  // be called on an empty array.
  ASSERT_GE(r.events.size(), 3u);
  EXPECT_EQ(r.events.front().dump(), R"({"data":{"contentLength":null},"event":"Started"})");
  EXPECT_EQ(r.events.back().dump(), R"({"event":"Finished"})");
}

TEST_F(UpdateDownload, FailuresKeepNothing) {
  const auto other = MinisignKey::generate();
  struct Case {
    const char* name;
    json answer;
    std::function<void(Update&)> edit;
    std::string result;
    std::vector<std::string> events;
  };
  // The events show how far a download came. A refused status or redirect ends it before Started,
  // while a wrong key, a changed package or a bad public key shows up only after Finished, because
  // the signature is checked over the complete file. An empty body gives Finished alone. The line
  // break added to the key is byte 10, the number named in the error.
  const std::vector<Case> cases = {
      {"not_found",
       {{"status", 404}, {"body", "gone"}},
       nullptr,
       "`Download request failed with status: 404 Not Found`",
       {}},
      {"server_error",
       {{"status", 599}},
       nullptr,
       "`Download request failed with status: 599 <unknown status code>`",
       {}},
      {"other_key",
       {{"body", kPackage}},
       [&](Update& u) { u.signature = other.sign(bytes_of(kPackage)); },
       "The signature was created with a different key than the one provided",
       {"Started 3000", "Progress 3000", "Finished"}},
      {"changed_package",
       {{"body", kPackage + "!"}},
       nullptr,
       "The signature verification failed",
       {"Started 3001", "Progress 3001", "Finished"}},
      {"empty_body", {{"body", ""}}, nullptr, "The signature verification failed", {"Finished"}},
      // Redirects stay on https.
      {"redirect_to_http", {{"redirect", "http://127.0.0.1:1/pkg"}}, nullptr, "error sending request for url", {}},
      {"bad_pubkey",
       {{"body", kPackage}},
       [](Update& u) { u.pubkey += "\n"; },
       "Invalid symbol 10, offset",
       {"Started 3000", "Progress 3000", "Finished"}},
  };
  for (const auto& c : cases) {
    service().script({{"/pkg", c.answer}});
    Update u = update_for("/pkg");
    // A case with nullptr holds an empty function, which must not be called; its update stays
    // correctly signed.
    if (c.edit) c.edit(u);
    const Run r = run(u);
    // Only the beginning is compared, so a case may leave out the variable end of a text, such as
    // the offset in the key or the address of the request.
    EXPECT_EQ(r.result.substr(0, c.result.size()), c.result) << c.name;
    EXPECT_EQ(summary(r.events), c.events) << c.name;
  }
}

// The package streams into a private folder of its own, never past the
// maximum: an announced length above it ends the download before the body,
// a body without one is cut as it passes it, and nothing stays on disk.
TEST_F(UpdateDownload, APackageOverTheMaximumIsRefusedAtOnceAndLeavesNothing) {
  // The process id keeps test programs running at the same time out of each other's folder, which
  // matters because the root is expected to be empty below.
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("vq-updates-" + std::to_string(::getpid()));
  struct Case {
    const char* name;
    json answer;
    std::vector<std::string> events;
  };
  // 3000 announced bytes exceed 2000, so not even Started is sent. Without a length the six chunks
  // hold 500 bytes apiece: the fourth brings the sum to exactly 2000, which is still allowed, and
  // the fifth would make 2500 and is not reported.
  const std::vector<Case> cases = {
      {"announced", {{"body", kPackage}, {"headers", {{"content-length", "3000"}}}, {"chunks", 3}}, {}},
      {"chunked",
       {{"body", kPackage}, {"chunks", 6}, {"pace", 5}, {"headers", json::array()}},
       {"Started null", "Progress 2000"}},
  };
  for (const auto& c : cases) {
    service().script({{"/pkg", c.answer}});
    const Run r = run(update_for("/pkg"), {.max_bytes = 2000, .folder_root = root});
    EXPECT_EQ(r.result, "`Download refused: the package is larger than 2000 bytes`") << c.name;
    EXPECT_EQ(summary(r.events), c.events) << c.name;
    // `is_empty` throws when the path does not exist, so this also requires that the root itself
    // stays and only the download's own folder goes.
    EXPECT_TRUE(std::filesystem::is_empty(root)) << c.name;
  }
  // Within the maximum the verified package is its file, gone with the last holder.
  service().script({{"/pkg", {{"body", kPackage}}}});
  // The maximum equals the package's size, which shows that the limit itself is still accepted.
  auto got = download_update(update_for("/pkg"), {.max_bytes = 3000, .folder_root = root}, [](const auto&) {});
  ASSERT_TRUE(got);
  // A copy, because the reference would point into the package that is released further down.
  const std::filesystem::path folder = got.value()->folder();
  // The process id in the name is what `remove_abandoned_downloads` goes by when it decides
  // whether the owner still runs.
  EXPECT_TRUE(folder.filename().string().starts_with("download." + std::to_string(::getpid()) + "-"));
  EXPECT_EQ(std::string(got.value()->bytes().begin(), got.value()->bytes().end()), kPackage);
  EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
  // Assigning a failure drops the only shared pointer to the package, and its destructor removes
  // the folder.
  got = UpdaterFailure{UpdaterError::Io, "dropped"};
  EXPECT_FALSE(std::filesystem::exists(folder));
  std::filesystem::remove_all(root);
}

TEST_F(UpdateDownload, ACutBodyIsTheClientsError) {
  service().script({{"/pkg", {{"body", kPackage}, {"cutAfter", 1000}}}});
  const Run r = run(update_for("/pkg"));
  // `rfind` with position 0 is a test for the beginning of the text. The failure has to be that of
  // the transfer, not a signature mismatch over the bytes that did arrive.
  EXPECT_EQ(r.result.rfind("error sending request for url", 0), 0u) << r.result;
}

// A negative length is no length, and libcurl refuses such an answer
// outright: the download fails rather than guessing where the body ends.
TEST_F(UpdateDownload, ANegativeLengthIsRefused) {
  // The body matches its signature, so the length is the only reason left for a refusal.
  service().script({{"/pkg", {{"raw", true}, {"body", "abc"}, {"headers", {{"Content-Length", "-1"}}}}}});
  const Run r = run(update_for("/pkg", "abc"));
  EXPECT_NE(r.result.find("Content-Length"), std::string::npos) << r.result;
  EXPECT_EQ(announced_length("-1"), std::nullopt);
}

TEST_F(UpdateDownload, SendsTheHeadersItIsGiven) {
  struct Case {
    const char* name;
    std::optional<HeaderList> headers;
    json expected;  // header -> value, null for absent
  };
  // No list and an empty list differ: the first sends the check's headers, the second sends none
  // of them. The default Accept is added in both, but gives way to one in the list, whatever the
  // case of its name.
  const std::vector<Case> cases = {
      {"the_checks", std::nullopt, {{"accept", "application/octet-stream"}, {"x-vq-update-channel", "beta"}}},
      {"none", HeaderList{}, {{"accept", "application/octet-stream"}, {"x-vq-update-channel", nullptr}}},
      {"own_accept",
       HeaderList{{"Accept", "application/x-deb"}},
       {{"accept", "application/x-deb"}, {"x-vq-update-channel", nullptr}}},
  };
  for (const auto& c : cases) {
    service().script({{"/pkg", {{"body", kPackage}}}});
    EXPECT_EQ(run(update_for("/pkg"), {c.headers, std::nullopt}).result, "ok 3000") << c.name;
    // Taking the requests also clears them, so index 0 is this round's request.
    const auto sent = service().take_requests().at(0)["headers"];
    for (const auto& [name, value] : c.expected.items()) {
      // Reading a missing key of a constant JSON object is undefined, hence the `contains` before
      // it.
      EXPECT_EQ(sent.contains(name) ? sent[name] : json(nullptr), value) << c.name << " " << name;
    }
  }
}

TEST(AbandonedDownloads, OnlyTheFoldersOfProgramsNoLongerRunningGo) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("vq-abandoned-" + std::to_string(::getpid()));
  // The target of the link placed in the root below. It lies outside so that following the link
  // would show as a lost file.
  const fs::path outside = root.string() + "-outside";
  fs::create_directories(outside);
  std::ofstream(outside / "keep") << "x";
  // The last two have no process number after the dot: one starts with a letter, the other has
  // nothing before the dash. Such names must not be taken for a dead program's.
  const std::vector<std::string> kept = {
      "download." + std::to_string(::getpid()) + "-1.0.0-updater-bbbbbb",  // this program's own
      "download.1-1.0.0-updater-cccccc",                                   // a running process
      "marrowlace-1.0.0-updater-dddddd",                                   // an installer's folder
      "download.x1-1.0.0-updater-eeeeee",
      "download.-1.0.0-updater-ffffff",
  };
  for (const auto& name : kept) fs::create_directories(root / name);
  // Above the largest process id the kernel hands out (4,194,304).
  const std::string dead = "download.9999999-1.0.0-updater-aaaaaa";
  fs::create_directories(root / dead);
  std::ofstream(root / dead / "package") << "half a package";
  // The number in the name is that of no running process, so being a link is the only thing that
  // keeps this entry.
  fs::create_directory_symlink(outside, root / "download.9999998-1.0.0-updater-link");

  // One counts the dead program's folder, which goes together with the half package in it.
  EXPECT_EQ(remove_abandoned_downloads(root), 1U);
  EXPECT_FALSE(fs::exists(root / dead));
  for (const auto& name : kept) EXPECT_TRUE(fs::is_directory(root / name)) << name;
  EXPECT_TRUE(fs::is_symlink(root / "download.9999998-1.0.0-updater-link"));
  EXPECT_TRUE(fs::exists(outside / "keep"));
  // A root that was not created yet is no failure; there is just nothing to remove.
  EXPECT_EQ(remove_abandoned_downloads(root / "missing"), 0U);
  fs::remove_all(root);
  fs::remove_all(outside);
}

TEST(DownloadHeaders, AreCheckedBeforeAnyRequest) {
  // A blank may not stand in a header name, and a line break in a value would begin another header
  // line. Tabs, bytes above ASCII and a repeated name are accepted.
  EXPECT_EQ(check_download_headers({{"x ok", "v"}}).error().message, "invalid HTTP header name");
  EXPECT_EQ(check_download_headers({{"x-ok", "a\nb"}}).error().message, "failed to parse header value");
  EXPECT_TRUE(check_download_headers({{"x-ok", "tab\tand \xe9"}, {"x-ok", "twice"}}).ok());
}

TEST(ContentLength, AnnouncesOnlyAPlainNumber) {
  // 18446744073709551615 is the largest 64-bit number. One more must give no length rather than
  // wrap round to 0, which would pass any maximum. A sign without digits, or a leading blank, is
  // no number either.
  for (const auto& [text, size] : std::vector<std::pair<std::string, std::optional<std::uint64_t>>>{
           {"1234", 1234},
           {"+1234", 1234},
           {"12a", std::nullopt},
           {"-1", std::nullopt},
           {"", std::nullopt},
           {"+", std::nullopt},
           {" 12", std::nullopt},
           {"18446744073709551615", 18446744073709551615ULL},
           {"18446744073709551616", std::nullopt}}) {
    EXPECT_EQ(announced_length(text), size) << text;
  }
}

}  // namespace
}  // namespace marrowlace::updater
