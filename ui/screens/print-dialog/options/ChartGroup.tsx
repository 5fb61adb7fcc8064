import {
  hasWrittenInstructions,
  PRINT_LIMITS,
  type ChartMode,
  type NoStitchStyle,
  type PrintSettings,
} from "../../../print";
import type { ChartDocument } from "../../../document";
import { Button, Switch } from "../../../shell/components";
import type { Translate } from "../../../shell/text";
import { applyPrintSizeChoice, perInchOf, printSizeChoice, toggleSection, type PrintSizeChoice } from "../choices";
import { WrittenInChoice, type WrittenInChoiceProps } from "../WrittenInChoice";
import { DirectionRow, offersDirection } from "./DirectionRow";
import type { OptionsShown, SymbolFit } from "./rules";
import { SegmentedRow, SelectRow } from "./fields";
import { Stepper } from "./Stepper";

const SIZE_CHOICES: readonly PrintSizeChoice[] = [
  "small",
  "medium",
  "large",
  "extraLarge",
  "custom",
  "fitPage",
  "perPage",
];
const MODES: readonly ChartMode[] = ["blocks", "symbols", "blocksSymbols"];
const NO_STITCH: readonly NoStitchStyle[] = ["shaded", "blank"];

export interface ChartGroupProps {
  readonly doc: ChartDocument;
  readonly settings: PrintSettings;
  readonly onSettings: (settings: PrintSettings) => void;
  readonly shown: OptionsShown;
  /** The size that makes the symbols fit, when the note says they are too small. */
  readonly symbolFit: SymbolFit | null;
  /** Colour pairs hard to tell apart in colour alone. */
  readonly hardPairs: number;
  /** Closes the dialog and opens the colour check. */
  readonly onCheckColors: () => void;
  readonly cellsPlural: string;
  /** Why the written rows cannot be had, or null when they can. */
  readonly writtenReason: string | null;
  readonly writtenIn: Omit<WrittenInChoiceProps, "t">;
  readonly t: Translate;
}

/** Whole numbers plain, others with one decimal. */
const perInchText = (value: number) => (Number.isInteger(value) ? String(value) : value.toFixed(1));

/** The Chart group: style, size and how chart pages are cut, the written rows and the chart's direction. */
export function ChartGroup(props: ChartGroupProps) {
  const { doc, settings, onSettings, shown, cellsPlural, t } = props;
  const craft = doc.pattern.craft;
  const choice = printSizeChoice(settings);
  const written = hasWrittenInstructions(craft);
  const sizeNote =
    choice === "fitPage"
      ? t("print.size.fitPage.desc")
      : choice === "perPage"
        ? t("print.size.perPage.desc")
        : choice === "custom"
          ? null
          : t("print.size.perInch", { count: Math.round(25.4 / settings.cellMm), cellsPlural });
  const perInch = perInchOf(settings.cellMm);
  const { cellsPerInch, colsPerPage, overlap } = PRINT_LIMITS;
  return (
    <fieldset className="vq-print-controls__group">
      <legend>{t("print.group.chart")}</legend>
      <SegmentedRow<ChartMode>
        label={t("print.style")}
        value={settings.mode}
        onChange={(mode) => onSettings({ ...settings, mode })}
        options={MODES.map((value) => ({ value, label: t(`print.style.${value}`) }))}
      />
      {shown.symbolsNote ? (
        <div className="vq-print-controls__notice" role="status">
          {props.symbolFit ? (
            <>
              <p>{t("print.style.tooSmall")}</p>
              <Button size="sm" onClick={() => onSettings(props.symbolFit!.settings)}>
                {t("print.style.fit", { pages: props.symbolFit.pages })}
              </Button>
            </>
          ) : (
            <p>{t("print.style.noSymbols")}</p>
          )}
        </div>
      ) : null}
      {shown.colorCheck && props.hardPairs > 0 ? (
        <div className="vq-print-controls__notice" role="status">
          <p>{t("colorCheck.printNote", { count: props.hardPairs })}</p>
          <Button size="sm" variant="link" onClick={props.onCheckColors}>
            {t("colorCheck.printNote.check")}
          </Button>
        </div>
      ) : null}
      <SelectRow<PrintSizeChoice>
        label={t("print.size")}
        value={choice}
        options={SIZE_CHOICES.map((v) => [v, t(`print.size.${v}`)])}
        onChange={(next) => onSettings(applyPrintSizeChoice(settings, next))}
      />
      {sizeNote ? <p className="vq-print-controls__note">{sizeNote}</p> : null}
      {choice === "custom" ? (
        <Stepper
          label={t("print.size.custom.perInch")}
          value={perInch}
          {...cellsPerInch}
          text={t("print.size.custom.count", { count: perInchText(perInch), cellsPlural })}
          onChange={(value) => onSettings({ ...settings, cellMm: 25.4 / value })}
          t={t}
        />
      ) : null}
      {settings.sizing === "perPage" ? (
        <Stepper
          label={t("print.perPage")}
          value={settings.colsPerPage}
          {...colsPerPage}
          step={5}
          text={t("print.perPage.count", { count: settings.colsPerPage, cellsPlural })}
          onChange={(value) => onSettings({ ...settings, colsPerPage: value })}
          t={t}
        />
      ) : null}
      {shown.fill ? (
        <Switch
          label={t("print.fillChartPages")}
          checked={settings.fillChartPages === true}
          onChange={(fillChartPages) => onSettings({ ...settings, fillChartPages })}
          {...(settings.fillChartPages ? { description: t("print.fillChartPages.note") } : {})}
        />
      ) : null}
      <Stepper
        label={t("print.overlap")}
        value={settings.overlap}
        {...overlap}
        step={1}
        text={settings.overlap === 0 ? t("print.overlap.none") : t("print.overlap.count", { count: settings.overlap })}
        onChange={(value) => onSettings({ ...settings, overlap: value })}
        t={t}
      />
      {shown.noStitch ? (
        <SegmentedRow<NoStitchStyle>
          label={t("print.noStitch")}
          shortLabel={t("print.noStitch.short")}
          value={settings.noStitch}
          onChange={(noStitch) => onSettings({ ...settings, noStitch })}
          options={NO_STITCH.map((value) => ({ value, label: t(`print.noStitch.${value}`) }))}
        />
      ) : null}
      {shown.pieceNames ? (
        <Switch
          label={t("print.pieceNames")}
          checked={settings.pieceNames}
          onChange={(pieceNames) => onSettings({ ...settings, pieceNames })}
        />
      ) : null}
      {written ? (
        <>
          <Switch
            label={t("print.include.instructions")}
            checked={settings.sections.instructions}
            disabled={props.writtenReason !== null}
            {...(props.writtenReason !== null ? { description: props.writtenReason } : {})}
            onChange={(on) => onSettings(toggleSection(settings, craft, "instructions", on))}
          />
          <WrittenInChoice {...props.writtenIn} t={t} />
          {settings.sections.instructions && offersDirection(doc) ? <DirectionRow doc={doc} t={t} /> : null}
        </>
      ) : null}
    </fieldset>
  );
}
