import type { CornerId, EdgeId } from "../model/types";
import type { WordingContext } from "./context";

/** The writer families whose blank squares get their own advice. */
export type AdviceFamily = "c2c" | "rows" | "beads" | "peyote" | "brick" | "weaving" | "granny" | "tunisian";

/** One colour key line: the label, the name, optional yarn detail and the count already worded by kind. */
export interface KeyLineWords {
  readonly label: string;
  readonly name: string;
  readonly detail: string;
  readonly count: string;
}

export interface DyeLotHolding {
  readonly lot: string;
  readonly skeins: number;
}

/** Headings, run and key layouts, warnings and dye-lot advice. */
export function layoutMembers(ctx: WordingContext) {
  const m = ctx.message.bind(ctx);
  const run = (key: "runCountFirst" | "runCountAfterX" | "runBraced" | "runCompact") => (n: number, label: string) =>
    m(key, { n, label });
  return {
    colorsHeading: m("colorsHeading"),
    rowsHeading: m("rowsHeading"),
    notesHeading: m("notesHeading"),
    abbreviationsHeading: m("abbreviationsHeading"),
    yarnHeading: m("yarnHeading"),
    abbreviationLine: (abbr: string, meaning: string) => m("abbreviationLine", { abbr, meaning }),
    foundationStitch: (name: string) => m("foundationStitch", { name }),
    /** The corners a C2C row reaches, and the edges the next row grows and shrinks along. */
    cornerNote: (corners: readonly CornerId[], increaseEdges: readonly EdgeId[], decreaseEdges: readonly EdgeId[]) =>
      m("cornerNote", {
        corners: ctx.joinNames(corners.map((id) => m(`listCorner.${id}`))),
        inc: ctx.joinNames(increaseEdges.map((id) => m(`listEdge.${id}`))),
        dec: ctx.joinNames(decreaseEdges.map((id) => m(`listEdge.${id}`))),
        incCount: increaseEdges.length,
        decCount: decreaseEdges.length,
        hasInc: increaseEdges.length > 0,
        hasDec: decreaseEdges.length > 0,
      }),
    runCountFirst: run("runCountFirst"),
    runCountAfterX: run("runCountAfterX"),
    runBraced: run("runBraced"),
    runCompact: run("runCompact"),
    /** The qualifiers after a row number; empty for none. */
    qualifierList: (items: readonly string[]) =>
      items.length ? m("qualifierList", { items: items.join(ctx.raw("qualifierSeparator")) }) : "",
    totalSuffix: (text: string) => m("totalSuffix", { text }),
    keyLine: (line: KeyLineWords) =>
      m("keyLine", {
        same: line.label === line.name,
        label: line.label,
        name: line.name,
        hasDetail: line.detail !== "",
        detail: line.detail,
        count: line.count,
      }),
    /** A yarn key line; the label goes in front only when one is given. */
    yarnKeyLine: (label: string | null, fields: readonly string[]) =>
      m("yarnKeyLine", {
        hasLabel: label !== null,
        label: label ?? "",
        fields: fields.join(ctx.raw("fieldSeparator")),
      }),
    colorCode: (code: string) => m("colorCode", { code }),
    colorNameCode: (name: string, code: string) => m("colorNameCode", { name, code }),
    colorFull: (name: string, inside: string) => m("colorFull", { name, inside }),
    dedupeLabel: (label: string, n: number) => m("dedupeLabel", { label, n }),
    warnEmptyCells: (cells: number, rows: readonly number[], family: AdviceFamily) =>
      m("warnEmptyCells", {
        cells,
        advice: m(`emptyCellAdvice.${family}`),
        rowCount: rows.length,
        rows: ctx.rowList(rows),
        blank: m("blank"),
      }),
    warnUnknownKey: (key: number) => m("warnUnknownKey", { key }),
    warnDuplicateLabel: (label: string, renamed: string) => m("warnDuplicateLabel", { label, renamed }),
    warnTooManyCarried: (rows: readonly number[], max: number) =>
      m("warnTooManyCarried", { count: rows.length, max, rows: ctx.rowList(rows) }),
    warnNoColors: m("warnNoColors"),
    dyeLotNotNeeded: (color: string) => m("dyeLotNotNeeded", { color }),
    dyeLotNoneOwned: (color: string, needed: number) => m("dyeLotNoneOwned", { color, needed }),
    dyeLotSingle: (color: string, lot: string, owned: number, needed: number) =>
      m("dyeLotSingle", { color, lot, owned, needed }),
    dyeLotUnknown: (color: string, owned: number, needed: number) => m("dyeLotUnknown", { color, owned, needed }),
    /** Advice when no one lot covers the need: the lots held (largest first), skeins without a lot, and what to buy. */
    dyeLotBuyMore: (advice: {
      color: string;
      lots: readonly DyeLotHolding[];
      unknownSkeins: number;
      buy: number;
      bestLot: string;
      enough: boolean;
    }) => {
      const holdings = advice.lots.map((h, i) =>
        m(i === 0 ? "dyeLotHoldingFirst" : "dyeLotHolding", { skeins: h.skeins, lot: h.lot }),
      );
      if (advice.unknownSkeins > 0) holdings.push(m("dyeLotHoldingUnknown", { n: advice.unknownSkeins }));
      return m("dyeLotBuyMore", {
        color: advice.color,
        holdings: ctx.joinNames(holdings),
        buy: advice.buy,
        bestLot: advice.bestLot,
        enough: advice.enough,
      });
    },
  };
}
