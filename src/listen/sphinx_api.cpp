/*
 * Looks up the recogniser's library functions by name at run time, fills one table of typed
 * pointers and keeps it, or the failure, for the whole process. Callers share the single result by
 * reference and must check it before calling through a pointer.
 */
#include "listen/sphinx_api.h"

#include "base/diagnostics.h"
#include "base/shared_library.h"

namespace marrowlace::listen {

namespace {

// SphinxBase's functions are found through PocketSphinx, which depends on it.
Result<SphinxApi, ListenFailure> load() {
  SharedLibrary sphinx("libpocketsphinx.so.3");
  // Zeroed first, so a field added without its own bind line stays null.
  SphinxApi api{};
  sphinx.bind(api.cmd_ln_init, "cmd_ln_init");
  sphinx.bind(api.cmd_ln_free_r, "cmd_ln_free_r");
  sphinx.bind(api.ps_args, "ps_args");
  sphinx.bind(api.ps_init, "ps_init");
  sphinx.bind(api.ps_free, "ps_free");
  sphinx.bind(api.ps_lookup_word, "ps_lookup_word");
  sphinx.bind(api.ps_set_jsgf_string, "ps_set_jsgf_string");
  sphinx.bind(api.ps_set_search, "ps_set_search");
  sphinx.bind(api.ps_get_feat, "ps_get_feat");
  sphinx.bind(api.ps_start_utt, "ps_start_utt");
  sphinx.bind(api.ps_process_raw, "ps_process_raw");
  sphinx.bind(api.ps_get_in_speech, "ps_get_in_speech");
  sphinx.bind(api.ps_end_utt, "ps_end_utt");
  sphinx.bind(api.ps_get_hyp, "ps_get_hyp");
  sphinx.bind(api.ps_get_n_frames, "ps_get_n_frames");
  sphinx.bind(api.ps_seg_iter, "ps_seg_iter");
  sphinx.bind(api.ps_seg_next, "ps_seg_next");
  sphinx.bind(api.ps_seg_word, "ps_seg_word");
  sphinx.bind(api.ps_seg_frames, "ps_seg_frames");
  // Checked once after the last bind, so a partly filled table is not returned as a success.
  if (sphinx.error().empty()) return api;
  diagnostic("voice commands unavailable: " + sphinx.error());
  return Error<ListenFailure>{ListenFailure::unavailable, sphinx.error()};
}

}  // namespace

const Result<SphinxApi, ListenFailure>& sphinx_api() {
  // The first caller runs load() while others wait; a failure is kept too, so a library installed
  // later is found only after a restart.
  static const Result<SphinxApi, ListenFailure> loaded = load();
  return loaded;
}

}  // namespace marrowlace::listen
