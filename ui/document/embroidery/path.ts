// The path a reader builds: the needle position, the records, the warnings
// and the skipped byte ranges, with the window and the caps every reader
// keeps. A reader stops as soon as `stopped` is set.
import { describeSkipped, skippedSection, type SkippedSection } from "../format/import-safety";
import type { EmbroideryFormat, EmbroideryPath, EmbroideryThread, ImportWarning, ReadDesign } from "./types";
import { CMD, EMBROIDERY_LIMITS } from "./types";

const { maxRecords, maxColorChanges, coordinateWindow } = EMBROIDERY_LIMITS;

const leftWindow = (rest: string) =>
  `The needle left the ±10000 mm safety window; the rest of the ${rest} was not read.`;
const tooManyColorChanges = (rest: string) =>
  `More than ${maxColorChanges} colour changes; the rest of the ${rest} was not read.`;
const tooManyRecords = (rest: string) => `More than ${maxRecords} stitches; the rest of the ${rest} was not read.`;

/** Room for this many records first; the columns double as they fill. */
const FIRST_CAPACITY = 1024;

export class StitchPath {
  /** Records so far. */
  length = 0;
  private xs = new Int32Array(FIRST_CAPACITY);
  private ys = new Int32Array(FIRST_CAPACITY);
  private cmds = new Uint8Array(FIRST_CAPACITY);
  readonly warnings: ImportWarning[] = [];
  readonly skipped: SkippedSection[] = [];
  x = 0;
  y = 0;
  colorChanges = 0;
  /** Set by a cap; the reader reads no further. */
  stopped = false;

  /** `rest` names what a cap leaves unread: "file" for most readers, "design" where the path comes from decompressed streams. */
  constructor(private readonly rest: "file" | "design" = "file") {}

  /** Moves by (dx, dy); outside the window it gives the window cap and answers false. */
  moveBy(dx: number, dy: number): boolean {
    if (this.place(this.x + dx, this.y + dy)) return true;
    this.cap(leftWindow(this.rest));
    return false;
  }

  /** Moves by (dx, dy) and records `cmd` there; answers false when the move or the record stopped the reader. */
  moveAndPush(dx: number, dy: number, cmd: number): boolean {
    return this.moveBy(dx, dy) && this.push(cmd);
  }

  /** Sets the position and answers whether it lies in the window, without a warning. */
  place(x: number, y: number): boolean {
    this.x = x;
    this.y = y;
    return x <= coordinateWindow && x >= -coordinateWindow && y <= coordinateWindow && y >= -coordinateWindow;
  }

  /**
   * Appends a record at the current position. Answers false when this record
   * reached the colour-change or the record cap (the reader then stops).
   */
  push(cmd: number): boolean {
    this.record(cmd);
    if (cmd === CMD.colorChange && ++this.colorChanges >= maxColorChanges) {
      this.cap(tooManyColorChanges(this.rest));
    } else if (this.length >= maxRecords) {
      this.cap(tooManyRecords(this.rest));
    }
    return !this.stopped;
  }

  /** The closing record; no cap applies to it. */
  end(): void {
    this.record(CMD.end);
  }

  private record(cmd: number): void {
    const i = this.length;
    if (i === this.cmds.length) this.grow();
    this.xs[i] = this.x;
    this.ys[i] = this.y;
    this.cmds[i] = cmd;
    this.length = i + 1;
  }

  private grow(): void {
    const size = this.cmds.length * 2;
    const xs = new Int32Array(size);
    const ys = new Int32Array(size);
    const cmds = new Uint8Array(size);
    xs.set(this.xs);
    ys.set(this.ys);
    cmds.set(this.cmds);
    this.xs = xs;
    this.ys = ys;
    this.cmds = cmds;
  }

  /** The records so far, in columns of exactly their length. */
  get path(): EmbroideryPath {
    const n = this.length;
    return { length: n, x: this.xs.slice(0, n), y: this.ys.slice(0, n), cmd: this.cmds.slice(0, n) };
  }

  warn(kind: string, detail: string): void {
    this.warnings.push({ kind, detail });
  }

  cap(detail: string): void {
    this.warn("capped", detail);
    this.stopped = true;
  }

  /** A "truncated" warning, which fails the read, and no further reading. */
  truncated(detail: string): void {
    this.warn("truncated", detail);
    this.stopped = true;
  }

  /** True when a warning that fails verification was given. */
  get failed(): boolean {
    return this.warnings.some((w) => w.kind === "truncated" || w.kind === "capped" || w.kind === "noEndRecord");
  }

  /** Records the bytes [from, to) as left uninterpreted; an empty range is not recorded. */
  skip(type: string, from: number, to: number): void {
    if (to <= from) return;
    const section = skippedSection(type, from, to - from);
    this.skipped.push(section);
    this.warn("skippedSection", describeSkipped(section));
  }

  count(cmd: number): number {
    let n = 0;
    for (let i = 0; i < this.length; i++) if (this.cmds[i] === cmd) n++;
    return n;
  }

  design(format: EmbroideryFormat, threads: readonly EmbroideryThread[] = [], notes?: string): ReadDesign {
    const colorBlocks = this.colorChanges + 1;
    const hasThreadColors = threads.length > 0 && threads.length === colorBlocks;
    return {
      format,
      stitches: this.path,
      threads: hasThreadColors ? threads : [],
      colorBlocks,
      hasThreadColors,
      warnings: this.warnings,
      ...(this.skipped.length > 0 ? { skippedSections: this.skipped } : {}),
      ...(notes ? { notes } : {}),
    };
  }
}

/** Picks entry i of a table of n entries, counting round in both directions. */
export function cyclicIndex(i: number, n: number): number {
  return ((i % n) + n) % n;
}
