#pragma once
// The texts of resources/*/MANIFEST.json and resources/ocr/characters.txt,
// compiled into the program when it is built; never read from disk.

#include <string_view>

namespace marrowlace::models::texts {

extern const std::string_view voice_manifest;
extern const std::string_view ai_manifest;
extern const std::string_view face_manifest;
extern const std::string_view subject_manifest;
extern const std::string_view ocr_characters;

}  // namespace marrowlace::models::texts
