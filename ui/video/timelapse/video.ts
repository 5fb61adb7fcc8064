// TimelapseVideo: the frame source of a chart's time-lapse. It knows how many
// frames the video has and paints any of them on request: the reveal of a
// chart that appeared whole, the fill in which the plan's units appear, the
// hold on the finished chart, the end card and the product card.
import type { CellRect, Rgb } from "../../base/vocabulary";
import type { Pattern, TimelapseJournal } from "../../document";
import { journalStartState } from "../../document/timelapse/index";
import { newRgbaImage, toByte, type RgbaPicture } from "../../render";
import { copyPicture, drawPreviewLabel, VideoCards } from "./cards";
import { ChartCanvas, type LiveChart } from "./chart-canvas";
import {
  clampFrame,
  closingFrames,
  DEFAULT_BACKDROP,
  phaseFrames,
  videoFrameSize,
  type PhaseFrames,
  type VideoOptions,
} from "./options";
import { planTimelapse, type PlanUnit, type TimelapsePlan } from "./plan";
import { timelapseSchedule } from "./schedule";

/** What the video reads of a chart: a chart record or any object of these fields. */
export type TimelapseSource = Pick<Pattern, "grid" | "cells" | "palette" | "craft"> &
  Partial<Pick<Pattern, "fabric" | "gauge">>;

export class TimelapseVideo {
  readonly width: number;
  readonly height: number;
  readonly frameCount: number;
  readonly plan: TimelapsePlan;
  private readonly phases: PhaseFrames;
  private readonly units: readonly PlanUnit[];
  private readonly schedule: readonly number[];
  private readonly canvas: ChartCanvas;
  private readonly backdrop: Rgb;
  private live!: LiveChart;
  private made = 0;
  private full: RgbaPicture | null = null;
  private readonly cards: VideoCards;
  private revealTarget: RgbaPicture | null = null;

  constructor(
    private readonly source: TimelapseSource,
    journal: TimelapseJournal | null | undefined,
    private readonly options: VideoOptions,
  ) {
    this.plan = planTimelapse(source, journal);
    this.units = [...this.plan.lead, ...this.plan.units];
    this.phases = phaseFrames(options, this.plan);
    this.frameCount = this.phases.frameCount;
    this.schedule = timelapseSchedule(
      this.plan.units.map((u) => u.weight),
      this.phases.fillFrames,
      options.speed,
    );
    const size = videoFrameSize(options.shape, options.previewScale);
    this.width = size.width;
    this.height = size.height;
    this.backdrop = options.backdrop ?? DEFAULT_BACKDROP;
    const finished =
      options.look === "finished"
        ? {
            craft: source.craft,
            ...(source.fabric ? { fabric: source.fabric } : {}),
            ...(source.gauge ? { gauge: source.gauge } : {}),
            ...(options.seed !== undefined ? { seed: options.seed } : {}),
          }
        : null;
    this.canvas = new ChartCanvas(this.width, this.height, this.backdrop, finished);
    this.cards = new VideoCards(this.width, this.height, this.backdrop, options, closingFrames(options));
    this.reset();
  }

  get seconds(): number {
    return this.frameCount / this.phases.fps;
  }

  /** Units shown at a frame: the lead building up during the reveal, then the schedule's count in the fill. */
  madeAt(frame: number): number {
    const e = this.clamp(frame);
    const { revealFrames, fadeFrames, fillFrames } = this.phases;
    const leadUnits = this.plan.lead.length;
    if (e < revealFrames) {
      if (e < fadeFrames) return 1;
      const n = revealFrames - fadeFrames;
      const r = fadeFrames > 0 ? (e - fadeFrames + 1) / n : n <= 1 ? 1 : e / (n - 1);
      return 1 + Math.round(Math.min(1, r) * (leadUnits - 1));
    }
    const k = e - revealFrames;
    if (k >= fillFrames) return this.units.length;
    return Math.min(this.units.length, leadUnits + this.schedule[k]);
  }

  /** A new picture of frame floor(index), clamped to the video; the caller may keep it. */
  frame(index: number): RgbaPicture {
    const e = this.clamp(index);
    const { revealFrames, fadeFrames, fillFrames, holdFrames } = this.phases;
    if (e < fadeFrames) return this.fadeFrame(e);
    if (e - revealFrames < fillFrames + holdFrames) {
      this.advance(this.madeAt(e));
      return this.labelled(copyPicture(this.canvas.picture));
    }
    this.advance(this.units.length);
    this.full ??= copyPicture(this.canvas.picture);
    return this.cards.frame(e - revealFrames - fillFrames - holdFrames, this.full);
  }

  private clamp(index: number): number {
    return clampFrame(index, this.frameCount);
  }

  private labelled(picture: RgbaPicture): RgbaPicture {
    drawPreviewLabel(picture, this.options.previewLabel, this.options.fonts);
    return picture;
  }

  /** The ground fading in over the backdrop. */
  private fadeFrame(e: number): RgbaPicture {
    if (!this.revealTarget) {
      this.advance(1);
      this.revealTarget = copyPicture(this.canvas.picture);
    }
    const fade = this.phases.fadeFrames;
    if (fade <= 1 || e >= fade - 1) return this.labelled(copyPicture(this.revealTarget));
    const k = e / (fade - 1);
    const out = newRgbaImage(this.width, this.height);
    const to = this.revealTarget.data;
    const o = out.data;
    const { r, g, b } = this.backdrop;
    for (let i = 0; i < o.length; i += 4) {
      o[i] = toByte(r + (to[i] - r) * k);
      o[i + 1] = toByte(g + (to[i + 1] - g) * k);
      o[i + 2] = toByte(b + (to[i + 2] - b) * k);
      o[i + 3] = 255;
    }
    return this.labelled(out);
  }

  /** Back to the plan's start: its geometry and palette (the chart's without a start), every cell empty. */
  private reset(): void {
    const start = journalStartState(this.source, { version: 2, start: this.plan.start, steps: [] });
    this.live = { ...start };
    this.made = 0;
    this.canvas.layout(this.live);
  }

  /** Applies units up to n (replaying from the start when n lies behind) and repaints what they changed. */
  private advance(to: number): void {
    const n = Math.min(to, this.units.length);
    if (n < this.made) this.reset();
    if (n <= this.made) return;
    const live = this.live;
    let relayout = false;
    let c0 = Infinity;
    let r0 = Infinity;
    let c1 = -1;
    let r1 = -1;
    for (let u = this.made; u < n; u++) {
      for (const step of this.units[u].steps) {
        if (step.kind === "palette") {
          live.palette = step.palette;
          relayout = true;
        } else if (step.kind !== "cells") {
          live.cols = step.cols;
          live.rows = step.rows;
          live.cellAspect = step.cellAspect;
          live.cells = step.cells.slice();
          live.palette = step.palette;
          relayout = true;
        } else {
          const { cols, cells } = live;
          for (const [index, key] of step.changes) {
            cells[index] = key;
            const col = index % cols;
            const row = (index - col) / cols;
            c0 = Math.min(c0, col);
            c1 = Math.max(c1, col);
            r0 = Math.min(r0, row);
            r1 = Math.max(r1, row);
          }
        }
      }
    }
    this.made = n;
    if (relayout) this.canvas.layout(live);
    else if (c1 >= 0) {
      const rect: CellRect = { col: c0, row: r0, cols: c1 - c0 + 1, rows: r1 - r0 + 1 };
      this.canvas.repaint(live, rect);
    }
  }
}
