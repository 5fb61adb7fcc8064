#include "shell/web_process/system_ui_font.h"

#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

namespace marrowlace::shell {

namespace {

struct PatternFree {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;

std::vector<const FcChar8*> families(const FcPattern* pattern) {
  std::vector<const FcChar8*> out;
  FcChar8* family = nullptr;
  for (int id = 0; FcPatternGetString(pattern, FC_FAMILY, id, &family) == FcResultMatch; ++id) out.push_back(family);
  return out;
}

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
  std::vector<const FcChar8*> accepted = families(pattern.get());
  std::size_t last_strong = accepted.size();
  FcValue value;
  FcValueBinding binding;
  for (int id = 0; FcPatternGetWithBinding(pattern.get(), FC_FAMILY, id, &value, &binding) == FcResultMatch; ++id) {
    if (binding == FcValueBindingStrong) last_strong = static_cast<std::size_t>(id) + 1;
  }
  if (last_strong < accepted.size()) accepted.resize(last_strong);

  FcResult result = FcResultNoMatch;
  Pattern font(FcFontMatch(config, pattern.get(), &result));
  if (!font) return false;
  FcChar8* file = nullptr;
  if (FcPatternGetString(font.get(), FC_FILE, 0, &file) != FcResultMatch ||
      access(reinterpret_cast<const char*>(file), R_OK) != 0) {
    return false;
  }
  for (const FcChar8* name : families(font.get())) {
    for (const FcChar8* wanted : accepted) {
      if (FcStrCmpIgnoreCase(name, wanted) == 0) return true;
    }
  }
  return false;
}

}  // namespace marrowlace::shell
