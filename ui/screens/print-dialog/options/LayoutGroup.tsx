import type { Margin, PrintSettings } from "../../../print";
import type { Translate } from "../../../shell/text";
import { SegmentedRow, SelectRow } from "./fields";
import { Stepper } from "./Stepper";

export interface PageRangeState {
  readonly mode: "all" | "range";
  readonly from: number;
  readonly to: number;
}

/** The range as the Pages choice sets it: "Some" coming from all starts at page 1 and runs to the last page. */
export function chooseRangeMode(
  range: PageRangeState,
  mode: PageRangeState["mode"],
  pageCount: number,
): PageRangeState {
  if (mode === range.mode) return range;
  return mode === "range" ? { mode, from: 1, to: Math.max(1, pageCount) } : { ...range, mode };
}

const MARGINS: readonly Margin[] = ["narrow", "normal", "wide"];

export interface LayoutGroupProps {
  readonly settings: PrintSettings;
  readonly onSettings: (settings: PrintSettings) => void;
  readonly pageCount: number;
  readonly range: PageRangeState;
  readonly onRange: (range: PageRangeState) => void;
  readonly t: Translate;
}

/** The page layout: the margins, and which pages print once there are several. */
export function LayoutGroup({ settings, onSettings, pageCount, range, onRange, t }: LayoutGroupProps) {
  const last = Math.max(1, pageCount);
  return (
    <fieldset className="vq-print-controls__group">
      <legend>{t("print.more.layout")}</legend>
      <SelectRow<Margin>
        label={t("print.margin")}
        value={settings.margin}
        options={MARGINS.map((v) => [v, t(`print.margin.${v}`)])}
        onChange={(margin) => onSettings({ ...settings, margin })}
      />
      {pageCount >= 2 ? (
        <>
          <SegmentedRow<PageRangeState["mode"]>
            label={t("print.pages")}
            value={range.mode}
            onChange={(mode) => onRange(chooseRangeMode(range, mode, pageCount))}
            options={[
              { value: "all", label: t("print.pages.all", { count: pageCount }) },
              { value: "range", label: t("print.pages.range") },
            ]}
          />
          {range.mode === "range" ? (
            <>
              <Stepper
                label={t("print.pages.from")}
                value={range.from}
                min={1}
                max={Math.min(range.to, last)}
                step={1}
                text={t("print.pages.page", { page: range.from })}
                onChange={(from) => onRange({ mode: "range", from, to: Math.min(last, Math.max(range.to, from)) })}
                t={t}
              />
              <Stepper
                label={t("print.pages.to")}
                value={range.to}
                min={range.from}
                max={last}
                step={1}
                text={t("print.pages.page", { page: range.to })}
                onChange={(to) => onRange({ mode: "range", from: Math.min(range.from, to), to })}
                t={t}
              />
            </>
          ) : null}
        </>
      ) : null}
    </fieldset>
  );
}
