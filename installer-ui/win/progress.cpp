/*
 * Reads a bar's position and range, turns them into a fraction and lets the record's animation
 * decide what follows: a timer to start, a label to rewrite, or only a redraw. The timer then
 * drives further ticks until the animation reports its end.
 */
#include "progress.h"

#include <commctrl.h>

#include "control.h"
#include "text.h"

namespace vqui {
namespace {

bool animations_on() {
  BOOL on = TRUE;
  // A failed query leaves them on.
  if (!SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &on, 0)) return true;
  return on != FALSE;
}

}  // namespace

void update_progress(HWND bar, bool animate) {
  ControlRecord* record = record_of(bar);
  if (record == nullptr) return;
  const auto pos = static_cast<std::int32_t>(SendMessageW(bar, PBM_GETPOS, 0, 0));
  const auto high = static_cast<std::int32_t>(SendMessageW(bar, PBM_GETRANGE, FALSE, 0));
  // PBM_GETRANGE answers the low limit for TRUE and the high one for FALSE.
  const auto low = static_cast<std::int32_t>(SendMessageW(bar, PBM_GETRANGE, TRUE, 0));
  const ProgressMove move{.fraction = progress_fraction(pos, low, high),
                          .animate = animate,
                          .animations_on = animate && animations_on(),
                          .has_label = record->label != nullptr,
                          .now = GetTickCount()};
  const ProgressStep step = move_progress(record->animation, move);
  if (step.start_timer) SetTimer(bar, kAnimationTimer, kAnimationPeriodMs, nullptr);
  if (step.label) {
    const std::u16string text = utf8_to_utf16(*step.label);
    SetWindowTextW(record->label, reinterpret_cast<const wchar_t*>(text.c_str()));
  }
  redraw(bar);
}

void animation_tick(HWND bar) {
  ControlRecord* record = record_of(bar);
  if (record == nullptr) {
    // With no record left there is no animation to report an end, so the tick stops the timer
    // itself.
    KillTimer(bar, kAnimationTimer);
    return;
  }
  if (advance_progress(record->animation, GetTickCount())) KillTimer(bar, kAnimationTimer);
  redraw(bar);
}

}  // namespace vqui
