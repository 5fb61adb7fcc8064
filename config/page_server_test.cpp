/*
 * Tests path lookup and page policies against small asset tables built in memory. FakeAssets
 * compresses text bodies with Brotli and wraps them in a real TableAssetSource, so the tests run
 * through the same lookup and body reading as any other caller of that source. Most policy tests
 * draw from a counter, while the one about fresh nonces uses the system source. The shared site()
 * table is read-only, and tests that need other assets build their own.
 */
#include "config/page_server.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <regex>

namespace marrowlace::config {
namespace {

// A table built in memory: keys with their text bodies.
class FakeAssets {
 public:
  FakeAssets(std::initializer_list<std::pair<std::string, std::string>> files) {
    std::vector<AssetEntry> entries;
    std::vector<CspHash> scripts;
    std::map<std::string, std::vector<CspHash>, std::less<>> pages;
    for (const auto& [key, text] : files) {
      // Each key and body sits behind its own unique_ptr, so its address stays the same while the
      // vectors grow and entries can refer to it. The members then keep both alive as long as the
      // source.
      keys_.push_back(std::make_unique<std::string>(key));
      std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(text.size()) + 16);
      // `n` goes in as the buffer's capacity and comes back as the compressed length, to which the
      // buffer is then cut.
      std::size_t n = out.size();
      BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, text.size(),
                            reinterpret_cast<const std::uint8_t*>(text.data()), &n, out.data());
      out.resize(n);
      bodies_.push_back(std::make_unique<std::vector<std::uint8_t>>(std::move(out)));
      entries.push_back({*keys_.back(), *bodies_.back(), text.size()});
      const std::vector<std::uint8_t> raw(text.begin(), text.end());
      // Digests are gathered in the order of the list and nothing here sorts them. Keys ending in
      // ".html" are registered with no digests of their own, so what a page's policy lists in
      // these tests comes from the scripts.
      if (key.ends_with(".js")) scripts.push_back({CspHashKind::script, sha256_source(raw)});
      if (key.ends_with(".html")) pages[key] = {};
    }
    source_ = std::make_unique<TableAssetSource>(AssetTable(entries, scripts, pages));
  }
  const AssetSource& source() const { return *source_; }

 private:
  std::vector<std::unique_ptr<std::string>> keys_;
  std::vector<std::unique_ptr<std::vector<std::uint8_t>>> bodies_;
  std::unique_ptr<TableAssetSource> source_;
};

std::string text_of(const std::vector<std::uint8_t>& body) { return {body.begin(), body.end()}; }

// The counter is shared through a pointer because std::function copies its target: with a counter
// held by value, each copy would start again at 1000.
NonceSource counting_nonces() {
  auto n = std::make_shared<std::uint64_t>(1000);
  return [n] { return (*n)++; };
}

const FakeAssets& site() {
  static const FakeAssets assets{
      {"/index.html", "root page"},       {"/about.html", "about page"},      {"/guide/index.html", "guide page"},
      {"/assets/a.js", "console.log(1)"}, {"/assets/B.js", "console.log(2)"}, {"/fonts/x.woff2", "font bytes"},
  };
  return assets;
}

struct PathCase {
  const char* path;
  const char* served;
};

class AssetLookup : public testing::TestWithParam<PathCase> {};

TEST_P(AssetLookup, ServesTheExpectedAsset) {
  auto found = find_asset(site().source(), GetParam().path);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->key, GetParam().served);
}

// The rows reach each of the four candidates: "/" finds its key at once, "/about" needs ".html",
// "/guide" needs "/index.html" below it, and "/no/such/thing" ends at the root page. "/about/"
// behaves like "/about" because request_key drops the trailing slash.
INSTANTIATE_TEST_SUITE_P(Paths, AssetLookup,
                         testing::Values(PathCase{"/", "/index.html"}, PathCase{"", "/index.html"},
                                         PathCase{"/about", "/about.html"}, PathCase{"/about/", "/about.html"},
                                         PathCase{"/guide", "/guide/index.html"},
                                         PathCase{"/%61ssets/a.js", "/assets/a.js"},
                                         PathCase{"/no/such/thing", "/index.html"},
                                         PathCase{"/bad%FFbyte", "/index.html"}));

// "%E2%82" is the start of a three-byte sequence, so its two bytes together become one U+FFFD,
// whereas "%zz" is no escape and stays as written.
TEST(RequestKey, DecodesPercentEscapesAndReplacesInvalidUtf8) {
  EXPECT_EQ(request_key("/a%20b.png"), "/a b.png");
  EXPECT_EQ(request_key("/x%FF"), "/x\xEF\xBF\xBD");
  EXPECT_EQ(request_key("/%E2%82"), "/\xEF\xBF\xBD");
  EXPECT_EQ(request_key("/%zz"), "/%zz");
}

// Without "/index.html" the last fallback misses too, which is the one way a lookup can fail. The
// expected list also fixes the order in which keys are tried.
TEST(AssetLookup, FailsWhenNotEvenTheIndexExists) {
  FakeAssets bare{{"/app.js", "1"}};
  std::vector<std::string> fallbacks;
  EXPECT_FALSE(find_asset(bare.source(), "/missing", &fallbacks).has_value());
  EXPECT_EQ(fallbacks, (std::vector<std::string>{"/missing", "/missing.html", "/missing/index.html", "/index.html"}));
}

TEST(PagePolicy, IndexListsOneDigestPerScriptAndNoNonce) {
  auto page = serve_program_page(site().source(), production_policy("https://svc.example"), "/", counting_nonces());
  ASSERT_TRUE(page.ok());
  const std::string policy = *page.value().policy;
  std::smatch m;
  // Captures the directive's sources up to the next ';', so digests of other directives are not
  // counted.
  ASSERT_TRUE(std::regex_search(policy, m, std::regex("script-src ([^;]*)")));
  const std::string script_src = m[1];
  EXPECT_EQ(script_src.find("'nonce-"), std::string::npos);
  const std::regex digest("'sha256-[A-Za-z0-9+/]{43}='");
  std::vector<std::string> digests;
  for (std::sregex_iterator it(script_src.begin(), script_src.end(), digest), end; it != end; ++it) {
    digests.push_back(it->str());
    // 53 characters: 8 for the opening quote and "sha256-", 44 for 32 bytes in base64 with one '='
    // as padding, and 1 for the closing quote.
    EXPECT_EQ(it->str().size(), 53u);
  }
  // "/assets/a.js" then "/assets/B.js": ordered by key ignoring case.
  const auto raw = [](std::string_view s) { return std::vector<std::uint8_t>(s.begin(), s.end()); };
  EXPECT_EQ(digests,
            (std::vector<std::string>{sha256_source(raw("console.log(1)")), sha256_source(raw("console.log(2)"))}));
  EXPECT_EQ(script_src.rfind("'self' ", 0), 0u);
  // The page has no style placeholder and no style digest, so add_sources returns early and the
  // configured style-src, with its 'unsafe-inline', must come out unchanged.
  EXPECT_NE(policy.find("style-src 'self' 'unsafe-inline'"), std::string::npos);
  EXPECT_NE(policy.find("img-src 'self' data: blob: https://svc.example"), std::string::npos);
  EXPECT_EQ(text_of(page.value().body), "root page");
  EXPECT_EQ(page.value().content_type, "text/html");
}

TEST(PagePolicy, PlaceholdersGetFreshNoncesOnEveryResponse) {
  const std::string marked = std::string("<script nonce=\"") + std::string(kScriptNoncePlaceholder) +
                             "\">a()</script><script nonce=\"" + std::string(kScriptNoncePlaceholder) +
                             "\">b()</script>";
  FakeAssets assets{{"/index.html", marked}, {"/app.js", "x"}};
  const auto nonces = system_nonce_source();
  // Taking script-src out makes add_sources create the directive itself, the case in which 'self'
  // has to be supplied as well.
  ContentPolicy without_script_src = production_policy("https://svc.example");
  without_script_src.erase("script-src");

  std::set<std::string> seen;
  for (int request = 0; request < 2; ++request) {
    auto page = serve_program_page(assets.source(), without_script_src, "/index.html", nonces);
    ASSERT_TRUE(page.ok());
    const std::string body = text_of(page.value().body);
    // Matches digits only, so a placeholder left in the body would make the count below fall short
    // of two.
    const std::regex nonce_attr("nonce=\"([0-9]+)\"");
    std::vector<std::string> numbers;
    for (std::sregex_iterator it(body.begin(), body.end(), nonce_attr), end; it != end; ++it)
      numbers.push_back((*it)[1]);
    ASSERT_EQ(numbers.size(), 2u);
    EXPECT_NE(numbers[0], numbers[1]);
    // The directive is created with 'self' first, nonces in order, then the digest.
    const std::string expected = "script-src 'self' 'nonce-" + numbers[0] + "' 'nonce-" + numbers[1] + "' " +
                                 sha256_source(std::vector<std::uint8_t>{'x'});
    EXPECT_NE(page.value().policy->find(expected), std::string::npos) << *page.value().policy;
    seen.insert(numbers.begin(), numbers.end());
  }
  // Two requests with two placeholders each. Four different numbers show that none is reused
  // within a page or between responses; a chance repeat among random 64-bit numbers is negligible.
  EXPECT_EQ(seen.size(), 4u);
}

// Both assets are found under their own keys, so the policy is missing because of the ".html"
// check and not because the lookup failed.
TEST(PagePolicy, FontsImagesAndScriptsCarryNoPolicy) {
  for (const char* path : {"/fonts/x.woff2", "/assets/a.js"}) {
    auto asset = serve_program_page(site().source(), production_policy("https://svc.example"), path, counting_nonces());
    ASSERT_TRUE(asset.ok());
    EXPECT_FALSE(asset.value().policy.has_value()) << path;
  }
}

TEST(PagePolicy, WithoutAConfiguredPolicyPagesGoBare) {
  auto page = serve_program_page(site().source(), std::nullopt, "/index.html", counting_nonces());
  ASSERT_TRUE(page.ok());
  EXPECT_FALSE(page.value().policy.has_value());
}

}  // namespace
}  // namespace marrowlace::config
