// The scripted pan and zoom of the render benchmark: a live renderer over a
// 2000 × 2000 chart (random, 200 colours, unless one is given), driven frame
// by frame for a fixed time. It runs in any web view (chromium through the
// harness, WebKitGTK in the bench program) and reports each frame's time and
// level; asked to, it first draws the fitted view until nothing is pending
// (the finished look's reduced picture complete) and reports that opening.
import { ChartRenderer } from "../renderer/chart-renderer";
import type { FrameStats } from "../renderer/state";
import type { DisplayMode } from "../source/settings";
import type { RenderSource } from "../source/types";
import { RENDER_THEME_DEFAULTS } from "../source/theme";
import { randomChart } from "../testing/random-chart";
import type { FrameScheduler } from "../tiles/canvas";
import { createViewport } from "../viewport/viewport";

export interface BenchRun {
  /** Frame times in milliseconds (the renderer's own work per frame). */
  readonly frames: number[];
  /** The slowest frames with what they did. */
  readonly slowest: {
    ms: number;
    index: number;
    level: string;
    rendered: number;
    repaired: number;
    pending: number;
    zoom: number;
    painted: number;
  }[];
  readonly levels: Record<string, number>;
  readonly tilesRendered: number;
  readonly durationMs: number;
  /** The opening, when asked for. */
  readonly opening?: Opening;
}

/** The fitted view drawn from the first frame until no frame leaves work pending. */
export interface Opening {
  readonly firstFrameMs: number;
  /** From the first frame's start to the end of the first frame with nothing pending. */
  readonly completeMs: number;
  readonly longestFrameMs: number;
  readonly frames: number;
}

/** A chart handed over from outside the page: cells as base64 of their little-endian bytes, colours by key - 1. */
export interface BenchChart {
  readonly cols: number;
  readonly rows: number;
  readonly cellsBase64: string;
  readonly palette: readonly { r: number; g: number; b: number }[];
  readonly craft: RenderSource["craft"];
}

export function benchChartSource(chart: BenchChart): RenderSource {
  const bytes = Uint8Array.from(atob(chart.cellsBase64), (c) => c.charCodeAt(0));
  return {
    grid: { cols: chart.cols, rows: chart.rows, cellAspect: 1 },
    cells: new Uint16Array(bytes.buffer),
    palette: chart.palette.map((rgb, i) => ({ key: i + 1, rgb, symbolId: "", abbrev: "" })),
    ...(chart.craft ? { craft: chart.craft } : {}),
  };
}

/** Gives up on an opening that never completes. */
const OPENING_LIMIT_MS = 60_000;

/**
 * Where the view is at time t (seconds) of the 10-second script: pans across
 * the chart in both directions, zooms in from the whole chart to large cells
 * and out again with the pointer as anchor, as a user sweeping over a chart.
 */
function scriptStep(renderer: ChartRenderer, t: number, dt: number, w: number, h: number): void {
  const phase = Math.floor(t / 2);
  const speed = 900 * dt; // CSS pixels per frame
  switch (phase) {
    case 0: // zoom in toward a point from the fitted view
      renderer.zoomAt(Math.exp(2.2 * dt), w * 0.4, h * 0.45);
      break;
    case 1: // pan right and down
      renderer.panBy(-speed, -speed * 0.5);
      break;
    case 2: // zoom in further, then pan back left
      if (t % 2 < 1) renderer.zoomAt(Math.exp(1.4 * dt), w * 0.6, h * 0.5);
      else renderer.panBy(speed, speed * 0.3);
      break;
    case 3: // zoom out with a wobble, as a wheel does
      renderer.zoomAt(Math.exp(-2.6 * dt), w * (0.5 + 0.2 * Math.sin(t * 3)), h * 0.5);
      break;
    default: // pan in a circle while zooming gently in and out
      renderer.panBy(Math.cos(t * 2.5) * speed, Math.sin(t * 2.5) * speed);
      renderer.zoomAt(Math.exp(Math.sin(t * 4) * 1.5 * dt), w / 2, h / 2);
  }
}

/** Runs the script on a new canvas of width × height CSS pixels for `seconds`. */
export function runPanZoom(options: {
  width: number;
  height: number;
  seconds: number;
  dpr?: number;
  mode?: DisplayMode;
  chart?: BenchChart;
  finishedLook?: boolean;
  /** Draws the fitted view until nothing is pending before the script, and reports it. */
  opening?: boolean;
}): Promise<BenchRun> {
  const { width, height, seconds } = options;
  const dpr = options.dpr ?? (typeof devicePixelRatio === "number" ? devicePixelRatio : 1);
  const canvas = document.createElement("canvas");
  canvas.style.width = `${width}px`;
  canvas.style.height = `${height}px`;
  document.body.appendChild(canvas);
  const source = options.chart ? benchChartSource(options.chart) : randomChart(2000, 2000, 200);
  // frames are driven by the script's own animation-frame loop, one render each
  const quiet: FrameScheduler = {
    requestFrame: () => 0,
    cancelFrame: () => {},
    setTimer: () => 0,
    clearTimer: () => {},
    now: () => performance.now(),
  };
  const frames: number[] = [];
  const details: BenchRun["slowest"] = [];
  const levels: Record<string, number> = {};
  let tilesRendered = 0;
  let pending = 0;
  const renderer = new ChartRenderer({
    canvas,
    scheduler: quiet,
    source,
    theme: RENDER_THEME_DEFAULTS,
    mode: options.mode ?? "blocksSymbols",
    display: { finishedLook: options.finishedLook ?? false },
    viewport: createViewport(width, height, dpr),
    onFrame: (s: FrameStats) => {
      levels[s.level] = (levels[s.level] ?? 0) + 1;
      tilesRendered += s.tilesRendered;
      pending = s.tilesPending;
      details.push({
        ms: 0,
        index: details.length,
        level: s.level,
        rendered: s.tilesRendered,
        repaired: s.tilesRepaired,
        pending: s.tilesPending,
        zoom: renderer.getViewport().zoom,
        painted: s.cellsPainted,
      });
    },
  });
  renderer.resize(width, height, dpr);
  const flush = canvas.getContext("2d") as CanvasRenderingContext2D;
  renderer.zoomToFit();
  // the frame's time includes drawing the canvas's pixels: reading one
  // back makes the platform carry out every drawing call of the frame
  const timedRender = (now: number): number => {
    const before = performance.now();
    renderer.render(now);
    flush.getImageData(0, 0, 1, 1);
    return performance.now() - before;
  };
  return new Promise((done, fail) => {
    let start = -1;
    let last = 0;
    let opening: Opening | undefined;
    const openingFrames: number[] = [];
    let openedAt = -1;
    const open = (now: number): void => {
      if (openedAt < 0) openedAt = performance.now();
      openingFrames.push(timedRender(now));
      if (pending === 0) {
        opening = {
          firstFrameMs: openingFrames[0],
          completeMs: performance.now() - openedAt,
          longestFrameMs: Math.max(...openingFrames),
          frames: openingFrames.length,
        };
        // the script's figures count its own frames only
        details.length = 0;
        for (const level of Object.keys(levels)) delete levels[level];
        tilesRendered = 0;
        requestAnimationFrame(tick);
      } else if (performance.now() - openedAt > OPENING_LIMIT_MS) {
        renderer.destroy();
        canvas.remove();
        fail(new Error(`the fitted view still had work pending after ${openingFrames.length} frames`));
      } else requestAnimationFrame(open);
    };
    const tick = (now: number): void => {
      if (start < 0) {
        start = now;
        last = now;
      }
      const t = (now - start) / 1000;
      if (t >= seconds) {
        renderer.destroy();
        canvas.remove();
        const slowest = [...details].sort((a, b) => b.ms - a.ms).slice(0, 5);
        done({ frames, slowest, levels, tilesRendered, durationMs: now - start, ...(opening ? { opening } : {}) });
        return;
      }
      scriptStep(renderer, t, Math.min(0.05, (now - last) / 1000), width, height);
      last = now;
      const took = timedRender(now);
      frames.push(took);
      details[details.length - 1].ms = took;
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(options.opening ? open : tick);
  });
}

declare global {
  interface Window {
    renderBench: { runPanZoom: typeof runPanZoom };
  }
}

window.renderBench = { runPanZoom };
