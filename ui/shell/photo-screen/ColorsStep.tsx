import { projectCraft, type ConversionResult } from "../../photo";
import { Disclosure, SegmentedControl, Slider, Switch } from "../components";
import { useCore } from "../frame/core-context";
import { MAX_COLORS, MIN_COLORS, withColors, type PhotoSettings } from "./state";
import { Swatches } from "./Swatches";

interface ColorsStepProps {
  readonly settings: PhotoSettings;
  readonly onSettings: (change: (s: PhotoSettings) => PhotoSettings) => void;
  /** The latest preview, whose colours the swatches show. */
  readonly chart: ConversionResult | null;
  readonly recommended?: number;
  readonly designColors?: number;
}

/**
 * "How many colors?": the count, the preview's colours as swatches, tidying,
 * and blending under More options. The slider's marker is the count an
 * embroidery design is sewn in (`designColors`) when the source is one, else
 * the preview's recommendation.
 */
export function ColorsStep({ settings, onSettings, chart, recommended, designColors }: ColorsStepProps) {
  const { t } = useCore();
  const cellsPlural = t(`noun.cellsPlural.${projectCraft(settings.project)}`);
  const marker =
    designColors !== undefined
      ? { value: designColors, label: t("embroidery.colors.marker", { n: designColors }) }
      : recommended !== undefined && recommended <= MAX_COLORS
        ? { value: recommended, label: t("photo.colors.recommended", { n: recommended }) }
        : undefined;
  return (
    <fieldset className="vq-photo__group">
      <legend className="vq-photo__question">{t("photo.colors.question")}</legend>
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
      {chart && <Swatches chart={chart} project={settings.project} />}
      <Switch
        label={t("photo.colors.tidyShort", { cellsPlural })}
        description={t("photo.colors.tidyDesc", { cellsPlural })}
        checked={settings.tidy}
        onChange={(tidy) => onSettings((s) => ({ ...s, tidy }))}
      />
      <Disclosure title={t("photo.moreOptions")}>
        <Switch label={t("photo.opt.dither")} checked={settings.dither} onChange={(dither) => onSettings((s) => ({ ...s, dither }))} />
        {settings.dither && (
          <Slider
            label={t("photo.opt.ditherStrength")}
            min={10}
            max={100}
            unit="%"
            value={settings.ditherStrength}
            onChange={(ditherStrength) => onSettings((s) => ({ ...s, ditherStrength }))}
          />
        )}
        {settings.tidy && (
          <SegmentedControl
            label={t("photo.opt.tidySize")}
            options={(["1", "2", "3"] as const).map((v) => ({ value: v, label: v }))}
            value={String(settings.tidySize) as "1" | "2" | "3"}
            onChange={(v) => onSettings((s) => ({ ...s, tidySize: Number(v) as 1 | 2 | 3 }))}
          />
        )}
      </Disclosure>
    </fieldset>
  );
}
