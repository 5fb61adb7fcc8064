#pragma once
// The model manifests built into the program: which model files each model
// family needs (bare names inside the family's resource folder), the
// SHA-256 pin of every file (64 lower-case hexadecimal characters) and what
// the model code binds to. The background-removal manifest also pins the
// inference runtime per platform. Each value is parsed on first use, once
// per process, and then shared read-only by every thread.
//
// A text that breaks the reading rules (manifest_reader.h) is a defect of
// the build: the accessor throws ManifestDefect whose message is the text's
// own sentence ("resources/face/MANIFEST.json is valid"), ": " and the
// fault. Nothing is remembered, so the next access stops the same way.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marrowlace::models {

namespace voice_model {

struct ModelFile {
  std::string file;
  std::string sha256;
  std::uint64_t bytes = 0;  // exact length; checked before the digest
};

struct Manifest {
  ModelFile model;
};

}  // namespace voice_model

namespace ai {

struct Entry {
  std::string file;
  std::string sha256;
  std::uint64_t bytes = 0;           // required, never read
  std::vector<std::string> inputs;   // input tensor names, taken by position
  std::vector<std::string> outputs;  // output tensor names, taken by position
  std::string license;               // SPDX identifier; required, never read
};

// The five picture tools, in the order of their tool index 0 to 4.
struct Models {
  Entry select_encoder;
  Entry select_decoder;
  Entry outline;
  Entry upscale;
  Entry remove_object;
};

struct Manifest {
  Models models;
  // The entry of tool index 0 to 4 (selectEncoder, selectDecoder, outline,
  // upscale, removeObject); another index is a caller's fault.
  const Entry& entry(std::size_t tool) const;
};

}  // namespace ai

// The text-recognition view of the AI manifest text.
struct OcrModels {
  ai::Entry ocr_detection;
  ai::Entry ocr_recognition_en;
};

struct OcrManifest {
  OcrModels models;
};

namespace face {

struct ModelEntry {
  std::string file;
  std::string sha256;
  std::uint64_t input_size = 0;  // side S: one run's input is 3 × S × S floats
  std::uint64_t anchors = 0;
};

// The keys "full" and "short".
struct Models {
  ModelEntry full_range;
  ModelEntry short_range;
};

struct Outputs {
  std::string regressors;  // 16 values an anchor
  std::string scores;      // 1 value an anchor
};

struct Manifest {
  Models models;
  std::string input;
  Outputs outputs;
};

}  // namespace face

// The inference runtime library of one platform.
struct RuntimeEntry {
  std::string file;
  std::string sha256;
};

namespace subject {

// How the model takes each colour channel v (0 to 1, over white): as
// (v − mean) / deviation. Unless a manifest says otherwise, ImageNet's.
struct ChannelScaling {
  std::array<float, 3> mean{0.485F, 0.456F, 0.406F};
  std::array<float, 3> deviation{0.229F, 0.224F, 0.225F};
};

struct ModelEntry {
  std::string file;
  std::string sha256;
  std::uint64_t bytes = 0;  // required, never read
  std::uint64_t input_size = 0;
  std::string input;
  std::string output;
  ChannelScaling scaling;
};

struct Manifest {
  ModelEntry model;
  // The members of the runtime table that read as a RuntimeEntry, by
  // platform key ("linux-x86_64"). A member without a string `file` and
  // `sha256` or with one of its keys twice, a platform named twice and a
  // table that is no object give no entry; the runtime's loader reports
  // that when it needs the library. Other members are never read.
  std::map<std::string, RuntimeEntry, std::less<>> runtime;
};

}  // namespace subject

// Parsers of one text each; the accessors below parse the built-in texts
// with them. They throw ManifestDefect with the fault alone.
voice_model::Manifest parse_voice_manifest(std::string_view text);
ai::Manifest parse_ai_manifest(std::string_view text);
OcrManifest parse_ocr_manifest(std::string_view text);
face::Manifest parse_face_manifest(std::string_view text);
subject::Manifest parse_subject_manifest(std::string_view text);
// One string a line; a line feed ends each line (a carriage return before
// it goes with it), and the last line feed adds no empty line.
std::vector<std::string> parse_character_list(std::string_view text);

// The built-in values, built on first use.
const voice_model::Manifest& VOICE_MANIFEST();
const ai::Manifest& AI_MANIFEST();
const OcrManifest& OCR_MANIFEST();
const face::Manifest& FACE_MANIFEST();
const subject::Manifest& SUBJECT_MANIFEST();
const std::vector<std::string>& OCR_CHARACTERS();

// The runtime library pinned for a platform key, if any.
std::optional<RuntimeEntry> runtime_entry(const subject::Manifest& manifest, std::string_view platform_key);

// The character of a recogniser class: class 0 is the blank, class k from 1
// is line k of the character list; the blank and classes past the list give
// nothing.
std::optional<std::string_view> ocr_character(std::size_t recogniser_class);

}  // namespace marrowlace::models
