// Reader of PCStitch ".pat" charts: the common start and the older
// fixed-width layout. The reader would rather refuse a file than bring in
// stitches it cannot account for; guesses and skips become warnings.
import type { Rgb } from "../../base/vocabulary";
import { skippedSection, type SkippedSection } from "../format/import-safety";
import { richTextToPlain } from "../embroidery/rich-text";
import { ascii, findBytes, fits, plural, printable, u16, u32 } from "./bytes";
import { PatReadError } from "./errors";
import { MAX_OUTLINES, outlineShortfall, readOutlines, type RawOutline } from "./outline";
import { decodeWindows1252 } from "../embroidery/text";
import { nonSquareWarning, threadText } from "./pcstitch-common";
import { readLengthPrefixed } from "./pcstitch-fields";
import { CHART_FILE_LIMIT, type ImportWarning, type PcStitchChart, type PcStitchThread, type StitchRun } from "./types";

const HEADER = /^PCStitch ([A-Za-z0-9]+) Pattern File/;
const PALETTE_MARKER = ascii("PCStitch Floss Palette!!!}");
const SEARCH = 8_388_608;
const THREAD = 250;
const MAX_THREADS = 4096;
const MAX_RUNS = 250_000;
const GRID_REFUSAL =
  "The stitch grid cannot be verified: its length, end marker, stitch types, or colour references are invalid.";

const corrupt = (message: string): PatReadError => new PatReadError("corrupt", message);

/** The header text and its length, or null when the file is not a chart of this kind. */
function headerOf(b: Uint8Array): { version: string; h: number } | null {
  let text = "";
  for (let i = 0; i < Math.min(56, b.length) && b[i] !== 0; i++) text += String.fromCharCode(b[i]);
  const m = HEADER.exec(text);
  return m ? { version: m[1], h: m[0].length } : null;
}

export const isPcStitchFile = (bytes: Uint8Array): boolean => headerOf(bytes) !== null;

export function readPcStitchChart(bytes: Uint8Array): PcStitchChart {
  if (bytes.length > CHART_FILE_LIMIT) throw new PatReadError("tooBig", "Chart files are limited to 32 MB.");
  const header = headerOf(bytes);
  if (!header) throw new PatReadError("notAChartFile", "Not a chart file we can read.");
  const warnings: ImportWarning[] = [];
  if (header.version !== "7" && header.version !== "B") {
    warnings.push({
      kind: "unverifiedVersion",
      detail: `The file says format version ${header.version}; checked against real files: 7, B.`,
    });
  }
  const at = header.h + 8;
  const length = fits(bytes, at, 4) ? u32(bytes, at) : 0;
  if (length >= 1 && length <= 128 && fits(bytes, at + 4, length) && printable(bytes, at + 4, length)) {
    return readLengthPrefixed(bytes, at + 4 + length, warnings);
  }
  return readFixedWidth(bytes, warnings);
}

const rgbAt = (b: Uint8Array, at: number): Rgb => ({ r: b[at], g: b[at + 1], b: b[at + 2] });
const sameRgb = (a: Rgb, c: Rgb): boolean => a.r === c.r && a.g === c.g && a.b === c.b;

/** The two header strings from 282: the notes, or null when they do not fit. */
function readHeaderNotes(b: Uint8Array): { notes: string; end: number } | null {
  let pos = 282;
  let notes = "";
  for (let i = 0; i < 2; i++) {
    if (!fits(b, pos, 2)) return null;
    const n = u16(b, pos);
    if (!fits(b, pos + 2, n)) return null;
    if (i === 1) notes = decodeWindows1252(b, pos + 2, n);
    pos += 2 + n;
  }
  return { notes, end: pos };
}

function readThreads(b: Uint8Array, from: number, count: number): { palette: PcStitchThread[]; disagreeing: number } {
  const palette: PcStitchThread[] = [];
  let disagreeing = 0;
  for (let i = 0; i < count; i++) {
    const at = from + i * THREAD;
    const code1 = threadText(b, at + 33, 10);
    const code2 = threadText(b, at + 233, 10);
    const name1 = threadText(b, at + 43, 30);
    const name2 = threadText(b, at + 199, 30);
    const rgb = rgbAt(b, at + 229);
    if (code1 !== code2 || name1 !== name2 || !sameRgb(rgbAt(b, at + 77), rgb)) disagreeing++;
    palette.push({
      brandCode: threadText(b, at, 3),
      brand: threadText(b, at + 3, 30),
      code: code2 || code1,
      name: name2 || name1,
      rgb,
    });
  }
  return { palette, disagreeing };
}

function readFixedWidth(b: Uint8Array, warnings: ImportWarning[]): PcStitchChart {
  if (b.length < 284) throw corrupt("The file is too short to hold a chart header.");
  const skipped: SkippedSection[] = [];
  const cols = u16(b, 264);
  const rows = u16(b, 266);
  if (cols < 1 || cols > 2000 || rows < 1 || rows > 2000)
    throw new PatReadError("badGrid", `The chart says it is ${cols}×${rows}, which is not a grid we can build.`);
  const countX = u16(b, 268);
  const countY = u16(b, 270);
  if (countX !== countY) warnings.push(nonSquareWarning(countX, countY));
  const fabricColor = rgbAt(b, 272);

  const header = readHeaderNotes(b);
  if (!header)
    warnings.push({
      kind: "creditsUnreadable",
      detail: "The notes could not be read; the chart data was checked separately.",
    });
  const pos = header?.end ?? 282;
  const marker = findBytes(b, PALETTE_MARKER, pos, SEARCH + PALETTE_MARKER.length);
  if (marker < 0) throw corrupt("The palette section is missing or not where it should be.");
  if (marker - pos !== 8) {
    warnings.push({
      kind: "unexpectedPadding",
      detail: `${marker - pos} bytes sat between the notes and the palette, not the usual 8.`,
    });
    skipped.push(skippedSection("unknown header section", pos, marker - pos));
  }
  const countAt = marker + PALETTE_MARKER.length + 3;
  if (!fits(b, countAt, 2)) throw corrupt("The file ends before the palette count.");
  const count = u16(b, countAt);
  if (count > MAX_THREADS || !fits(b, countAt + 2, count * THREAD))
    throw corrupt("The palette count does not fit the file; stitch colours cannot be verified.");
  const { palette, disagreeing } = readThreads(b, countAt + 2, count);
  if (disagreeing > 0) {
    warnings.push({
      kind: "threadCopiesDisagree",
      detail: `${disagreeing} ${plural(disagreeing, "thread", "threads")} stored two different descriptions of itself; the second was used.`,
    });
  }

  let at = countAt + 2 + count * THREAD;
  const total = cols * rows;
  const runs: StitchRun[] = [];
  let covered = 0;
  let ended = false;
  let bad = false;
  while (runs.length < MAX_RUNS && fits(b, at, 4)) {
    const length = u16(b, at);
    const index = b[at + 2];
    const type = b[at + 3];
    at += 4;
    if (length === 0) {
      ended = true;
      break;
    }
    if (type !== 255 && type !== 1) bad = true;
    if (type === 1 && (index < 1 || index > count)) bad = true;
    if (covered < total) runs.push({ at: covered, length: Math.min(length, total - covered), index, type });
    covered += length;
  }
  if (!ended || bad || covered !== total) throw corrupt(GRID_REFUSAL);

  let backstitch: ReturnType<typeof readOutlines> = [];
  let end = at;
  if (fits(b, at, 8)) {
    const countField = at + 4;
    const claimed = u32(b, countField);
    const fit = Math.floor((b.length - countField - 4) / 14);
    const readable = Math.min(claimed, MAX_OUTLINES, fit);
    if (readable < claimed) {
      outlineShortfall(claimed, readable, readable < fit, countField, b.length, warnings, skipped);
      end = b.length;
    } else {
      const records: RawOutline[] = [];
      for (let i = 0; i < claimed; i++) {
        const r = countField + 4 + i * 14;
        const n = (k: number) => u16(b, r + 2 * k);
        records.push({
          offset: r,
          size: 14,
          x0: n(0),
          y0: n(1),
          sub0: n(2),
          x1: n(3),
          y1: n(4),
          sub1: n(5),
          index: n(6),
        });
      }
      backstitch = readOutlines(records, { cols, rows, paletteSize: count, origin: 1 }, warnings, skipped);
      end = countField + 4 + claimed * 14;
    }
  }
  const rest = b.length - end;
  const endMark = rest === 4 && u32(b, end) === 0;
  if (rest > 0 && !endMark) skipped.push(skippedSection("unknown trailing section", end, rest));

  return {
    layout: "fixedWidth",
    cols,
    rows,
    countX,
    fabricColor,
    palette,
    runs,
    fractional: [],
    backstitch,
    notes: header ? richTextToPlain(header.notes, 8192) : "",
    title: "",
    designer: "",
    copyright: "",
    warnings,
    skippedSections: skipped,
  };
}
