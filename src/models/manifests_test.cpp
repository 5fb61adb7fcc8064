/*
 * Checks manifest parsing at two levels: small texts written here with one detail varied, and the
 * real texts built into the program. The face manifest serves as the sample for the general
 * reading rules, such as counts, repeated keys and trailing text, through a table of cases that
 * each expect either success or a part of the fault message. The subject manifest covers channel
 * scaling and the tolerant platform table. The tests of built-in values compare fixed names, sizes
 * and counts, so changing a resource text can require changing them too.
 */
#include "models/manifests.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "models/manifest_reader.h"
#include "models/manifest_texts.h"

namespace marrowlace::models {
namespace {

using ::testing::HasSubstr;

// A face manifest whose full detector's inputSize is written as `input_size`
// and whose full entry ends with `extra` (more members, each led by a comma).
std::string face_text(const std::string& input_size, const std::string& extra = "") {
  return R"({"about": "test", "input": "in", "outputs": {"regressors": "r", "scores": "s"},
  "models": {
    "full": {"file": "f.onnx", "sha256": "ab", "inputSize": )" +
         input_size + R"(, "anchors": 2304)" + extra + R"(},
    "short": {"file": "s.onnx", "sha256": "cd", "inputSize": 128, "anchors": 896}}})";
}

// The fault a text gives, or nothing when it reads.
std::optional<std::string> face_fault(const std::string& text) {
  // Only ManifestDefect is caught; another exception type would escape and fail the test instead
  // of passing for a reported fault.
  try {
    parse_face_manifest(text);
    return std::nullopt;
  } catch (const ManifestDefect& e) {
    return std::string(e.what());
  }
}

// One row of the case tables below; `name` also becomes the last part of the test's name, so it
// must be unique within its suite and use letters, digits and underscores.
struct ManifestCase {
  const char* name;
  std::string text;
  const char* fault;  // a part of the message, or nullptr when the text reads
};

class ManifestEdges : public ::testing::TestWithParam<ManifestCase> {};

TEST_P(ManifestEdges, ReadsOrNamesTheFault) {
  const auto& c = GetParam();
  const auto fault = face_fault(c.text);
  if (c.fault == nullptr) {
    EXPECT_EQ(fault, std::nullopt);
  } else {
    // ASSERT leaves the test here when there was no fault, so the next line does not dereference
    // an empty optional.
    ASSERT_TRUE(fault.has_value());
    EXPECT_THAT(*fault, HasSubstr(c.fault));
  }
}

// The edges of an unsigned 64-bit count: 18446744073709551615 is 2^64 - 1 and reads, one more does
// not. 192.0 and 1e2 are whole numbers in value but are refused for how they are written. The
// longer expectations also pin the offending value as quoted in the message, including the quotes
// of a string.
INSTANTIATE_TEST_SUITE_P(
    Counts, ManifestEdges,
    ::testing::Values(
        ManifestCase{"zero", face_text("0"), nullptr},
        ManifestCase{"top_of_64_bits", face_text("18446744073709551615"), nullptr},
        ManifestCase{"past_64_bits", face_text("18446744073709551616"), "models.full.inputSize: expected a count"},
        ManifestCase{"with_a_fraction", face_text("192.0"),
                     "models.full.inputSize: expected a count (an integer from 0 to 2^64 - 1), found 192.0"},
        ManifestCase{"with_an_exponent", face_text("1e2"), "models.full.inputSize: expected a count"},
        ManifestCase{"in_a_string", face_text("\"192\""),
                     "models.full.inputSize: expected a count (an integer from 0 to 2^64 - 1), found \"192\""},
        ManifestCase{"negative", face_text("-1"),
                     "models.full.inputSize: expected a count (an integer from 0 to 2^64 - 1), found -1"},
        ManifestCase{"null", face_text("null"), "models.full.inputSize: expected a count"}),
    [](const auto& info) { return std::string(info.param.name); });

// A repeated key is a fault in an object that is read as a record, even when the key is one the
// record does not list. Inside a skipped value such as "source" it is ignored, because no record
// is made there. Skipped values must still be well-formed, so the trailing comma in [1,] fails.
// "Anchors" does not collide with "anchors", since keys are compared exactly.
INSTANTIATE_TEST_SUITE_P(
    Keys, ManifestEdges,
    ::testing::Values(ManifestCase{"unlisted_keys_skipped_whatever_their_values",
                                   face_text("192",
                                             R"(, "bytes": "big", "source": {"url": [1, {"x": null}]}, "about": -2.5)"),
                                   nullptr},
                      ManifestCase{"repeated_unlisted_key", face_text("192", R"(, "about": 1, "about": 2)"),
                                   "duplicate key \"about\" in models.full"},
                      ManifestCase{"repeated_listed_key", face_text("192", R"(, "file": "g.onnx")"),
                                   "duplicate key \"file\" in models.full"},
                      ManifestCase{"repeated_key_inside_a_skipped_value",
                                   face_text("192", R"(, "source": {"a": 1, "a": 2})"), nullptr},
                      ManifestCase{"key_in_another_letter_case", face_text("192", R"(, "Anchors": 1)"), nullptr},
                      ManifestCase{"required_key_missing",
                                   R"({"input": "in", "outputs": {"regressors": "r", "scores": "s"}, "models": {
                       "full": {"file": "f", "sha256": "a", "inputSize": 1},
                       "short": {"file": "s", "sha256": "c", "inputSize": 1, "anchors": 1}}})",
                                   "models.full: missing key \"anchors\""},
                      ManifestCase{"record_not_an_object", R"({"input": "in", "outputs": [], "models": {}})",
                                   "outputs: expected an object, found array"},
                      ManifestCase{"not_an_object_at_all", "[1, 2]", "the manifest: expected an object, found array"},
                      ManifestCase{"whitespace_after_the_value", face_text("192") + " \t\r\n", nullptr},
                      ManifestCase{"text_after_the_value", face_text("192") + " {}", "parse error at line 4"},
                      ManifestCase{"malformed_skipped_value", face_text("192", R"(, "about": [1,])"), "parse error"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ManifestReader, PlacesARepeatedKeyByLineAndColumn) {
  EXPECT_EQ(face_fault("{\n  \"input\": \"a\",\n  \"input\": \"b\"\n}"),
            "duplicate key \"input\" in the manifest at line 3, column 9");
}

// The same text with one entry of its models changed.
std::string ai_text_with(const std::string& entry, const std::string& key, const nlohmann::json& value) {
  // Starts from the built-in text so that everything but the changed key stays valid. A null value
  // means the key is removed, not set to null.
  auto tree = nlohmann::json::parse(texts::ai_manifest);
  if (value.is_null())
    tree["models"][entry].erase(key);
  else
    tree["models"][entry][key] = value;
  return tree.dump();
}

TEST(AiManifestText, EachViewChecksOnlyItsOwnEntries) {
  // The two views share one text, so a fault in an entry must stop the view that reads it and
  // leave the other working.
  const auto no_ocr_license = ai_text_with("ocrRecognitionEn", "license", nullptr);
  EXPECT_NO_THROW(parse_ai_manifest(no_ocr_license));
  EXPECT_THROW(parse_ocr_manifest(no_ocr_license), ManifestDefect);

  // A plain string where a list of strings is required.
  const auto bad_outline = ai_text_with("outline", "inputs", "input");
  EXPECT_THROW(parse_ai_manifest(bad_outline), ManifestDefect);
  EXPECT_NO_THROW(parse_ocr_manifest(bad_outline));
}

TEST(BuiltInManifests, ReadWithTheNamesTheModelCodeBindsTo) {
  // Entries are reached by tool index here, which checks the order of the switch along with the
  // contents.
  const auto& ai = AI_MANIFEST();
  EXPECT_EQ(ai.entry(0).file, "mobilesam-encoder-w8.onnx");
  EXPECT_EQ(ai.entry(1).inputs.size(), 6U);
  EXPECT_EQ(ai.entry(1).outputs[1], "iou_predictions");
  EXPECT_EQ(ai.entry(2).outputs[0], "edges");
  EXPECT_EQ(ai.entry(3).file, "esrgan-slim-x4.onnx");
  EXPECT_EQ(ai.entry(4).inputs, (std::vector<std::string>{"image", "mask"}));
  // Five is the first index past the last tool.
  EXPECT_THROW((void)ai.entry(5), std::logic_error);

  EXPECT_EQ(OCR_MANIFEST().models.ocr_detection.file, "ch_PP-OCRv4_det_infer.onnx");
  EXPECT_EQ(OCR_MANIFEST().models.ocr_recognition_en.file, "ch_PP-OCRv4_rec_infer.onnx");
  EXPECT_EQ(FACE_MANIFEST().models.full_range.input_size, 192U);
  EXPECT_EQ(FACE_MANIFEST().models.short_range.anchors, 896U);
  EXPECT_EQ(FACE_MANIFEST().outputs.scores, "scores");
  EXPECT_EQ(SUBJECT_MANIFEST().model.input_size, 320U);
  EXPECT_EQ(SUBJECT_MANIFEST().model.output, "1959");
  // The accessor returns values already divided by 255, so the text's pixel-scale mean of 128 is
  // expected as 128/255. Index 1 here and index 2 below also show that the later channels are
  // filled.
  EXPECT_FLOAT_EQ(SUBJECT_MANIFEST().model.scaling.mean[1], 128.0F / 255.0F);
  EXPECT_FLOAT_EQ(SUBJECT_MANIFEST().model.scaling.deviation[2], 256.0F / 255.0F);
  EXPECT_EQ(VOICE_MANIFEST().model.bytes, 41205931U);
}

TEST(BuiltInManifests, EveryPinIsSixtyFourLowerCaseHexDigits) {
  // Length and alphabet are checked together; an upper-case digit fails because the allowed set
  // holds lower-case letters only.
  const auto lower_hex = [](const std::string& pin) {
    return pin.size() == 64 && pin.find_first_not_of("0123456789abcdef") == std::string::npos;
  };
  std::vector<std::string> pins{VOICE_MANIFEST().model.sha256,
                                SUBJECT_MANIFEST().model.sha256,
                                FACE_MANIFEST().models.full_range.sha256,
                                FACE_MANIFEST().models.short_range.sha256,
                                OCR_MANIFEST().models.ocr_detection.sha256,
                                OCR_MANIFEST().models.ocr_recognition_en.sha256};
  // Reaches the five picture tools by index; the recognition entries come from the other view of
  // the same text and are listed above.
  for (std::size_t tool = 0; tool < 5; ++tool) pins.push_back(AI_MANIFEST().entry(tool).sha256);
  // Covers the platform members that were usable; a malformed one has already been left out of the
  // map and would not show up here.
  for (const auto& [key, entry] : SUBJECT_MANIFEST().runtime) pins.push_back(entry.sha256);
  // The pin is printed on failure, as the loop alone would not tell which one is wrong.
  for (const auto& pin : pins) EXPECT_TRUE(lower_hex(pin)) << pin;
}

// Compares addresses, not contents: equal addresses show that the second call returned the same
// object instead of parsing again.
TEST(BuiltInManifests, LaterAccessesShareTheFirstValue) {
  EXPECT_EQ(&SUBJECT_MANIFEST(), &SUBJECT_MANIFEST());
  EXPECT_EQ(&AI_MANIFEST(), &AI_MANIFEST());
  EXPECT_EQ(&OCR_CHARACTERS(), &OCR_CHARACTERS());
}

TEST(BuiltInManifests, PinTheLinuxRuntime) {
  const auto entry = runtime_entry(SUBJECT_MANIFEST(), "linux-x86_64");
  ASSERT_TRUE(entry.has_value());
  EXPECT_EQ(entry->file, "libonnxruntime.so.1");
  // Asking for something that is not a platform gives nothing rather than an error.
  EXPECT_EQ(runtime_entry(SUBJECT_MANIFEST(), "version"), std::nullopt);
}

std::string subject_text(const std::string& runtime,
                         const std::string& scaling = R"("mean": [0, 0, 0], "deviation": [255, 255, 255])") {
  // `runtime` and `scaling` are inserted as raw JSON. The default scaling of mean 0 and deviation
  // 255 becomes 0 and 1 after the division, a valid choice that leaves channel values unchanged.
  return R"({"model": {"file": "m.onnx", "sha256": "ab", "bytes": 1, "inputSize": 512,
    "input": "input_image", "output": "output_image", )" +
         scaling + R"(}, "runtime": )" + runtime + "}";
}

TEST(SubjectManifest, ReadsTheChannelScalingOnThePixelScale) {
  const auto scaling = parse_subject_manifest(subject_text("{}", R"("mean": [123.675, 116.28, 103.53],
    "deviation": [58.395, 57.12, 57.375])"))
                           .model.scaling;
  // A default-constructed scaling holds ImageNet's values on the 0 to 1 scale. The text above
  // gives the same numbers times 255, for instance 0.456 × 255 = 116.28, so the two must agree.
  const models::subject::ChannelScaling image_net;
  for (std::size_t c = 0; c < 3; ++c) {
    EXPECT_FLOAT_EQ(scaling.mean[c], image_net.mean[c]);
    EXPECT_FLOAT_EQ(scaling.deviation[c], image_net.deviation[c]);
  }
  // In turn: too few means, a zero deviation, a negative deviation, no deviation list at all, and
  // a string among the numbers. The last two are refused while the lists are read, the first three
  // by the check on the finished lists.
  for (const char* wrong : {R"("mean": [1, 2], "deviation": [1, 1, 1])", R"("mean": [1, 2, 3], "deviation": [1, 0, 1])",
                            R"("mean": [1, 2, 3], "deviation": [1, -1, 1])", R"("mean": [1, 2, 3])",
                            R"("mean": ["1", 2, 3], "deviation": [1, 1, 1])"}) {
    EXPECT_THROW((void)parse_subject_manifest(subject_text("{}", wrong)), ManifestDefect) << wrong;
  }
}

// A platform table as raw JSON, and whether looking up "linux-x86_64" in it should give an entry.
struct RuntimeCase {
  const char* name;
  const char* runtime;
  bool has_entry;
};

class RuntimeTable : public ::testing::TestWithParam<RuntimeCase> {};

TEST_P(RuntimeTable, GivesAnEntryOnlyForAUsableMember) {
  // Parsing has to succeed in each case, including those without an entry: a bad platform member
  // is not a fault of the manifest.
  const auto manifest = parse_subject_manifest(subject_text(GetParam().runtime));
  const auto entry = runtime_entry(manifest, "linux-x86_64");
  ASSERT_EQ(entry.has_value(), GetParam().has_entry);
  if (entry) {
    EXPECT_EQ(entry->file, "lib.so");
  }
}

// The failing rows take different paths. A missing or mistyped field and a repeated "sha256" are
// rejected while the member is read as a record; a platform named twice is skipped before that,
// although its last value alone would read; an array is passed over because the table must be an
// object.
INSTANTIATE_TEST_SUITE_P(
    Members, RuntimeTable,
    ::testing::Values(
        RuntimeCase{"usable_with_notes",
                    R"({"linux-x86_64": {"file": "lib.so", "sha256": "ab", "bytes": "n/a", "about": {"a": 1}}})", true},
        RuntimeCase{"other_members_never_read", R"({"linux-x86_64": {"file": "lib.so", "sha256": "ab"},
                    "windows-x86_64": 7, "version": "1.30.0"})",
                    true},
        RuntimeCase{"without_sha256", R"({"linux-x86_64": {"file": "lib.so"}})", false},
        RuntimeCase{"file_as_a_number", R"({"linux-x86_64": {"file": 3, "sha256": "ab"}})", false},
        RuntimeCase{"sha256_twice", R"({"linux-x86_64": {"file": "lib.so", "sha256": "ab", "sha256": "cd"}})", false},
        RuntimeCase{"platform_twice", R"({"linux-x86_64": {"file": "lib.so", "sha256": "ab"},
                    "linux-x86_64": {"file": "lib.so", "sha256": "cd"}})",
                    false},
        RuntimeCase{"no_member", R"({"windows-x86_64": {"file": "lib.so", "sha256": "ab"}})", false},
        RuntimeCase{"an_array", R"([{"file": "lib.so", "sha256": "ab"}])", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The recogniser's own list of 6,623 characters and the space class: 6,625
// classes with the blank.
TEST(CharacterList, HoldsTheRecognisersCharactersAndTheSpaceClass) {
  const auto& characters = OCR_CHARACTERS();
  // ASSERT because back() below needs a list that is not empty.
  ASSERT_EQ(characters.size(), 6624U);
  for (const auto& c : characters) EXPECT_FALSE(c.empty());
  // The last line is a single space, so the splitting must not trim blanks.
  EXPECT_EQ(characters.back(), " ");
}

TEST(CharacterList, MapsRecogniserClassesPastTheBlank) {
  EXPECT_EQ(ocr_character(0), std::nullopt);
  EXPECT_EQ(ocr_character(1), "'");
  // Class k is line k, so class 26 is element 25 of the list. The checks inside the list catch a
  // shift by one, and 6624 and 6625 mark the two sides of its end.
  EXPECT_EQ(ocr_character(26), "0");
  EXPECT_EQ(ocr_character(1221), "A");
  EXPECT_EQ(ocr_character(4544), "a");
  EXPECT_EQ(ocr_character(6624), " ");
  EXPECT_EQ(ocr_character(6625), std::nullopt);
}

TEST(CharacterList, SplitsAtLineFeedsOnly) {
  // The carriage return goes with its line feed, the line holding one space survives, and the
  // final line feed adds nothing.
  EXPECT_EQ(parse_character_list("a\r\nb\n \n"), (std::vector<std::string>{"a", "b", " "}));
  // The empty middle line is kept; dropping it would move each later character to a lower class
  // number. The last line counts even without a line feed.
  EXPECT_EQ(parse_character_list("a\n\nb"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(parse_character_list(""), std::vector<std::string>{});
}

}  // namespace
}  // namespace marrowlace::models
