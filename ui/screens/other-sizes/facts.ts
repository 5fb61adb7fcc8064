// What a card says of its size: its name and cells, whether it can be had,
// and the notes of its result.
import type { Pattern } from "../../document";
import type { ResizeResult } from "../../print";
import type { Translate } from "../../shell/text";
import { chartYardage, CM_PER_INCH } from "../../yarn";
import type { ChoiceGrid, SizeChoice } from "./compute";
import { presetName } from "./settings";

/** A card's name: the preset (or "Custom") and its size in the user's units, or "Custom" and its cells. */
export function cardName(choice: SizeChoice, metric: boolean, t: Translate): string {
  if ("cells" in choice) return `${t("sizes.custom")} ${choice.cells.cols} × ${choice.cells.rows}`;
  const { width, length, unit } = choice.size;
  const want = metric ? "cm" : "in";
  const inUnit = (value: number) =>
    unit === want ? value : Math.round(want === "cm" ? value * CM_PER_INCH : value / CM_PER_INCH);
  return t("sizes.presetLabel", {
    label: choice.label === "" ? t("sizes.custom") : presetName(choice, t),
    w: inUnit(width),
    h: inUnit(length),
    unit: t(`sizes.unit.${want}`),
  });
}

export const cellsText = (grid: { readonly cols: number; readonly rows: number }, t: Translate): string =>
  t("sizes.cells", { cols: grid.cols, rows: grid.rows, unit: t("sizes.custom.cells") });

type Estimate = ReturnType<typeof chartYardage>;

/** The yarn a chart takes: whole skeins when every colour's skein is known, else yards, else its ratio to this chart. */
export function yarnFact(estimate: Estimate, ratio: number | null, t: Translate): string | null {
  if (estimate) {
    const skeins = estimate.perColor.reduce((sum, row) => sum + (row.skeins ?? 0), 0);
    const everySkein = estimate.perColor.every((row) => row.skeins !== undefined);
    if (skeins > 0 && everySkein) return t("sizes.skeins", { count: skeins });
    return t("sizes.yards", { yards: Math.round(estimate.totalYards) });
  }
  return ratio !== null && ratio > 0 ? t("sizes.ratio", { ratio: Math.round(ratio * 10) / 10 }) : null;
}

export const chartYarnFact = (chart: Pattern, t: Translate): string | null => yarnFact(chartYardage(chart), null, t);

export type FactTone = "bad" | "ok" | "note" | "plain";

export interface Fact {
  readonly tone: FactTone;
  readonly text: string;
}

/** Why a choice gets no result: the same size, too big, failed, or none while it is still being worked out. */
export type CardState =
  | { readonly kind: "same" }
  | { readonly kind: "tooBig"; readonly cols: number; readonly rows: number }
  | { readonly kind: "failed" }
  | { readonly kind: "computing" }
  | { readonly kind: "done"; readonly result: ResizeResult };

export function cardState(
  chart: Pattern,
  target: ChoiceGrid,
  limits: { readonly maxCols: number; readonly maxRows: number },
  result: ResizeResult | undefined,
  failed: boolean,
): CardState {
  if (target.cols === chart.grid.cols && target.rows === chart.grid.rows) return { kind: "same" };
  if (target.cols > limits.maxCols || target.rows > limits.maxRows)
    return { kind: "tooBig", cols: target.cols, rows: target.rows };
  if (result) return { kind: "done", result };
  return failed ? { kind: "failed" } : { kind: "computing" };
}

/** The facts of a card, in the order they are shown. */
export function cardFacts(state: CardState, t: Translate): Fact[] {
  switch (state.kind) {
    case "same":
      return [{ tone: "plain", text: t("sizes.same") }];
    case "tooBig":
      return [{ tone: "bad", text: t("sizes.tooBig", { cols: state.cols, rows: state.rows }) }];
    case "failed":
      return [{ tone: "bad", text: t("sizes.failed") }];
    case "computing":
      return [];
  }
  const { result } = state;
  const facts: Fact[] = [];
  const yarn = yarnFact(result.yarn.estimate, result.yarn.ratio, t);
  if (yarn) facts.push({ tone: "plain", text: yarn });
  if (result.rows.state === "verified") facts.push({ tone: "ok", text: t("sizes.rowsOk") });
  if (result.rows.state === "failed")
    facts.push({ tone: "bad", text: t("sizes.rowsFailedAt", { row: result.rows.row }) });
  if (result.text.some((report) => report.tooSmall)) facts.push({ tone: "bad", text: t("sizes.tooSmallText") });
  if (result.detailAtRisk) facts.push({ tone: "note", text: t("sizes.detail") });
  if (result.text.some((report) => report.how === "resampled"))
    facts.push({ tone: "note", text: t("sizes.textResampled") });
  else if (result.text.length > 0) facts.push({ tone: "note", text: t("sizes.textRestitched") });
  if (result.padTooSmall) facts.push({ tone: "note", text: t("sizes.keep.padSmall") });
  return facts;
}
