// Reader of plain yarn chart (".chart") files. It refuses a file whose grid
// it cannot verify; what it skipped or doubted becomes a warning.
import type { Rgb } from "../../base/vocabulary";
import { ensureRange, skippedSection, type SkippedSection } from "../format/import-safety";
import { cleanFieldText, decodeWindows1252 } from "../embroidery/text";
import { ascii, fits, u16 } from "./bytes";
import { ChartReadError } from "./errors";
import { CHART_FILE_LIMIT, type ImportWarning, type YarnChart, type YarnChartColor } from "./types";

const SIGNATURE = ascii("An Ursa Software File,");
const SCRAMBLED = ascii("Ursa Version ");
const HEADER_TEXT = 29;
const PALETTE_AT = 1057;
const RECORD = 341;
const MAX_PALETTE = 4096;
const GAP_SEARCH = 1_048_576;
const BUDGET = 8_388_608;

const startsWith = (b: Uint8Array, at: number, s: Uint8Array): boolean =>
  fits(b, at, s.length) && s.every((c, i) => b[at + i] === c);

export const isYarnChartFile = (bytes: Uint8Array): boolean => startsWith(bytes, 4, SIGNATURE);
export const isScrambledChartFile = (bytes: Uint8Array): boolean => startsWith(bytes, 0, SCRAMBLED);

const text = (b: Uint8Array, at: number, size: number): string => cleanFieldText(decodeWindows1252(b, at, size)).trim();
const rgbAt = (b: Uint8Array, at: number): Rgb => ({ r: b[at], g: b[at + 1], b: b[at + 2] });

/** Checks a grid candidate; counts the work against a shared budget. */
class GridCheck {
  private spent = 0;
  constructor(
    private readonly b: Uint8Array,
    private readonly cols: number,
    private readonly rows: number,
  ) {}

  get size(): number {
    return this.rows * (this.cols + 5);
  }

  valid(g: number, paletteSize: number): boolean {
    if (g < PALETTE_AT + 1) return false;
    ensureRange(this.b, g, this.size, "chart rows");
    const stride = this.cols + 5;
    for (let r = 0; r < this.rows; r++) {
      const at = g + r * stride;
      this.spend(2);
      if (u16(this.b, at) !== r) return false;
      for (let c = 0; c < this.cols; c++) {
        this.spend(1);
        if (this.b[at + 4 + c] > paletteSize) return false;
      }
    }
    return true;
  }

  private spend(cost: number): void {
    this.spent += cost;
    if (this.spent > BUDGET)
      throw new ChartReadError("corrupt", "The grid boundary is ambiguous and cannot be safely verified.");
  }
}

const recordsStartWithFlag = (b: Uint8Array, count: number): boolean => {
  for (let i = 0; i < count; i++) if (b[PALETTE_AT + i * RECORD] !== 0xff) return false;
  return true;
};

/** Where the palette ends and the grid starts: {grid offset, palette size, skipped gap}. */
function locateGrid(b: Uint8Array, check: GridCheck, declared: number): { g: number; p: number; gap?: SkippedSection } {
  const gEnd = b.length - check.size;
  const room = gEnd - 1 - PALETTE_AT;
  if (room >= 0 && room % RECORD === 0) {
    const p = room / RECORD;
    const trusted = p <= MAX_PALETTE && recordsStartWithFlag(b, p) && check.valid(gEnd, p);
    if (trusted && !(p < 256 && declared >= 1 && declared < p)) return { g: gEnd, p };
  }
  const e = PALETTE_AT + RECORD * declared;
  if (b.length <= e)
    throw new ChartReadError("corrupt", "The palette is incomplete; stitch colours cannot be verified.");
  if (!recordsStartWithFlag(b, declared))
    throw new ChartReadError("corrupt", "The palette records cannot be verified.");
  const matches: number[] = [];
  const last = Math.min(gEnd, e + GAP_SEARCH);
  for (let g = e + 1; g <= last; g++) {
    if (b[g] !== 0 || b[g + 1] !== 0 || !check.valid(g, declared)) continue;
    matches.push(g);
    if (matches.length > 1)
      throw new ChartReadError("corrupt", "More than one grid boundary matches; stitch positions cannot be verified.");
  }
  if (matches.length === 0) {
    throw new ChartReadError(
      "corrupt",
      "The stitch grid is incomplete or its row positions and colour references cannot be verified.",
    );
  }
  const g = matches[0];
  return {
    g,
    p: declared,
    gap: g > e + 1 ? skippedSection("unknown section before grid", e + 1, g - e - 1) : undefined,
  };
}

export function readYarnChart(bytes: Uint8Array): YarnChart {
  const b = bytes;
  if (b.length > CHART_FILE_LIMIT)
    throw new ChartReadError("tooBig", `Chart file is ${b.length} bytes, over the ${CHART_FILE_LIMIT} limit.`);
  if (isScrambledChartFile(b)) {
    throw new ChartReadError("obfuscated", "This chart file keeps its body scrambled; it is not read.");
  }
  if (!isYarnChartFile(b)) throw new ChartReadError("notAChartFile", "Bytes do not start with a chart-file signature.");
  if (b.length < PALETTE_AT)
    throw new ChartReadError("corrupt", `File is ${b.length} bytes, too short to hold a header.`);

  const warnings: ImportWarning[] = [];
  const skipped: SkippedSection[] = [];
  for (let i = HEADER_TEXT; i < HEADER_TEXT + 512; i++) {
    if (b[i] !== 0 && b[i] !== 32) {
      skipped.push(skippedSection("unrecognised header text", HEADER_TEXT, 512));
      break;
    }
  }
  const version = u16(b, 26);
  if (version !== 1) {
    warnings.push({
      kind: "unverifiedVersion",
      detail: `Container version ${version}; only version 1 has been checked against a real file. Decoded with the version 1 layout.`,
    });
  }
  const cols = u16(b, 695);
  const rows = u16(b, 697);
  if (cols < 1 || cols > 2000 || rows < 1 || rows > 2000)
    throw new ChartReadError("badGrid", `Grid ${cols}x${rows} is empty or over the 2000 limit.`);
  const declared = b[715];

  const check = new GridCheck(b, cols, rows);
  const { g, p, gap } = locateGrid(b, check, declared);
  if (gap) skipped.push(gap);
  const gridEnd = g + check.size;
  if (gridEnd < b.length) skipped.push(skippedSection("unknown trailing section", gridEnd, b.length - gridEnd));
  if (p < 256 && p !== declared) {
    warnings.push({
      kind: "paletteCountMismatch",
      detail: `The header declares ${declared} colours; the file has room for ${p}. The file's own length was believed.`,
    });
  }
  const sep = b[g - 1];
  if (sep !== 0xff) {
    skipped.push(skippedSection("unrecognised palette separator", g - 1, 1));
    warnings.push({
      kind: "unexpectedSeparator",
      detail: `Expected 0xff between the palette and the cells, found 0x${sep.toString(16).padStart(2, "0")}. The grid was read anyway.`,
    });
  }
  if (b[716] !== 0 || !recordsStartWithFlag(b, p)) {
    throw new ChartReadError("corrupt", "The palette boundary cannot be verified; stitch colours may be shifted.");
  }

  const palette: YarnChartColor[] = [];
  for (let i = 0; i < p; i++) {
    const at = PALETTE_AT + i * RECORD;
    const first = rgbAt(b, at + 1);
    const second = rgbAt(b, at + 7);
    if (first.r !== second.r || first.g !== second.g || first.b !== second.b) {
      warnings.push({
        kind: "threadCopiesDisagree",
        detail: `Colour ${i + 1} stores two different values for itself (${first.r},${first.g},${first.b} and ${second.r},${second.g},${second.b}); the first was used.`,
      });
    }
    palette.push({ code: text(b, at + 15, 20), name: text(b, at + 35, 30), rgb: first });
  }

  const cells = new Uint8Array(cols * rows);
  const stride = cols + 5;
  let oddHeaders = 0;
  for (let r = 0; r < rows; r++) {
    const at = g + r * stride;
    if (b[at + 2] !== 1 || b[at + 3] !== 0) {
      oddHeaders++;
      skipped.push(skippedSection("unrecognised row header fields", at + 2, 2));
    }
    if (b[at + 4 + cols] !== 0) skipped.push(skippedSection("unrecognised row trailer", at + 4 + cols, 1));
    cells.set(b.subarray(at + 4, at + 4 + cols), r * cols);
  }
  if (oddHeaders > 0) {
    warnings.push({
      kind: "unexpectedRowHeader",
      detail: `${oddHeaders} of ${rows} row headers held values we have not seen before; the cells were read anyway.`,
    });
  }
  return { cols, rows, palette, cells, title: text(b, 541, 100), warnings, skippedSections: skipped };
}
