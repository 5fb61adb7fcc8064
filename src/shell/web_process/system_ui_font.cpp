/*
 * Tells whether a request for "system-ui" leads to a real font in the given fontconfig
 * configuration. The request goes through the configuration's substitutions, the families that
 * would count as an answer are collected, and the best match must be a readable file carrying one
 * of those names.
 */
#include "shell/web_process/system_ui_font.h"

#include <unistd.h>

#include <memory>
#include <vector>

namespace marrowlace::shell {

namespace {

struct PatternFree {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;

}  // namespace

bool system_ui_font_installed(FcConfig* config) {
  Pattern pattern(FcPatternCreate());
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("system-ui"));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_WIDTH, FC_WIDTH_NORMAL);
  FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
  if (!FcConfigSubstitute(config, pattern.get(), FcMatchPattern)) return false;
  FcDefaultSubstitute(pattern.get());

  // The families the manager accepts: all of them up to the last strong one
  // (the weak ones after it are the configuration's defaults), or all of
  // them when none is strong.
  std::vector<const FcChar8*> accepted;
  std::size_t through_last_strong = 0;
  FcValue value;
  FcValueBinding binding;
  for (int id = 0; FcPatternGetWithBinding(pattern.get(), FC_FAMILY, id, &value, &binding) == FcResultMatch; ++id) {
    if (value.type != FcTypeString) continue;
    // Points into the pattern's own strings, so the pattern has to outlive the list.
    accepted.push_back(value.u.s);
    if (binding == FcValueBindingStrong) through_last_strong = accepted.size();
  }
  // With bindings weak, strong, weak, the mark is 2 and the third family is dropped.
  if (through_last_strong > 0) accepted.resize(through_last_strong);

  FcResult result = FcResultNoMatch;
  // Fontconfig returns the nearest font even when no family fits, so a match alone proves nothing
  // and the names are compared below.
  Pattern font(FcFontMatch(config, pattern.get(), &result));
  if (!font) return false;
  FcChar8* file = nullptr;
  if (FcPatternGetString(font.get(), FC_FILE, 0, &file) != FcResultMatch ||
      access(reinterpret_cast<const char*>(file), R_OK) != 0) {
    return false;
  }
  FcChar8* name = nullptr;
  // A font can carry several family names, and one accepted name is enough.
  for (int id = 0; FcPatternGetString(font.get(), FC_FAMILY, id, &name) == FcResultMatch; ++id) {
    for (const FcChar8* wanted : accepted) {
      if (FcStrCmpIgnoreCase(name, wanted) == 0) return true;
    }
  }
  return false;
}

}  // namespace marrowlace::shell
