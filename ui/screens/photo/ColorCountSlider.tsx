import { Slider, type SliderProps } from "../../shell/components";
import { useCore } from "../../shell/core";
import { MAX_COLORS, MIN_COLORS, withColors } from "./state";
import type { StepProps } from "./StepControls";

/** "How many colors?": the count the conversion asks for, 2 to 40, with an optional marker. */
export function ColorCountSlider({
  settings,
  onSettings,
  marker,
}: StepProps & { readonly marker?: SliderProps["marker"] }) {
  const { t } = useCore();
  return (
    <Slider
      label={t("photo.colors.question")}
      min={MIN_COLORS}
      max={MAX_COLORS}
      value={Math.min(settings.colors, MAX_COLORS)}
      valueText={t("photo.colors.count", { count: settings.colors })}
      marker={marker}
      field
      onChange={(n) => onSettings((s) => withColors(s, n))}
    />
  );
}
