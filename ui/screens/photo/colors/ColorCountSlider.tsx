import { Slider, type SliderProps } from "../../../shell/components";
import { useCore } from "../../../shell/core";
import { MAX_COLORS, MIN_COLORS, withColors } from "../settings/state";
import type { StepProps } from "../kit/StepControls";

/** "How many colors?": the count the conversion asks for, 2 to 40 (or a smaller `max`), with an optional marker. */
export function ColorCountSlider({
  settings,
  onSettings,
  marker,
  max = MAX_COLORS,
}: StepProps & { readonly marker?: SliderProps["marker"]; readonly max?: number }) {
  const { t } = useCore();
  return (
    <Slider
      label={t("photo.colors.question")}
      min={MIN_COLORS}
      max={max}
      value={Math.min(settings.colors, max)}
      valueText={t("photo.colors.count", { count: Math.min(settings.colors, max) })}
      marker={marker}
      field
      onChange={(n) => onSettings((s) => withColors(s, n))}
    />
  );
}
