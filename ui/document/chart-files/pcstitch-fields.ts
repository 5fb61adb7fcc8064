// The newer, length-prefixed layout of cross-stitch chart files: fields with
// their own lengths, a palette found by its marker text, and cell records
// that state their own positions, which decide the grid's orientation.
import { richTextToPlain } from "../embroidery/rich-text";
import { skippedSection, type SkippedSection } from "../format/import-safety";
import { ascii, findBytes, fits, printable, u16, u32 } from "./bytes";
import { PatReadError } from "./errors";
import { MAX_OUTLINES, outlineShortfall, readOutlines, type RawOutline } from "./outline";
import { nonSquareWarning, threadText } from "./pcstitch-common";
import type { HalfStitch, ImportWarning, PcStitchChart, PcStitchThread, StitchRun } from "./types";

const MARKER = Uint8Array.of(0xbf, 0xad, 0x01, 0x00);
const FLOSS = ascii("Floss Palette");
const PROGRAM = ascii("PCStitch ");
const SEARCH = 8_388_608;
const NOTES_MAX = 4_194_304;
const MAX_THREADS = 4096;
const MAX_RECORDS = 250_000;
const GRID_REFUSAL =
  "The stitch grid cannot be verified: its length, positions, stitch types, or colour references are invalid.";
const corrupt = (message: string): PatReadError => new PatReadError("corrupt", message);

/** Reads fields from a position; every read past the end is a refusal. */
class Fields {
  constructor(
    private readonly b: Uint8Array,
    public pos: number,
  ) {}

  need(n: number): void {
    if (!fits(this.b, this.pos, n)) throw corrupt("The chart header ends in the middle of a field.");
  }
  skip(n: number): void {
    this.need(n);
    this.pos += n;
  }
  u32(): number {
    this.need(4);
    const v = u32(this.b, this.pos);
    this.pos += 4;
    return v;
  }
  text(): string {
    const n = this.u32();
    if (n > 4096) throw corrupt(`A text field claims ${n} bytes, which no chart file uses.`);
    this.need(n);
    const s = threadText(this.b, this.pos, n);
    this.pos += n;
    return s;
  }
  raw(limit: number): string {
    const n = this.u32();
    if (n > limit) throw corrupt(`A text field claims ${n} bytes, which is more than we will read.`);
    this.need(n);
    let s = "";
    for (let i = 0; i < n; i++) s += String.fromCharCode(this.b[this.pos + i]);
    this.pos += n;
    return s;
  }
  color(): { r: number; g: number; b: number } {
    this.need(4);
    const at = this.pos;
    this.pos += 4;
    return { r: this.b[at + 1], g: this.b[at + 2], b: this.b[at + 3] };
  }
}

/** A text field of `min`..`max` printable bytes at `at`; its end, or -1. */
function printableField(b: Uint8Array, at: number, min: number, max: number): number {
  if (!fits(b, at, 4)) return -1;
  const n = u32(b, at);
  return n >= min && n <= max && fits(b, at + 4, n) && printable(b, at + 4, n) ? at + 4 + n : -1;
}

/** The thread record signature: code, name, 6 bytes, brand code. */
function hasSignature(b: Uint8Array, at: number): boolean {
  const a = printableField(b, at, 0, 48);
  const c = a < 0 ? -1 : printableField(b, a, 1, 160);
  return c >= 0 && printableField(b, c + 6, 1, 48) >= 0;
}

function readThread(f: Fields): PcStitchThread {
  const code1 = f.text();
  const name1 = f.text();
  f.skip(6);
  const brandCode = f.text();
  const code2 = f.text();
  const brand = f.text();
  f.text();
  const name2 = f.text();
  f.skip(6);
  const rgb = f.color();
  f.skip(40);
  f.text();
  f.skip(494);
  return { brandCode, brand, code: code1 || code2, name: name1 || name2, rgb };
}

interface Palette {
  readonly threads: PcStitchThread[];
  readonly end: number;
  readonly truncated: boolean;
}

/** The thread list of the palette section at `section`, or null when it has no readable thread. */
function readPalette(b: Uint8Array, section: number, skipped: SkippedSection[]): Palette | null {
  let stated: number | null = null;
  if (findBytes(b, MARKER, section, 0) === section && fits(b, section + 52, 4)) {
    const n = u32(b, section + 52);
    if (n >= 1 && n <= MAX_THREADS) stated = n;
  }
  if (stated === null && fits(b, section + 52, 4))
    skipped.push(skippedSection("unrecognised palette count", section + 52, 4));
  const from = section + 56;
  let first = -1;
  for (let at = from; at <= Math.min(b.length - 4, from + SEARCH); at++) {
    if (hasSignature(b, at)) {
      first = at;
      break;
    }
  }
  if (first < 0) return null;
  if (first > section + 60)
    skipped.push(skippedSection("unknown section before thread records", section + 60, first - section - 60));
  const threads: PcStitchThread[] = [];
  const f = new Fields(b, first);
  let truncated = false;
  for (;;) {
    if (threads.length === MAX_THREADS) {
      truncated = true;
      break;
    }
    if (!hasSignature(b, f.pos)) {
      truncated = !(f.pos >= b.length || (fits(b, f.pos, 4) && u32(b, f.pos) === 0));
      break;
    }
    const start = f.pos;
    try {
      threads.push(readThread(f));
    } catch {
      f.pos = start;
      truncated = true;
      break;
    }
  }
  if (threads.length === 0) return null;
  if (stated !== null && stated !== threads.length)
    throw corrupt("The palette is incomplete; stitch colours cannot be verified.");
  return { threads, end: f.pos, truncated };
}

const looksLikeRun = (b: Uint8Array, at: number): boolean =>
  fits(b, at, 22) && u32(b, at) >= 1 && u32(b, at + 4) <= 65535 && u32(b, at + 14) < 4096 && u32(b, at + 18) <= 64;
const isSkip = (b: Uint8Array, at: number): boolean => fits(b, at, 8) && u32(b, at + 4) === 0xffffffff;

/** The cell header within reach of `from`, with a plausible first record behind it. */
function findCells(b: Uint8Array, from: number, unique: boolean): number[] {
  const found: number[] = [];
  for (let at = from; at <= Math.min(b.length - 24, from + SEARCH); at++) {
    const cols = u32(b, at);
    const rows = u32(b, at + 4);
    if (cols < 1 || cols > 2000 || rows < 1 || rows > 2000) continue;
    if (u32(b, at + 16) !== 0 || u32(b, at + 20) !== 0xffffffff) continue;
    const r = at + 24;
    const total = cols * rows;
    const skipOk = isSkip(b, r) && u32(b, r) <= total;
    const runOk = looksLikeRun(b, r) && u32(b, r) <= total && u16(b, r + 8) === 0 && u16(b, r + 10) === 0;
    if (!skipOk && !runOk) continue;
    found.push(at);
    if (!unique || found.length > 1) break;
  }
  return found;
}

interface Noted {
  readonly col: number;
  readonly row: number;
  readonly cell: number;
  readonly span: number;
}

export function readLengthPrefixed(b: Uint8Array, from: number, warnings: ImportWarning[]): PcStitchChart {
  const skipped: SkippedSection[] = [];
  const marker = findBytes(b, MARKER, from, 512);
  if (marker < 0) throw corrupt("The chart header is not laid out the way this reader understands.");
  const gap = marker - from;
  if (!((gap === 16 || gap === 40) && b.subarray(from, marker).every((v) => v === 0)) && gap > 0)
    skipped.push(skippedSection("unknown header section", from, gap));
  if (!fits(b, marker, 24)) throw corrupt("The chart header ends in the middle of a field.");
  const sizeA = u32(b, marker + 8);
  const sizeB = u32(b, marker + 12);
  const headX = u32(b, marker + 16);
  const headY = u32(b, marker + 20);

  const f = new Fields(b, marker + 24);
  let notes = "";
  const credits = { copyright: "", designer: "", title: "" };
  let unreadable = false;
  let good = f.pos;
  try {
    f.skip(4);
    notes = richTextToPlain(f.raw(NOTES_MAX), NOTES_MAX).replace(/[\u0000-\u0008\u000b-\u001f\u007f-\u009f]/g, "");
    good = f.pos;
    f.skip(4);
    f.text();
    const copyright = f.text();
    const designer = f.text();
    const title = f.text();
    f.text();
    Object.assign(credits, { copyright, designer, title });
    good = f.pos;
  } catch (error) {
    if (!(error instanceof PatReadError)) throw error;
    unreadable = true;
    f.pos = good;
    warnings.push({
      kind: "creditsUnreadable",
      detail:
        "Some title, designer, copyright or notes fields were unreadable and skipped. Any readable notes were kept.",
    });
  }

  let palette: Palette | null = null;
  let section = -1;
  for (let at = f.pos; at <= Math.min(b.length - FLOSS.length, f.pos + SEARCH); ) {
    const hit = findBytes(b, FLOSS, at, Math.min(b.length, f.pos + SEARCH) - at);
    if (hit < 0) break;
    at = hit + 1;
    let counts = false;
    for (let d = 9; d <= 17 && !counts; d++) counts = hit - d >= 0 && findBytes(b, PROGRAM, hit - d, 0) === hit - d;
    if (!counts) continue;
    const tried: SkippedSection[] = [];
    const found = readPalette(b, hit + FLOSS.length, tried);
    if (!unreadable) {
      if (!found) throw corrupt("The palette section has no thread colours we can read.");
      palette = found;
      section = hit + FLOSS.length;
      skipped.push(...tried);
      break;
    }
    if (found) {
      if (palette) throw corrupt("The damaged header leaves more than one possible palette section.");
      palette = found;
      section = hit + FLOSS.length;
      skipped.push(...tried);
    }
  }
  if (!palette) throw corrupt("The palette section is missing or not where it should be.");
  if (section - FLOSS.length > f.pos) {
    skipped.push(
      skippedSection(
        unreadable ? "unreadable credits and optional header" : "optional header and preview",
        f.pos,
        section - f.pos,
      ),
    );
  }
  if (palette.truncated) {
    warnings.push({
      kind: "truncated",
      detail: `The palette stopped making sense after ${palette.threads.length} thread colour(s); the rest of the list was not read.`,
    });
  }

  const candidates = findCells(b, palette.end, unreadable);
  if (candidates.length === 0) throw corrupt("The cell data is missing or not where it should be.");
  if (candidates.length > 1) throw corrupt("The damaged header leaves more than one possible cell section.");
  const head = candidates[0];
  const between = head - palette.end;
  if (!(between === 22 && b.subarray(palette.end, head).every((v) => v === 0)) && between > 0) {
    skipped.push(skippedSection("unknown section before grid", palette.end, between));
  }
  let cols = u32(b, head);
  let rows = u32(b, head + 4);
  const countX = u32(b, head + 8);
  const countY = u32(b, head + 12);
  const total = cols * rows;
  const paletteSize = palette.threads.length;

  const runs: StitchRun[] = [];
  const halves: { cell: number; corner: number; index: number }[] = [];
  const noted: Noted[] = [];
  let bad = false;
  let at = head + 24;
  let covered = 0;
  let records = 0;
  const note = (n: Noted) => {
    noted.push(n);
    if (noted.length > MAX_RECORDS) throw corrupt("The chart has too many stitch records for safe import.");
  };
  const half = (cell: number, corner: number, colour: number) => {
    halves.push({ cell, corner, index: colour + 1 });
    if (halves.length > MAX_RECORDS) throw corrupt("The chart has too many part stitches for safe import.");
  };
  while (fits(b, at, 8) && covered < total) {
    if (++records > MAX_RECORDS) {
      warnings.push({ kind: "capped", detail: "Stopped after 250000 pieces of cell data." });
      break;
    }
    if (isSkip(b, at)) {
      const count = u32(b, at);
      if (covered + count > total) break;
      runs.push({ at: covered, length: count, index: 0, type: 255 });
      covered += count;
      at += 8;
      if (!looksLikeRun(b, at)) break;
      continue;
    }
    if (!fits(b, at, 22)) break;
    const length = u32(b, at);
    if (length === 0) break;
    if (length > total - covered) throw corrupt("A stitch run extends beyond the chart grid.");
    const col = u16(b, at + 8);
    const row = u16(b, at + 10);
    const colour = u32(b, at + 14);
    const kind = u32(b, at + 18);
    at += 22;
    note({ col, row, cell: covered, span: length });
    if (colour >= paletteSize) bad = true;
    if (kind >= 31 && kind <= 34) {
      if (length > 1) bad = true;
      for (let n = 0; n < length; n++) half(covered + n, kind, colour);
      // Further part stitches of the same square follow as short records.
      while (
        fits(b, at, 14) &&
        u16(b, at) === col &&
        u16(b, at + 2) === row &&
        u32(b, at + 10) >= 31 &&
        u32(b, at + 10) <= 34
      ) {
        const c = u32(b, at + 6);
        if (c >= paletteSize) bad = true;
        half(covered, u32(b, at + 10), c);
        at += 14;
      }
      runs.push({ at: covered, length, index: 0, type: 255 });
    } else {
      if (kind !== 1) bad = true;
      runs.push({ at: covered, length, index: colour + 1, type: 1 });
    }
    covered += length;
  }

  const agree = (n: Noted, across: number, last: boolean) =>
    (n.col === Math.floor(n.cell / across) && n.row === n.cell % across) ||
    (last && n.col * across + n.row === n.cell + n.span - 1);
  const count = (across: number) => noted.filter((n, i) => agree(n, across, i === noted.length - 1)).length;
  const byRows = count(rows);
  if (cols !== rows && count(cols) > byRows) {
    warnings.push({
      kind: "transposedGrid",
      detail: `The file labelled the chart ${cols}×${rows}, but the cell positions in it only line up as ${rows}×${cols}; the cell positions were believed.`,
    });
    [cols, rows] = [rows, cols];
  }
  if (Math.min(sizeA, sizeB) !== Math.min(cols, rows) || Math.max(sizeA, sizeB) !== Math.max(cols, rows)) {
    warnings.push({
      kind: "dimensionsDisagree",
      detail: `The file gives its size twice and the two do not match: ${sizeB}×${sizeA} in the header, ${cols}×${rows} beside the cells. The cells were believed.`,
    });
  }
  if (countX !== countY) warnings.push(nonSquareWarning(countX, countY));
  if (headX !== countX || headY !== countY) {
    warnings.push({
      kind: "dimensionsDisagree",
      detail: `The file gives the stitch count twice and the two do not match: ${headX}×${headY} in the header, ${countX}×${countY} beside the cells.`,
    });
  }
  const allAgree = noted.every((n, i) => agree(n, rows, i === noted.length - 1));
  if (bad || covered !== total || !allAgree) throw corrupt(GRID_REFUSAL);

  let backstitch: ReturnType<typeof readOutlines> = [];
  if (b.length - at < 4) {
    if (b.length > at) skipped.push(skippedSection("unknown trailing section", at, b.length - at));
  } else {
    const claimed = u32(b, at);
    const fit = Math.floor((b.length - at - 4) / 24);
    if (claimed > fit || claimed > MAX_OUTLINES) {
      outlineShortfall(claimed, Math.min(fit, MAX_OUTLINES), claimed <= fit, at, b.length, warnings, skipped);
    } else {
      const raw: RawOutline[] = [];
      for (let i = 0; i < claimed; i++) {
        const r = at + 4 + i * 24;
        const n = (k: number) => u16(b, r + 2 * k);
        raw.push({
          offset: r,
          size: 24,
          x0: n(0),
          y0: n(1),
          sub0: n(2),
          x1: n(3),
          y1: n(4),
          sub1: n(5),
          index: u32(b, r + 12) + 1,
        });
      }
      backstitch = readOutlines(raw, { cols, rows, paletteSize, origin: 0 }, warnings, skipped);
      const end = at + 4 + claimed * 24;
      if (end < b.length) skipped.push(skippedSection("unknown trailing section", end, b.length - end));
    }
  }

  const fractional: HalfStitch[] = halves.map((h) => ({
    col: Math.floor(h.cell / rows),
    row: h.cell % rows,
    corner: h.corner,
    index: h.index,
  }));
  return {
    layout: "lengthPrefixed",
    cols,
    rows,
    countX,
    fabricColor: { r: 255, g: 255, b: 255 },
    palette: palette.threads,
    runs,
    fractional,
    backstitch,
    notes,
    ...credits,
    warnings,
    skippedSections: skipped,
  };
}
