/*
 * Runs a text through libcurl's URL parser and returns its printed form and scheme, or an error
 * with libcurl's reason. Which schemes are acceptable is left to the caller.
 */
#include "updater/url.h"

#include <curl/curl.h>

#include <memory>

namespace marrowlace::updater {

Result<ParsedUrl, UrlError> parse_absolute_url(std::string_view text) {
  const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), curl_url_cleanup);
  // curl_url_set needs a null-terminated string, which a string_view does not promise.
  const std::string copy(text);
  // Only URLs with a scheme of their own: no guessing, no default scheme.
  if (const CURLUcode rc = curl_url_set(url.get(), CURLUPART_URL, copy.c_str(), CURLU_NON_SUPPORT_SCHEME);
      rc != CURLUE_OK) {
    return Error<UrlError>{UrlError::invalid, std::string("invalid URL \"") + copy + "\": " + curl_url_strerror(rc)};
  }
  ParsedUrl out;
  char* part = nullptr;
  // curl_url_get allocates the string it returns, so each part is copied and then released with
  // curl_free.
  if (curl_url_get(url.get(), CURLUPART_URL, &part, 0) == CURLUE_OK) {
    out.text = part;
    curl_free(part);
  }
  if (curl_url_get(url.get(), CURLUPART_SCHEME, &part, 0) == CURLUE_OK) {
    out.scheme = part;
    curl_free(part);
  }
  return out;
}

}  // namespace marrowlace::updater
