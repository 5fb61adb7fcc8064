// Smart Select in the editor ("A thing"): the picture the object-selection
// model looks at (the chart's source photo, or one drawn from the cells) is
// prepared once per key, then every click and hover only asks for a mask,
// which becomes the cells it covers at least half of.
import { toAiToolError } from "../../base/services/errors";
import type { AiClaim, AiGroup, AiPrompt, RgbaPicture } from "../../base/services/types";
import { maskFromIndices, type CellMask, type Pattern } from "../../document";
import { growCells, maskCells, WHOLE_PICTURE } from "../../photo";
import { sourcePhotoOf } from "../../photo/import";
import type { ThingLooksAt, ThingStatus } from "../core/tool-state";
import { tracingPicture } from "../layers/tracing-source";
import { decodeFitted, NoDrawingContextError } from "../helpers";

export type ThingPoint = AiPrompt["points"][number];

/** The part of a chart the session reads. */
export type ThingChart = Pick<Pattern, "grid" | "cells" | "palette" | "extensions">;

/** The longest side of the picture drawn from a chart (a larger chart gets one pixel a cell). */
export const THING_PICTURE_SIDE = 1024;
/** A cell joins the thing when the mask covers at least this share of it. */
const CELL_COVERAGE = 0.5;

/** Decodes a source photo's data URL to RGBA, never enlarged past `side`; null without a picture facility. */
export type PhotoDecoder = (dataUrl: string, side: number) => Promise<RgbaPicture | null>;

/** The chart's source photo applies: it has one kept for its present grid. */
export const canLookAtPhoto = (chart: ThingChart): boolean => sourcePhotoOf(chart) !== null;

/** FNV-1a over 16-bit words: every cell, then each palette entry's key, r × 256 + g and b; base 36. */
export function chartHash(chart: Pick<Pattern, "cells" | "palette">): string {
  // Kept as a 32-bit integer throughout (the low 32 bits are the same), and
  // the cell loop inlined: a 2000 × 2000 chart is four million words.
  let h = 2166136261 | 0;
  const { cells } = chart;
  for (let i = 0; i < cells.length; i++) h = Math.imul(h ^ (cells[i] & 65535), 16777619);
  for (const entry of chart.palette) {
    for (const v of [entry.key, entry.rgb.r * 256 + entry.rgb.g, entry.rgb.b]) h = Math.imul(h ^ (v & 65535), 16777619);
  }
  return (h >>> 0).toString(36);
}

export function keyFor(chart: ThingChart, looksAt: ThingLooksAt): string {
  const { cols, rows } = chart.grid;
  return looksAt === "photo" ? `photo|${cols}x${rows}` : `chart|${cols}x${rows}|${chartHash(chart)}`;
}

/** The chart drawn with every cell a block of its colour (white when empty or unknown). */
export function chartPicture(chart: Pick<Pattern, "grid" | "cells" | "palette">): RgbaPicture {
  const { cols, rows } = chart.grid;
  const step = Math.max(1, Math.floor(THING_PICTURE_SIDE / Math.max(cols, rows)));
  const width = cols * step;
  const height = rows * step;
  const colours = new Map<number, number>(
    chart.palette.map((e) => [e.key, (255 << 24) | (e.rgb.b << 16) | (e.rgb.g << 8) | e.rgb.r]),
  );
  const data = new Uint8ClampedArray(width * height * 4);
  const pixels = new Uint32Array(data.buffer);
  for (let row = 0; row < rows; row++) {
    for (let col = 0; col < cols; col++) {
      const colour = colours.get(chart.cells[row * cols + col]) ?? 0xffffffff;
      for (let y = row * step; y < (row + 1) * step; y++)
        pixels.fill(colour, y * width + col * step, y * width + (col + 1) * step);
    }
  }
  return { width, height, data };
}

/**
 * The web view's decoder: the photo drawn at its size, or smaller to fit
 * `side`, read back as RGBA. Its bytes pass the same checks as a tracing
 * photo's before anything decodes them; a picture that fails them is none.
 */
export const decodePhoto: PhotoDecoder = async (dataUrl, side) => {
  if (typeof createImageBitmap === "undefined" || typeof OffscreenCanvas === "undefined") return null;
  const checked = tracingPicture(dataUrl);
  if (!checked) return null;
  try {
    return await decodeFitted(checked.bytes, checked.type, side);
  } catch (error) {
    if (error instanceof NoDrawingContextError) return null;
    throw error;
  }
};

interface Prepared {
  readonly key: string;
  /** The job number of the prepare, which names the picture to the host. */
  readonly picture: number;
  readonly width: number;
  readonly height: number;
}

/**
 * The editor's side of Smart Select. A newer key cancels the prepare under
 * way and wins; answers for an older key change nothing. The session holds
 * a claim on the AI models from its first prepare until `release`, so
 * another owner (a photo screen in another tab) keeps its models meanwhile.
 */
export class SmartSelectSession {
  status: ThingStatus = "off";
  /** The picture points of the thing being built, kept between clicks in mode "new". */
  points: ThingPoint[] = [];
  private prepared: Prepared | null = null;
  private preparing: { key: string; job: number | null } | null = null;
  private settled: Promise<void> = Promise.resolve();
  private claim: AiClaim | null = null;
  private readonly hovering = { busy: false, next: null as { col: number; row: number } | null };

  constructor(
    private readonly tools: AiGroup,
    private readonly onChange: () => void,
    private readonly decode: PhotoDecoder = decodePhoto,
  ) {}

  /** Starts preparing the picture for the chart unless it is prepared or being prepared already. */
  ensure(chart: ThingChart, looksAt: ThingLooksAt): void {
    const source: ThingLooksAt = looksAt === "photo" && canLookAtPhoto(chart) ? "photo" : "chart";
    const key = keyFor(chart, source);
    if (this.prepared?.key === key || this.preparing?.key === key) return;
    if (this.preparing?.job != null) this.tools.cancel(this.preparing.job);
    const preparing = { key, job: null as number | null };
    this.preparing = preparing;
    this.prepared = null;
    this.status = "preparing";
    this.points = [];
    this.claim ??= this.tools.claim();
    this.onChange();
    const photo = source === "photo" ? sourcePhotoOf(chart) : null;
    this.settled = this.prepare(preparing, () =>
      photo ? this.decode(photo.image.dataUrl, THING_PICTURE_SIDE) : Promise.resolve(chartPicture(chart)),
    );
  }

  private async prepare(preparing: { key: string; job: number | null }, picture: () => Promise<RgbaPicture | null>) {
    try {
      const drawn = await picture();
      if (this.preparing !== preparing) return;
      if (!drawn) throw new Error("no picture to pick from");
      // A prepare cancelled by another owner (not by this session) is tried once more.
      for (let attempt = 0; ; attempt++) {
        const run = this.tools.selectPrepare(drawn);
        preparing.job = run.job;
        try {
          await run.done;
          break;
        } catch (error) {
          if (this.preparing !== preparing) return;
          if (attempt > 0 || toAiToolError(error).kind !== "cancelled") throw error;
        }
      }
      if (this.preparing !== preparing) return;
      this.prepared = { key: preparing.key, picture: preparing.job, width: drawn.width, height: drawn.height };
      this.preparing = null;
      this.status = "ready";
    } catch {
      if (this.preparing !== preparing) return;
      this.preparing = null;
      this.status = "unavailable";
    }
    this.onChange();
  }

  /** Waits for the latest preparation; true when the session is then ready. */
  async whenReady(): Promise<boolean> {
    let seen: Promise<void>;
    do {
      seen = this.settled;
      await seen;
    } while (seen !== this.settled);
    return this.status === "ready";
  }

  /** Forgets the prepared picture (the host no longer holds it). */
  invalidate(): void {
    this.prepared = null;
    this.status = "off";
  }

  /** The centre of a cell in prepared-picture pixels, or null without a prepared picture. */
  toPicture(col: number, row: number, cols: number, rows: number): { x: number; y: number } | null {
    const p = this.prepared;
    return p ? { x: ((col + 0.5) / cols) * p.width, y: ((row + 0.5) / rows) * p.height } : null;
  }

  point(col: number, row: number, cols: number, rows: number, keep: boolean): ThingPoint | null {
    const at = this.toPicture(col, row, cols, rows);
    return at && { ...at, keep };
  }

  /** The cells of the thing the points mark, grown by `grow` cells; null when it covers none. */
  async select(points: readonly ThingPoint[], cols: number, rows: number, grow: number): Promise<CellMask | null> {
    const p = this.prepared;
    if (!p || this.status !== "ready" || points.length === 0) return null;
    const { mask } = await this.tools.selectMask(p.picture, { points });
    let flags = maskCells(mask, WHOLE_PICTURE, cols, rows, CELL_COVERAGE);
    if (grow !== 0) flags = growCells(flags, cols, rows, grow);
    const indices: number[] = [];
    for (let i = 0; i < flags.length; i++) if (flags[i]) indices.push(i);
    return indices.length ? maskFromIndices(indices, cols) : null;
  }

  /** The thing under a cell, for the preview; one request is out at a time and the latest cell waits. */
  hover(col: number, row: number, cols: number, rows: number, grow: number, show: (mask: CellMask | null) => void) {
    if (this.status !== "ready") return;
    const h = this.hovering;
    h.next = { col, row };
    if (h.busy) return;
    void (async () => {
      try {
        for (let at = h.next; at; at = h.next) {
          h.next = null;
          h.busy = true;
          const p = this.point(at.col, at.row, cols, rows, true);
          if (!p) break;
          show(await this.select([p], cols, rows, grow));
        }
      } catch {
        // a failed preview shows nothing; clicks still report their own failures
      } finally {
        h.busy = false;
      }
    })();
  }

  /**
   * Forgets everything and gives back the claim on the AI models. The claim
   * is taken by the first prepare, so a session that never prepared sends
   * nothing to the host.
   */
  release(): void {
    if (this.preparing?.job != null) this.tools.cancel(this.preparing.job);
    this.prepared = null;
    this.preparing = null;
    this.points = [];
    this.hovering.next = null;
    this.status = "off";
    const claim = this.claim;
    this.claim = null;
    if (claim) void claim.release();
  }
}
