#pragma once
// The PocketSphinx and SphinxBase functions the recogniser calls, bound
// when voice commands first start instead of linked into the program: the
// two libraries and what they bring (BLAS, LAPACK, the Fortran runtime)
// would otherwise be loaded at every start.

#include <pocketsphinx.h>

#include "base/result.h"
#include "listen/listen_types.h"

namespace marrowlace::listen {

struct SphinxApi {
  // SphinxBase's, reached through PocketSphinx
  decltype(&::cmd_ln_init) cmd_ln_init;
  decltype(&::cmd_ln_free_r) cmd_ln_free_r;
  // PocketSphinx's
  decltype(&::ps_args) ps_args;
  decltype(&::ps_init) ps_init;
  decltype(&::ps_free) ps_free;
  decltype(&::ps_lookup_word) ps_lookup_word;
  decltype(&::ps_set_jsgf_string) ps_set_jsgf_string;
  decltype(&::ps_set_search) ps_set_search;
  decltype(&::ps_get_feat) ps_get_feat;
  decltype(&::ps_start_utt) ps_start_utt;
  decltype(&::ps_process_raw) ps_process_raw;
  decltype(&::ps_get_in_speech) ps_get_in_speech;
  decltype(&::ps_end_utt) ps_end_utt;
  decltype(&::ps_get_hyp) ps_get_hyp;
  decltype(&::ps_get_n_frames) ps_get_n_frames;
  decltype(&::ps_seg_iter) ps_seg_iter;
  decltype(&::ps_seg_next) ps_seg_next;
  decltype(&::ps_seg_word) ps_seg_word;
  decltype(&::ps_seg_frames) ps_seg_frames;
};

// Bound on the first call, for the rest of the process. `unavailable`
// naming the library that could not be opened or the function it lacks
// (also written as a diagnostic, as a failed start answers only its code).
const Result<SphinxApi, ListenFailure>& sphinx_api();

}  // namespace marrowlace::listen
