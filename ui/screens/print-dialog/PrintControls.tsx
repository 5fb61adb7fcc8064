import type { ReactNode } from "react";
import {
  PRINT_LIMITS,
  type ChartMode,
  type Orientation,
  type Paper,
  type PrintSections,
  type PrintSettings,
} from "../../print";
import type { Craft } from "../../base/vocabulary";
import { Button, SCROLL_COLUMN, SegmentedControl, Switch, cx } from "../../shell/components";
import type { Translate } from "../../shell/text";
import type { PictureChoice, PictureSize } from "./picture-job";
import { WrittenInChoice, type WrittenInChoiceProps } from "./WrittenInChoice";
import {
  applyPrintSizeChoice,
  perInchOf,
  presetOf,
  printSizeChoice,
  SECTION_PRESETS,
  toggleSection,
  type PrintPackage,
  type PrintSizeChoice,
} from "./choices";

export interface PageRangeState {
  readonly mode: "all" | "range";
  readonly from: number;
  readonly to: number;
}

export interface PrintControlsProps {
  readonly settings: PrintSettings;
  readonly craft: Craft;
  /** Why the packages with written rows cannot be had for this chart, or null when they can. */
  readonly writtenReason: string | null;
  readonly cellsPlural: string;
  readonly pageCount: number;
  readonly range: PageRangeState;
  readonly onSettings: (settings: PrintSettings) => void;
  readonly onRange: (range: PageRangeState) => void;
  readonly picture: PictureChoice;
  readonly onPicture: (picture: PictureChoice) => void;
  /** The document's language. */
  readonly writtenIn: Omit<WrittenInChoiceProps, "t">;
  /** Opens More options. */
  readonly onMore: () => void;
  readonly t: Translate;
}

const SIZE_CHOICES: readonly PrintSizeChoice[] = [
  "small",
  "medium",
  "large",
  "extraLarge",
  "custom",
  "fitPage",
  "perPage",
];
const PAPERS: readonly Paper[] = ["letter", "a4"];
const ORIENTATIONS: readonly Orientation[] = ["portrait", "landscape"];
const PACKAGES: readonly PrintPackage[] = ["graph", "pattern", "both"];
const PICTURE_SIZES: readonly PictureSize[] = ["small", "medium", "large", "extraLarge"];
const PICTURE_FORMATS: readonly PictureChoice["format"][] = ["png", "jpeg"];
const SECTIONS: readonly (keyof PrintSections)[] = ["cover", "notes", "materials", "chart", "instructions", "terms"];

function Row({ label, children }: { readonly label: string; readonly children: (id: string) => ReactNode }) {
  const id = `vq-print-${label.replace(/\W+/g, "-").toLowerCase()}`;
  return (
    <div className="vq-print-controls__row">
      <label htmlFor={id}>{label}</label>
      {children(id)}
    </div>
  );
}

/** A labelled dropdown of fixed values, each with its shown text. */
function SelectRow<V extends string>({
  label,
  value,
  options,
  onChange,
}: {
  readonly label: string;
  readonly value: V;
  readonly options: readonly (readonly [V, string])[];
  readonly onChange: (value: V) => void;
}) {
  return (
    <Row label={label}>
      {(id) => (
        <select id={id} value={value} onChange={(e) => onChange(e.target.value as V)}>
          {options.map(([option, text]) => (
            <option key={option} value={option}>
              {text}
            </option>
          ))}
        </select>
      )}
    </Row>
  );
}

const clampStep = (value: number, min: number, max: number, step: number) =>
  Math.min(max, Math.max(min, Math.round(value / step) * step));

/** The essentials beside the preview: package, language, paper, pages, chart style and size, and the sections. */
export function PrintControls({
  settings,
  craft,
  writtenReason,
  cellsPlural,
  pageCount,
  range,
  onSettings,
  onRange,
  picture,
  onPicture,
  writtenIn,
  onMore,
  t,
}: PrintControlsProps) {
  const choice = printSizeChoice(settings);
  const current = presetOf(settings.sections);
  const sizeNote =
    choice === "fitPage"
      ? t("print.size.fitPage.desc")
      : choice === "perPage"
        ? t("print.size.perPage.desc")
        : choice === "custom"
          ? null
          : t("print.size.perInch", { count: Math.round(25.4 / settings.cellMm), cellsPlural });
  return (
    <div className={cx("vq-print-controls", SCROLL_COLUMN)} data-frame-panel="">
      <fieldset className="vq-print-controls__packages">
        <legend>
          {t("print.exportChoice.title")}
          {current === "custom" ? (
            <span className="vq-print-controls__status"> · {t("print.exportChoice.custom")}</span>
          ) : null}
        </legend>
        <div role="radiogroup" aria-label={t("print.exportChoice.title")} className="vq-print-controls__tiles">
          {PACKAGES.map((name) => {
            const disabled = name !== "graph" && writtenReason !== null;
            return (
              <button
                key={name}
                type="button"
                role="radio"
                aria-checked={current === name && !disabled}
                aria-disabled={disabled}
                aria-describedby={disabled ? "vq-print-written-reason" : undefined}
                className="vq-print-controls__tile"
                onClick={() => !disabled && onSettings({ ...settings, sections: { ...SECTION_PRESETS[name] } })}
              >
                <strong>{t(`print.exportChoice.${name}`)}</strong>
                <span aria-hidden="true">{t(`print.exportChoice.${name}.caption`)}</span>
              </button>
            );
          })}
        </div>
        {writtenReason ? (
          <p id="vq-print-written-reason" className="vq-print-controls__note">
            {writtenReason}
          </p>
        ) : null}
      </fieldset>
      <WrittenInChoice {...writtenIn} t={t} />
      <SelectRow<Paper>
        label={t("print.paper")}
        value={settings.paper}
        options={PAPERS.map((v) => [v, t(`print.paper.${v}`)])}
        onChange={(paper) => onSettings({ ...settings, paper })}
      />
      <SelectRow<Orientation>
        label={t("print.orientation")}
        value={settings.orientation}
        options={ORIENTATIONS.map((v) => [v, t(`print.orientation.${v}`)])}
        onChange={(orientation) => onSettings({ ...settings, orientation })}
      />
      <Row label={t("print.pages")}>
        {(id) => (
          <select
            id={id}
            value={range.mode}
            onChange={(e) =>
              onRange(
                e.target.value === "range"
                  ? { mode: "range", from: 1, to: Math.max(1, pageCount) }
                  : { ...range, mode: "all" },
              )
            }
          >
            <option value="all">{t("print.pages.all", { count: pageCount })}</option>
            <option value="range">{t("print.pages.range")}</option>
          </select>
        )}
      </Row>
      {range.mode === "range" ? (
        <div className="vq-print-controls__pair">
          <Row label={t("print.pages.from")}>
            {(id) => (
              <input
                id={id}
                type="number"
                min={1}
                max={range.to}
                value={range.from}
                onChange={(e) => {
                  const from = clampStep(Number(e.target.value), 1, Math.max(1, pageCount), 1);
                  onRange({ mode: "range", from, to: Math.max(range.to, from) });
                }}
              />
            )}
          </Row>
          <Row label={t("print.pages.to")}>
            {(id) => (
              <input
                id={id}
                type="number"
                min={range.from}
                max={pageCount}
                value={range.to}
                onChange={(e) => {
                  const to = clampStep(Number(e.target.value), 1, Math.max(1, pageCount), 1);
                  onRange({ mode: "range", from: Math.min(range.from, to), to });
                }}
              />
            )}
          </Row>
        </div>
      ) : null}
      <div className="vq-print-controls__more">
        <Button icon="sliders-horizontal" aria-describedby="vq-print-more-description" onClick={onMore}>
          {t("print.more.open")}
        </Button>
        <p id="vq-print-more-description" className="vq-print-controls__note">
          {t("print.more.description")}
        </p>
      </div>
      <SegmentedControl<ChartMode>
        label={t("print.style")}
        value={settings.mode}
        onChange={(mode) => onSettings({ ...settings, mode })}
        options={(["blocks", "symbols", "blocksSymbols"] as const).map((value) => ({
          value,
          label: t(`print.style.${value}`),
        }))}
      />
      <SelectRow<PrintSizeChoice>
        label={t("print.size")}
        value={choice}
        options={SIZE_CHOICES.map((v) => [v, t(`print.size.${v}`)])}
        onChange={(next) => onSettings(applyPrintSizeChoice(settings, next))}
      />
      {sizeNote ? <p className="vq-print-controls__note">{sizeNote}</p> : null}
      {choice === "custom" ? (
        <Row label={t("print.size.custom.perInch")}>
          {(id) => (
            <input
              id={id}
              type="number"
              min={1}
              max={10}
              step={0.5}
              value={perInchOf(settings.cellMm)}
              onChange={(e) =>
                onSettings({ ...settings, cellMm: 25.4 / clampStep(Number(e.target.value) || 1, 1, 10, 0.5) })
              }
            />
          )}
        </Row>
      ) : null}
      {choice === "perPage" ? (
        <Row label={t("print.perPage")}>
          {(id) => (
            <input
              id={id}
              type="number"
              min={PRINT_LIMITS.colsPerPage.min}
              max={PRINT_LIMITS.colsPerPage.max}
              step={5}
              value={settings.colsPerPage}
              onChange={(e) =>
                onSettings({ ...settings, colsPerPage: clampStep(Number(e.target.value) || 5, 5, 300, 5) })
              }
            />
          )}
        </Row>
      ) : null}
      <fieldset className="vq-print-controls__include">
        <legend>{t("print.group.include")}</legend>
        {SECTIONS.map((key) => {
          const locked =
            key === "chart" && craft === "crossStitch"
              ? t("print.include.chart.locked")
              : key === "instructions"
                ? writtenReason
                : null;
          return (
            <Switch
              key={key}
              label={t(`print.include.${key}`)}
              checked={settings.sections[key]}
              disabled={locked !== null}
              {...(locked !== null ? { description: locked } : {})}
              onChange={(on) => onSettings(toggleSection(settings, craft, key, on))}
            />
          );
        })}
      </fieldset>
      <fieldset className="vq-print-controls__picture">
        <legend>{t("print.group.picture")}</legend>
        <SegmentedControl<PictureChoice["look"]>
          label={t("print.look")}
          value={picture.look}
          onChange={(look) => onPicture({ ...picture, look })}
          options={[
            { value: "chart", label: t("print.look.chart") },
            { value: "finished", label: t("print.look.finished") },
          ]}
        />
        {picture.look === "finished" ? (
          <p className="vq-print-controls__note">{t("print.look.finished.desc")}</p>
        ) : (
          <SelectRow<PictureSize>
            label={t("print.picture.size")}
            value={picture.size}
            options={PICTURE_SIZES.map((v) => [v, t(`print.picture.size.${v}`)])}
            onChange={(size) => onPicture({ ...picture, size })}
          />
        )}
        <SelectRow<PictureChoice["format"]>
          label={t("print.picture")}
          value={picture.format}
          options={PICTURE_FORMATS.map((v) => [v, t(`print.picture.${v}`)])}
          onChange={(format) => onPicture({ ...picture, format })}
        />
      </fieldset>
    </div>
  );
}
