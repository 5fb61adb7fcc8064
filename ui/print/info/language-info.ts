import type { Craft } from "../../base/vocabulary";
import { craftTool, type Pattern } from "../../document";
import { upperFirst, type PrintTranslate } from "../wording/wording";
import type { PrintLanguageInfo } from "./info";

const THREAD_CRAFTS: ReadonlySet<Craft> = new Set([
  "crossStitch",
  "diamondPainting",
  "beadLoom",
  "beadPeyote",
  "beadBrick",
]);
/** Crafts whose key lists the pieces themselves (drills), with no thread or yarn. */
const PIECE_CRAFTS: ReadonlySet<Craft> = new Set(["diamondPainting"]);
const CELL_GAUGE_CRAFTS: ReadonlySet<Craft> = new Set([
  "diamondPainting",
  "beadLoom",
  "beadPeyote",
  "beadBrick",
  "weaving",
]);
const WITHOUT_TERMS: ReadonlySet<Craft> = new Set([
  "crossStitch",
  "knitStranded",
  "knitIntarsia",
  "diamondPainting",
  "beadLoom",
  "beadPeyote",
  "beadBrick",
  "weaving",
]);
const CM_PER_INCH = 2.54;
const WEIGHTS = 8;

/** Whether the craft's written rows name US or UK stitch terms. */
const usesStitchTerms = (craft: Craft): boolean => !WITHOUT_TERMS.has(craft);

const round1 = (x: number) => Math.round(x * 10) / 10;
/** Per 4 in to per 10 cm. */
const per10cm = (x: number) => (x * 10) / (4 * CM_PER_INCH);

function oneDecimal(locale: string): Intl.NumberFormat {
  try {
    return new Intl.NumberFormat(locale, { maximumFractionDigits: 1 });
  } catch {
    return new Intl.NumberFormat("en-US", { maximumFractionDigits: 1 });
  }
}

type Words = Readonly<{
  t: PrintTranslate;
  num: (n: number) => string;
  unit: string;
  metric: boolean;
  cellsPlural: string;
}>;

function crossStitchSize(pattern: Pattern, w: Words): { finishedText: string; gaugeText: string } {
  const count = pattern.fabric?.count ?? 0;
  if (!(count > 0)) return { finishedText: "", gaugeText: "" };
  const f = w.metric ? CM_PER_INCH : 1;
  const { cols, rows } = pattern.grid;
  return {
    finishedText: w.t("print.doc.finished", {
      width: w.num(round1((cols / count) * f)),
      height: w.num(round1((rows / count) * f)),
      unit: w.unit,
    }),
    gaugeText: w.t("print.doc.fabric", { count: w.num(count) }),
  };
}

function gaugeWords(craft: Craft, g: NonNullable<Pattern["gauge"]>, w: Words): string {
  const { t, num, metric } = w;
  if (CELL_GAUGE_CRAFTS.has(craft)) {
    const toUnit = (perInch: number) => num(round1(metric ? (perInch * 10) / CM_PER_INCH : perInch));
    const values = {
      across: toUnit(g.stitchesPer4in / 4 / g.cellStitches),
      down: toUnit(g.rowsPer4in / 4 / g.cellRows),
      cellsPlural: w.cellsPlural,
    };
    return t(metric ? "print.doc.gauge.cells.cm" : "print.doc.gauge.cells.in", values);
  }
  if (craft === "c2c") {
    return metric
      ? t("print.doc.gauge.tiles.cm", {
          across: num(round1(per10cm(g.stitchesPer4in) / g.cellStitches)),
          down: num(round1(per10cm(g.rowsPer4in) / g.cellRows)),
        })
      : t("print.doc.gauge.tiles.in", {
          across: num(g.stitchesPer4in / g.cellStitches),
          down: num(g.rowsPer4in / g.cellRows),
        });
  }
  return metric
    ? t("print.doc.gauge.cm", {
        stitches: num(round1(per10cm(g.stitchesPer4in))),
        rows: num(round1(per10cm(g.rowsPer4in))),
      })
    : t("print.doc.gauge.in", { stitches: num(g.stitchesPer4in), rows: num(g.rowsPer4in) });
}

/** The finished size from the fabric count (cross stitch) or the gauge, and the count or gauge as printed; empty without either. */
function sizeAndGauge(pattern: Pattern, w: Words): { finishedText: string; gaugeText: string } {
  if (pattern.craft === "crossStitch") return crossStitchSize(pattern, w);
  const g = pattern.gauge;
  if (!g || !(g.stitchesPer4in > 0) || !(g.rowsPer4in > 0)) return { finishedText: "", gaugeText: "" };
  const { cols, rows } = pattern.grid;
  const sideways =
    (pattern.craft === "graphghan" || pattern.craft === "tapestry") &&
    pattern.instructions.workDirection === "sideToSide";
  const f = w.metric ? CM_PER_INCH : 1;
  const width =
    (sideways ? (cols * g.cellRows * 4) / g.rowsPer4in : (cols * g.cellStitches * 4) / g.stitchesPer4in) * f;
  const height =
    (sideways ? (rows * g.cellStitches * 4) / g.stitchesPer4in : (rows * g.cellRows * 4) / g.rowsPer4in) * f;
  const round = sideways ? round1 : Math.round;
  return {
    finishedText: w.t("print.doc.finished", { width: w.num(round(width)), height: w.num(round(height)), unit: w.unit }),
    gaugeText: gaugeWords(pattern.craft, g, w),
  };
}

/** The weight (0 to 7) a palette entry's yarn records, or null. */
function weightOf(entry: Pattern["palette"][number]): number | null {
  const text = (entry.yarn?.weight ?? "").trim();
  const n = Number(text);
  return text !== "" && Number.isInteger(n) && n >= 0 && n < WEIGHTS ? n : null;
}

/** The one yarn weight every palette entry that records one shares, in words; empty for thread crafts or mixed weights. */
function yarnText(pattern: Pattern, t: PrintTranslate, locale: string): string {
  if (THREAD_CRAFTS.has(pattern.craft)) return "";
  const weights = new Set(pattern.palette.map(weightOf).filter((w) => w !== null));
  if (weights.size !== 1) return "";
  const [weight] = weights;
  return upperFirst(t(`yarnWeight.${weight}`), locale);
}

/** Cells that are worked: an empty cell (key 0, as every no-stitch cell is) is no stitch. */
function stitchedCells(cells: Uint16Array): number {
  let n = 0;
  for (let i = 0; i < cells.length; i++) if (cells[i] !== 0) n++;
  return n;
}

/**
 * What the chart is, in words of the document's language: the chart's own
 * texts as stored, its size, finished size and gauge, the craft's nouns and
 * the kicker above the title. Numbers in the document's locale, at most
 * one decimal.
 */
export function buildLanguageInfo(translate: PrintTranslate, pattern: Pattern, locale: string): PrintLanguageInfo {
  const t = translate;
  const { craft, grid, meta } = pattern;
  const format = oneDecimal(locale);
  const num = (n: number) => format.format(n);
  const cellsPlural = t(`noun.cellsPlural.${craft}`);
  const metric = pattern.units === "metric";
  const terms = pattern.instructions.terms;
  const craftName = t(`craft.${craft}.short`);
  const stitched = stitchedCells(pattern.cells);
  return {
    title: meta.title,
    designer: meta.designer,
    copyright: meta.copyright,
    notes: meta.notes,
    kicker: usesStitchTerms(craft)
      ? t("print.doc.kicker.terms", { craft: craftName, terms })
      : t("print.doc.kicker", { craft: craftName }),
    sizeText: t("print.doc.size", { cols: num(grid.cols), rows: num(grid.rows), cellsPlural }),
    gridText: t("print.doc.gridSize", { cols: num(grid.cols), rows: num(grid.rows) }),
    ...sizeAndGauge(pattern, { t, num, unit: t(metric ? "unit.cm" : "unit.in"), metric, cellsPlural }),
    totalText: stitched > 0 ? t(`noun.cells.${craft}`, { count: stitched }) : "",
    countHeader: upperFirst(cellsPlural, locale),
    cellNoun: t(`noun.cell.${craft}`),
    cellsPlural,
    material: PIECE_CRAFTS.has(craft) ? "cells" : THREAD_CRAFTS.has(craft) ? "thread" : "yarn",
    yarnText: yarnText(pattern, t, locale),
    notionsText: (meta.notions ?? "").trim(),
    tool: craftTool(craft),
    instructionsTag: usesStitchTerms(craft) ? t("print.doc.termsTag", { terms }) : "",
  };
}
