import { useId } from "react";
import { projectCraft, type ConversionResult } from "../../../photo";
import { Button, SegmentedControl, Slider, Switch } from "../../../shell/components";
import { effectiveMode } from "../../../shell/editing-mode";
import { useCore, useSettings } from "../../../shell/core";
import { ChoiceOption, radioKeys } from "../../chart-size";
import {
  FIRST_LINE_COLORS,
  LINE_BACKGROUND_IDS,
  LINE_BACKGROUNDS,
  LINE_COLOR_IDS,
  LINE_COLORS,
  isCustomColor,
  resolveLineBackground,
  resolveLineColor,
  type ChartKind,
  type LineOptions,
} from "../settings/lines";
import { CustomChip, CustomColor, Swatch } from "../kit/ColorChips";
import { NamedControl } from "../kit/NamedControl";
import { withChartKind } from "../settings/state";
import type { StepProps } from "../kit/StepControls";
import { AiPrivateNote, AiProgress } from "../pick/SmartSelectBar";

const KINDS: readonly ChartKind[] = ["full", "lines"];

/** "What kind of chart?": full colour or a line drawing, and why the chart went back to full colour. */
export function ChartKindChoice({ settings, onSettings }: StepProps) {
  const { t } = useCore();
  const id = useId();
  const choose = (kind: string) => onSettings((s) => withChartKind(s, kind as ChartKind));
  return (
    <fieldset className="vq-photo__group">
      <legend className="vq-photo__question">{t("lines.question")}</legend>
      <div
        role="radiogroup"
        aria-label={t("lines.question")}
        className="vq-photo__choices vq-photokinds"
        onKeyDown={radioKeys(KINDS, settings.chartKind, choose, (k) => `${id}-${k}`)}
      >
        {KINDS.map((kind) => (
          <ChoiceOption
            key={kind}
            id={`${id}-${kind}`}
            checked={settings.chartKind === kind}
            onChoose={() => choose(kind)}
            label={t(`lines.${kind}`)}
          >
            {t(`lines.${kind}.desc`)}
          </ChoiceOption>
        ))}
      </div>
      {settings.linesUnavailable && (
        <p className="vq-photo__note" role="status">
          {t("lines.unavailable")}
        </p>
      )}
    </fieldset>
  );
}

/** Where the lines stand: what was picked, and whether they are still being found. */
export interface LinesProgress {
  /** Smart Select picked a thing. */
  readonly picked: boolean;
  /** "Pick one thing" and "Change": over to the crop step, choosing or opening the picker; absent when Smart Select is not offered. */
  readonly onPick: (() => void) | null;
  /** The lines are being found and it is taking long enough to say so. */
  readonly finding: boolean;
  readonly onStop: () => void;
}

/**
 * The colours step in lines mode: the note about the picked thing, the
 * thickness, the line colour, what is behind the lines, the advanced
 * options, the lines' progress and the read-out of the preview.
 */
export function LineOptionsPanel({
  settings,
  onSettings,
  chart,
  progress,
}: StepProps & { readonly chart: ConversionResult | null; readonly progress: LinesProgress }) {
  const { t } = useCore();
  const mode = useSettings();
  const craft = projectCraft(settings.project);
  const cellsPlural = t(`noun.cellsPlural.${craft}`);
  const advanced = effectiveMode(mode, craft) === "advanced";
  const { lines } = settings;
  const set = (change: Partial<LineOptions>) => onSettings((s) => ({ ...s, lines: { ...s.lines, ...change } }));
  const shown =
    settings.moreLineColors || LINE_COLOR_IDS.indexOf(lines.color) >= FIRST_LINE_COLORS
      ? LINE_COLOR_IDS
      : LINE_COLOR_IDS.slice(0, FIRST_LINE_COLORS);
  return (
    <fieldset className="vq-photo__group" data-lines="">
      <legend className="vq-visually-hidden">{t("lines.lines")}</legend>
      {progress.picked ? (
        <p className="vq-photo__note">
          {t("lines.picked")}{" "}
          {progress.onPick && (
            <Button variant="link" onClick={progress.onPick}>
              {t("lines.change")}
            </Button>
          )}
        </p>
      ) : (
        <p className="vq-photo__note">
          {t("lines.hint")}{" "}
          {progress.onPick && (
            <Button variant="link" onClick={progress.onPick}>
              {t("lines.pickOne")}
            </Button>
          )}
        </p>
      )}
      <NamedControl label={t("lines.thickness", { cellsPlural })}>
        <SegmentedControl
          label={t("lines.thickness", { cellsPlural })}
          options={(["1", "2", "3"] as const).map((v) => ({ value: v, label: v }))}
          value={String(lines.thickness) as "1" | "2" | "3"}
          onChange={(v) => set({ thickness: Number(v) as 1 | 2 | 3 })}
        />
      </NamedControl>
      <div className="vq-photo__field" role="group" aria-label={t("lines.color")}>
        <span className="vq-photo__label" aria-hidden="true">
          {t("lines.color")}
        </span>
        <div className="vq-lineswatches">
          {shown.map((id) => (
            <Swatch
              key={id}
              rgb={LINE_COLORS[id]}
              name={t(`lines.color.${id}`)}
              pressed={lines.color === id}
              onPress={() => set({ color: id })}
            />
          ))}
          {isCustomColor(lines.color) && <CustomChip rgb={resolveLineColor(lines.color)} name={lines.color} />}
          {shown.length < LINE_COLOR_IDS.length && (
            <Button variant="link" onClick={() => onSettings((s) => ({ ...s, moreLineColors: true }))}>
              {t("lines.more")}
            </Button>
          )}
        </div>
        <CustomColor value={lines.color} onValue={(color) => set({ color })} />
      </div>
      <NamedControl label={t("lines.behind")}>
        <SegmentedControl
          label={t("lines.behind")}
          options={[
            { value: "nothing", label: t("lines.behind.nothing") },
            { value: "color", label: t("lines.behind.color") },
          ]}
          value={lines.behind}
          onChange={(behind) => set({ behind })}
        />
      </NamedControl>
      {lines.behind === "color" && (
        <div className="vq-photo__field" role="group" aria-label={t("lines.behind.color")}>
          <div className="vq-lineswatches">
            {LINE_BACKGROUND_IDS.map((id) => (
              <Swatch
                key={id}
                rgb={LINE_BACKGROUNDS[id]}
                name={t(`photo.bg.fill.${id}`)}
                pressed={lines.background === id}
                onPress={() => set({ background: id })}
              />
            ))}
            {isCustomColor(lines.background) && (
              <CustomChip rgb={resolveLineBackground(lines.background)} name={lines.background} />
            )}
          </div>
          <CustomColor value={lines.background} onValue={(background) => set({ background })} />
        </div>
      )}
      {advanced && (
        <div className="vq-lineadv">
          <NamedControl label={t("lines.detail")}>
            <Slider
              label={t("lines.detail")}
              min={1}
              max={10}
              value={lines.detail}
              onChange={(detail) => set({ detail })}
            />
            <span className="vq-lineadv__ends" aria-hidden="true">
              <span>{t("lines.detail.fewer")}</span>
              <span>{t("lines.detail.more")}</span>
            </span>
          </NamedControl>
          {progress.picked && (
            <Switch
              label={t("lines.edge")}
              description={t("lines.edge.desc")}
              checked={lines.edge}
              onChange={(edge) => set({ edge })}
            />
          )}
          <Switch
            label={t("lines.clean")}
            description={t("lines.clean.desc")}
            checked={lines.clean}
            onChange={(clean) => set({ clean })}
          />
          <Switch
            label={t("lines.gaps")}
            description={t("lines.gaps.desc")}
            checked={lines.gaps}
            onChange={(gaps) => set({ gaps })}
          />
        </div>
      )}
      {progress.finding && (
        <div role="group" aria-label={t("lines.finding")}>
          <AiProgress text={t("lines.finding")} busy onStop={progress.onStop} />
          <AiPrivateNote />
        </div>
      )}
      {chart && (
        <p className="vq-photo__readout-line" data-lines-count="">
          {t("lines.count", { colors: chart.colors.length, count: chart.stats.lineCells ?? 0, cellsPlural })}
        </p>
      )}
    </fieldset>
  );
}
