// Small garment piece charts for the garment print tests: a record of the
// garment "jacket" in M, cells as digits, yarns of one brand.
import { GARMENT_PIECE_KEY, type PaletteEntry, type Pattern, type YarnInfo } from "../../document";
import { chart, entry } from "../../document/testing/fixtures";

export const NAVY = { r: 24, g: 24, b: 70 };
export const OAT = { r: 221, g: 219, b: 208 };
export const yarn = (extra: Partial<YarnInfo> = {}): YarnInfo => ({
  brand: "Acme",
  line: "Worsted",
  yardsPerSkein: 200,
  ...extra,
});
export const navy = (key: number, extra: Partial<PaletteEntry> = {}) =>
  entry(key, { name: "Navy", abbrev: "N", rgb: NAVY, yarn: yarn(), ...extra });
export const oat = (key: number, extra: Partial<PaletteEntry> = {}) =>
  entry(key, { name: "Oat", abbrev: "O", rgb: OAT, yarn: yarn(), ...extra });

export interface PieceSpec {
  readonly id?: string;
  readonly qty?: number;
  readonly cells?: string;
  readonly cols?: number;
  readonly palette?: readonly PaletteEntry[];
  readonly yardsPerCell?: number;
  readonly notes?: string;
  readonly title?: string;
  readonly record?: Readonly<Record<string, unknown>>;
}

/** A garment piece chart: cells as digits, row 0 at the top. */
export function piece(spec: PieceSpec = {}): Pattern {
  const cells = (spec.cells ?? "1111").replace(/\s+/g, "");
  const cols = spec.cols ?? 4;
  const base = chart({ cols, rows: cells.length / cols, colors: 1, craft: "graphghan", cells });
  const id = spec.id ?? "back";
  return {
    ...base,
    meta: { ...base.meta, title: spec.title ?? id, notes: spec.notes ?? "" },
    gauge: {
      stitchesPer4in: 14,
      rowsPer4in: 16,
      cellStitches: 1,
      cellRows: 1,
      ...(spec.yardsPerCell ? { yardsPerCell: spec.yardsPerCell } : {}),
    },
    palette: spec.palette ?? [navy(1)],
    extensions: {
      [GARMENT_PIECE_KEY]: {
        version: 1,
        garmentId: "jacket",
        size: "M",
        pieceId: id,
        qty: spec.qty ?? 1,
        worked: "bottomUp",
        sectionByColumn: [],
        keyOfSection: { body: 1 },
        notches: [],
        zones: {},
        pieceName: id,
        input: {},
        ...spec.record,
      },
    },
  };
}
