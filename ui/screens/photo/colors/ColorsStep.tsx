import { projectCraft, type ConversionResult } from "../../../photo";
import { Disclosure, SegmentedControl, Slider, Switch } from "../../../shell/components";
import { useCore } from "../../../shell/core";
import { ColorCountSlider } from "./ColorCountSlider";
import { ChartKindChoice, LineOptionsPanel, type LinesProgress } from "../lines/LinesStep";
import { NamedControl } from "../kit/NamedControl";
import { MatchPixelsSwitch } from "./PixelArt";
import { MAX_COLORS } from "../settings/state";
import { stashSliderMax } from "./stash";
import type { StepProps } from "../kit/StepControls";
import { Swatches } from "./Swatches";
import { YarnMatching, type YarnMatchingProps } from "./YarnMatching";
import { colorsSections, withPortrait } from "../settings/portrait";
import type { ColorsSection } from "../settings/portrait-state";

const COLORS_SECTION_LABELS: Readonly<Record<ColorsSection, string>> = {
  palette: "portrait.step.colors",
  yarn: "portrait.yarn",
  tidy: "portrait.tidy",
};

interface ColorsStepProps extends StepProps {
  /** The latest preview, whose colours the swatches show. */
  readonly chart: ConversionResult | null;
  readonly recommended?: number;
  readonly designColors?: number;
  /** Line drawing is offered: the chart kind is asked, and in lines mode the line options replace the colours. */
  readonly lines: LinesProgress | null;
  /** Matching to real yarn, where it is offered. */
  readonly yarn?: YarnMatchingProps | null;
}

/**
 * Where line drawing is offered, "What kind of chart?" first and, for a line
 * drawing, its options. Otherwise "How many colors?": the count, matching to real yarn (where offered),
 * the preview's colours as swatches, tidying,
 * and blending under More options. A portrait shows one of its colours,
 * its yarn and its tidying at a time. The slider's marker is the count an
 * embroidery design is sewn in (`designColors`) when the source is one, else
 * the preview's recommendation.
 */
export function ColorsStep({ settings, onSettings, chart, recommended, designColors, lines, yarn }: ColorsStepProps) {
  if (!lines) return <FullColorOptions {...{ settings, onSettings, chart, recommended, designColors, yarn }} />;
  return (
    <>
      <ChartKindChoice settings={settings} onSettings={onSettings} />
      {settings.chartKind === "lines" ? (
        <LineOptionsPanel settings={settings} onSettings={onSettings} chart={chart} progress={lines} />
      ) : (
        <FullColorOptions {...{ settings, onSettings, chart, recommended, designColors, yarn }} />
      )}
    </>
  );
}

function FullColorOptions({
  settings,
  onSettings,
  chart,
  recommended,
  designColors,
  yarn,
}: Omit<ColorsStepProps, "lines">) {
  const { t } = useCore();
  const cellsPlural = t(`noun.cellsPlural.${projectCraft(settings.project)}`);
  // With only the user's yarn to match to, no more colours than they have shades.
  const stashOnly = yarn?.stash?.mode === true && yarn.lines.length === 0;
  const usable = yarn?.stash?.view.usable ?? 0;
  const max = stashSliderMax(stashOnly, usable, MAX_COLORS);
  const marker =
    designColors !== undefined
      ? { value: designColors, label: t("embroidery.colors.marker", { n: designColors }) }
      : recommended !== undefined && recommended <= max
        ? { value: recommended, label: t("photo.colors.recommended", { n: recommended }) }
        : undefined;
  const slider = (
    <>
      <ColorCountSlider settings={settings} onSettings={onSettings} marker={marker} max={max} />
      {stashOnly && max === usable && settings.colors >= max && (
        <p className="vq-photo__note">
          {t("stash.wizard.sliderMax", {
            count: usable,
            weight: t(`newPattern.weightWord.${settings.project.weight}`),
          })}
        </p>
      )}
    </>
  );
  const swatches = chart && <Swatches chart={chart} project={settings.project} />;
  const tidy = (
    <Switch
      label={t("photo.colors.tidyShort", { cellsPlural })}
      description={t("photo.colors.tidyDesc", { cellsPlural })}
      checked={settings.tidy}
      onChange={(tidy) => onSettings((s) => ({ ...s, tidy }))}
    />
  );
  const portrait = settings.portrait;
  const moreOptions = (
    <Disclosure title={t("photo.moreOptions")}>
      {!portrait && <MatchPixelsSwitch settings={settings} onSettings={onSettings} />}
      <Switch
        label={t("photo.opt.dither")}
        checked={settings.dither}
        onChange={(dither) => onSettings((s) => ({ ...s, dither }))}
      />
      {settings.dither && (
        <NamedControl label={t("photo.opt.ditherStrength")}>
          <Slider
            label={t("photo.opt.ditherStrength")}
            min={10}
            max={100}
            unit="%"
            value={settings.ditherStrength}
            onChange={(ditherStrength) => onSettings((s) => ({ ...s, ditherStrength }))}
          />
        </NamedControl>
      )}
      {settings.tidy && (
        <NamedControl label={t("photo.opt.tidySize")}>
          <SegmentedControl
            label={t("photo.opt.tidySize")}
            options={(["1", "2", "3"] as const).map((v) => ({ value: v, label: v }))}
            value={String(settings.tidySize) as "1" | "2" | "3"}
            onChange={(v) => onSettings((s) => ({ ...s, tidySize: Number(v) as 1 | 2 | 3 }))}
          />
        </NamedControl>
      )}
    </Disclosure>
  );
  if (portrait) {
    // Yarn is a choice only where matching to real yarn is offered.
    const sections = colorsSections(yarn != null);
    const section = sections.includes(portrait.colorsSection) ? portrait.colorsSection : "palette";
    return (
      <fieldset className="vq-photo__group">
        <NamedControl label={t("portrait.step.colors")}>
          <SegmentedControl
            label={t("portrait.step.colors")}
            options={sections.map((value) => ({ value, label: t(COLORS_SECTION_LABELS[value]) }))}
            value={section}
            onChange={(colorsSection) => onSettings((s) => withPortrait(s, { colorsSection }))}
          />
        </NamedControl>
        {section === "palette" && (
          <>
            {slider}
            {swatches}
          </>
        )}
        {section === "yarn" && yarn && <YarnMatching {...yarn} />}
        {section === "tidy" && (
          <>
            {tidy}
            {moreOptions}
          </>
        )}
      </fieldset>
    );
  }
  return (
    <fieldset className="vq-photo__group">
      <legend className="vq-photo__question">{t("photo.colors.question")}</legend>
      {slider}
      {yarn && <YarnMatching {...yarn} />}
      {swatches}
      {tidy}
      {moreOptions}
    </fieldset>
  );
}
