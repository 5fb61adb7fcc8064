/*
 * Runs download_store_file against a live MakerService and a store folder under the temporary
 * directory. A test builds ticket fields for some bytes, scripts the stream's answer, downloads,
 * and then checks the code and which pending copies are left. The service is shared by the suite,
 * while the folder and the StoreDownloads are fresh for each test. Tests that cancel or start a
 * second download do so from the progress callback, which runs in the middle of the transfer.
 */
#include "service/store_download.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "base/testing/beside_program.h"
#include "service/testing/maker_service.h"
#include "service/testing/store_tickets.h"

namespace marrowlace::service {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::MakerService;
using testing::pattern_bytes;
using testing::ticket_fields;
using testing::ticket_text;

constexpr const char* kStream = "/api/v2/store/stream";
constexpr const char* kType = "application/octet-stream";

class StoreDownload : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { service_ = std::make_unique<MakerService>(beside_program(MARROWLACE_MAKER_SERVICE)); }
  static void TearDownTestSuite() { service_.reset(); }
  static MakerService& service() { return *service_; }

  StoreDownload() {
    // The process id keeps test programs that run at the same time apart; the remove_all clears
    // what an earlier process with the same id may have left.
    local_ = fs::temp_directory_path() / ("store-download-" + std::to_string(::getpid()));
    fs::remove_all(local_);
  }
  ~StoreDownload() override { fs::remove_all(local_); }

  fs::path store() const { return local_ / kStoreFolderName; }
  std::vector<std::string> pending_copies() const {
    std::vector<std::string> found;
    // A download refused early may never create the folder, and a directory_iterator on a missing
    // one throws.
    if (!fs::exists(store())) return found;
    for (const auto& entry : fs::directory_iterator(store())) {
      if (entry.path().extension() == ".partial") found.push_back(entry.path().filename());
    }
    return found;
  }

  StoreResult<StoreBytes> download(const json& fields, std::uint32_t token = 1, const StoreProgress& progress = {},
                                   const ServiceEndpoint* to = nullptr) {
    const ServiceEndpoint endpoint{.origin = service().origin(), .ca_file = service().ca_file()};
    // The same text is sent and read as the ticket. The fields must make a valid ticket, because
    // the optional below is dereferenced unchecked.
    const auto document = ticket_text(fields);
    const StoreDownloadRequest request{
        .document = document, .ticket = *read_store_ticket(document), .bearer = "tok", .cancel_token = token};
    // `to` replaces the endpoint for tests that need another address or deadline.
    return download_store_file(to ? *to : endpoint, local_, request, downloads_, progress);
  }

  // Scripts the stream's answer: `body` with the media type, in `chunks`.
  static void answer(const std::string& body, int chunks = 1, json headers = {{"content-type", kType}}) {
    // The body travels as base64 because JSON text cannot hold arbitrary bytes.
    service().script({{kStream,
                       {{"status", 200},
                        {"headers", std::move(headers)},
                        {"bodyBase64", testing::base64url(body)},
                        {"chunks", chunks},
                        {"pace", 1}}}});
  }

  // GoogleTest builds a new fixture for each test, so remembered cancels do not leak from one test
  // into the next.
  StoreDownloads downloads_;
  fs::path local_;

 private:
  static inline std::unique_ptr<MakerService> service_;
};

std::string text_of(const StoreBytes& bytes) { return {bytes.begin(), bytes.end()}; }

TEST_F(StoreDownload, StreamsChecksAndKeepsThePendingCopyWithProgress) {
  const std::string bytes = pattern_bytes(300'000);
  const auto fields = ticket_fields(bytes);
  // Six chunks of 50,000 bytes.
  answer(bytes, 6);
  std::vector<std::pair<std::string, std::uint64_t>> progress;
  const auto result = download(fields, 1, [&](const std::string& key, std::uint64_t received, std::uint64_t total) {
    EXPECT_EQ(total, bytes.size());
    progress.emplace_back(key, received);
  });
  ASSERT_TRUE(result.ok()) << store_rejection(result.error().code);
  EXPECT_EQ(text_of(result.value()), bytes);
  const auto name = cache_name(*read_store_ticket(ticket_text(fields)));
  // The exact number of events is left open, since the network may join or split chunks. The test
  // relies on at least two, growing counts and the full size at the end.
  ASSERT_GE(progress.size(), 2U);
  EXPECT_EQ(progress.front().first, name);
  EXPECT_EQ(progress.back().second, bytes.size());
  EXPECT_TRUE(std::ranges::is_sorted(progress, {}, &std::pair<std::string, std::uint64_t>::second));
  // Success leaves the pending copy in place under the cache name.
  EXPECT_EQ(pending_copies(), std::vector<std::string>{name + ".partial"});

  const auto seen = service().take_requests();
  ASSERT_EQ(seen.size(), 1U);
  EXPECT_EQ(seen[0]["method"], "POST");
  EXPECT_EQ(seen[0]["body"], json({{"document", ticket_text(fields)}}).dump());
  EXPECT_EQ(seen[0]["headers"]["authorization"], "Bearer tok");
  EXPECT_EQ(seen[0]["headers"]["content-type"], "application/json");
  EXPECT_FALSE(seen[0]["headers"].contains("user-agent"));
  // take() itself sets the flag when it succeeds, so no download could follow this line in the
  // test.
  EXPECT_FALSE(downloads_.take() == false);  // the busy flag is clear again
}

TEST_F(StoreDownload, AnswersThatDoNotMatchTheTicketLeaveNoPendingCopy) {
  const std::string bytes = pattern_bytes(10'000);
  const auto fields = ticket_fields(bytes);
  std::string altered = bytes;
  // One flipped bit keeps the length, so only the digest can tell.
  altered[5000] ^= 1;
  struct Case {
    const char* what;
    std::string body;
    int chunks;
    json headers;
  };
  // The overlong body comes twice, in 4 chunks to be caught by the running count and in 1 to be
  // caught by the stated length. The body of 9,999 bytes can be refused only once it has ended.
  const std::vector<Case> cases = {
      {"more bytes", bytes + "x", 4, {{"content-type", kType}}},
      {"fewer bytes", bytes.substr(1), 4, {{"content-type", kType}}},
      {"stated length", bytes + "x", 1, {{"content-type", kType}}},
      {"digest", altered, 4, {{"content-type", kType}}},
      {"media type case", bytes, 1, {{"content-type", "Application/Octet-Stream"}}},
      {"media type parameters", bytes, 1, {{"content-type", "application/octet-stream; charset=x"}}},
      {"no media type", bytes, 1, json::object()},
  };
  for (const auto& c : cases) {
    answer(c.body, c.chunks, c.headers);
    const auto result = download(fields);
    ASSERT_FALSE(result.ok()) << c.what;
    EXPECT_EQ(result.error().code, StoreCode::integrity) << c.what;
    EXPECT_TRUE(pending_copies().empty()) << c.what;
  }
  // An upper-case digest in the ticket never matches.
  auto upper = fields;
  std::string digest = upper["sha256"];
  std::ranges::transform(digest, digest.begin(), ::toupper);
  upper["sha256"] = digest;
  // Refused while the ticket is read, so no download is tried.
  EXPECT_FALSE(read_store_ticket(ticket_text(upper)));
}

TEST_F(StoreDownload, ErrorAnswersMapToTheirCodes) {
  const auto fields = ticket_fields("x");
  const std::string paused = R"({"code":"downloads_paused"})";
  // More than 5,000 bytes with the telling code at the very end, beyond the 4,096 that are kept.
  const std::string long_paused = R"({"pad":")" + std::string(5000, 'x') + R"(","code":"downloads_paused"})";
  struct Case {
    json answer;
    StoreCode code;
  };
  const std::vector<Case> cases = {
      {{{"status", 503}, {"body", paused}}, StoreCode::paused},
      {{{"status", 503}, {"body", R"({"code":"down"})"}}, StoreCode::unavailable},
      {{{"status", 503}, {"body", "not json"}}, StoreCode::unavailable},
      // Judged on the first 4 KiB only: cut there, it no longer parses.
      {{{"status", 503}, {"body", long_paused}}, StoreCode::unavailable},
      {{{"status", 503}, {"body", long_paused}, {"chunks", 2}}, StoreCode::unavailable},
      {{{"status", 206}, {"body", "x"}}, StoreCode::unavailable},
      {{{"redirect", "https://127.0.0.1:1/elsewhere"}}, StoreCode::unavailable},
      {{{"status", 402}, {"body", "{}"}}, StoreCode::unavailable},
      {{{"status", 404}, {"body", "{}"}}, StoreCode::unavailable},
      {{{"status", 500}, {"body", "{}"}}, StoreCode::unavailable},
      {{{"status", 401}, {"body", "{}"}}, StoreCode::sign_in},
      {{{"status", 403}, {"body", std::string(9000, 'x')}}, StoreCode::sign_in},
      {{{"status", 429}, {"body", "{}"}}, StoreCode::rate_limited},
      {{{"status", 200}, {"headers", {{"content-type", kType}}}, {"body", "x"}, {"cutAfter", 0}}, StoreCode::network},
  };
  for (const auto& c : cases) {
    service().script({{kStream, c.answer}});
    const auto result = download(fields);
    ASSERT_FALSE(result.ok()) << c.answer.dump().substr(0, 120);
    // Compared as rejection texts, so a failure prints something readable.
    EXPECT_EQ(store_rejection(result.error().code), store_rejection(c.code)) << c.answer.dump().substr(0, 120);
    EXPECT_TRUE(pending_copies().empty());
  }
  // Random error bodies of any status are judged without harm.
  std::mt19937 random(7);
  for (int i = 0; i < 30; ++i) {
    // Lengths from 0 to 5,999 fall on both sides of the 4,096 byte limit.
    std::string body(random() % 6000, '\0');
    for (auto& c : body) c = static_cast<char>(random());
    // 200 is left out, as it would lead to the ticket checks and not to the error mapping.
    const int status = std::vector{400, 401, 429, 503, 302, 204}[random() % 6];
    service().script({{kStream, {{"status", status}, {"bodyBase64", testing::base64url(body)}}}});
    EXPECT_FALSE(download(fields).ok());
  }

  const ServiceEndpoint nowhere{.origin = "https://127.0.0.1:1", .ca_file = service().ca_file()};
  // A refused connection and a passed deadline both end as network.
  EXPECT_EQ(download(fields, 1, {}, &nowhere).error().code, StoreCode::network);
  service().script({{kStream, {{"hang", true}}}});
  // The 300 ms replace the default of 120 seconds.
  const ServiceEndpoint impatient{
      .origin = service().origin(), .ca_file = service().ca_file(), .deadline = std::chrono::milliseconds(300)};
  EXPECT_EQ(download(fields, 1, {}, &impatient).error().code, StoreCode::network);
  // The service is shared with the tests that follow, so the hung answer is let go.
  service().release_hanging();
  EXPECT_TRUE(pending_copies().empty());
}

TEST_F(StoreDownload, SizeLimitsAndTheEmptyFile) {
  // The digest of pattern_bytes(kLargestStoreFile), known beforehand.
  auto largest = ticket_fields("");
  largest["byteCount"] = kLargestStoreFile;
  largest["sha256"] = "018d3c1e36e90f96662e9f84e5375d72fb9612bf320e0fea9d7dda2549bc1730";
  // The script names a size and not the bytes, which spares it a body as large as the limit.
  service().script(
      {{kStream, {{"status", 200}, {"headers", {{"content-type", kType}}}, {"pattern", kLargestStoreFile}}}});
  const auto accepted = download(largest);
  ASSERT_TRUE(accepted.ok()) << store_rejection(accepted.error().code);
  EXPECT_EQ(accepted.value().size(), kLargestStoreFile);

  // A ticket for one byte more is refused before anything is asked.
  auto over = largest;
  over["byteCount"] = kLargestStoreFile + 1;
  // Takes away the requests seen so far, so that the empty list below speaks for the oversized
  // ticket alone.
  service().take_requests();
  EXPECT_EQ(download(over).error().code, StoreCode::integrity);
  EXPECT_EQ(service().take_requests(), json::array());

  // With no body the head is checked after the transfer, and the digest is that of zero bytes.
  answer("");
  const auto empty = download(ticket_fields(""));
  ASSERT_TRUE(empty.ok()) << store_rejection(empty.error().code);
  EXPECT_TRUE(empty.value().empty());
}

TEST_F(StoreDownload, ACancelEndsItsOwnDownloadEvenWhenItComesFirst) {
  const std::string bytes = pattern_bytes(200'000);
  const auto fields = ticket_fields(bytes);
  // Twenty chunks of 10,000 bytes leave plenty still to come when the second one cancels.
  answer(bytes, 20);
  int chunks = 0;
  const auto cancelled = download(fields, 5, [&](const std::string&, std::uint64_t, std::uint64_t) {
    if (++chunks == 2) downloads_.cancel(5);
  });
  EXPECT_EQ(cancelled.error().code, StoreCode::cancelled);
  // The flag is read before the next chunk is counted or written, so no third event follows.
  EXPECT_EQ(chunks, 2);
  EXPECT_TRUE(pending_copies().empty());

  // Sent before its download started, a cancel still ends it.
  downloads_.cancel(6);
  // begin finds the remembered token and hands out a flag that is already set. The request still
  // goes out; the first chunk of the answer then ends it.
  EXPECT_EQ(download(fields, 6).error().code, StoreCode::cancelled);
  // A cancel of another token, or with none while nothing runs, touches no
  // later download.
  downloads_.cancel(9);
  // With nothing running, a cancel without a token is not remembered, whereas the 9 above is.
  downloads_.cancel(std::nullopt);
  // The remembered 9 does not match 7, so this download runs to its end.
  EXPECT_TRUE(download(fields, 7).ok());
}

TEST_F(StoreDownload, ASecondDownloadIsBusyAndLeavesTheFirstAlone) {
  const std::string bytes = pattern_bytes(100'000);
  const auto fields = ticket_fields(bytes);
  answer(bytes, 5);
  std::optional<StoreCode> second;
  const auto first = download(fields, 1, [&](const std::string&, std::uint64_t, std::uint64_t) {
    // Called from inside the first download, on the same thread, while that one holds the busy
    // flag. The second returns before it registers its token, so the first keeps its own. `second`
    // is set once, at the first chunk.
    if (!second) second = download(ticket_fields("other", "L2"), 2).error().code;
  });
  EXPECT_EQ(second, StoreCode::busy);
  ASSERT_TRUE(first.ok()) << store_rejection(first.error().code);
  // The refused download never got as far as the folder, so the one copy belongs to the first.
  EXPECT_EQ(pending_copies().size(), 1U);
}

TEST_F(StoreDownload, AStalePendingCopyGoesAndTheBudgetRunsFirst) {
  fs::create_directories(store());
  // The name differs from the new ticket's copy, so removing that copy's old version cannot
  // explain why this file goes: making room has to do it.
  std::ofstream(store() / "left-by-a-crash.partial") << "old";
  const std::string bytes = "new file";
  answer(bytes);
  ASSERT_TRUE(download(ticket_fields(bytes)).ok());
  EXPECT_FALSE(fs::exists(store() / "left-by-a-crash.partial"));
}

}  // namespace
}  // namespace marrowlace::service
