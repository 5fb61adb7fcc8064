// The stroke page packed into the program in place of the interface: it
// zooms a large chart to readable cells, brings its box to the middle and
// finds where cells lie with wheel and hover events of its own, then reports on its console (which the program
// prints when tracing) what the real mouse and keys did: each stroke's
// move timings, and the history after each stroke and key.
import type { EditorStatus } from "../../host/status";

export interface StrokeProbe {
  status(): EditorStatus | null;
  count(key: number): number;
  history(): { labels: string[]; position: number };
  latencies(): number[];
  parts(): { waited: number; handled: number; frame: number }[];
  shown(): { checked: number; painted: number };
  clearLatencies(): void;
  readonly grid: { readonly cols: number; readonly rows: number };
  readonly box: { readonly col: number; readonly row: number };
}

/** Where cells lie in client coordinates: cell (col, row) has its middle at x + (col − col0 + ½) px, y + (row − row0 + ½) px. */
export interface CellGeometry {
  readonly x: number;
  readonly y: number;
  readonly px: number;
  readonly col0: number;
  readonly row0: number;
}

const NIGHT = 5;

const say = (what: string, value: unknown): void => console.log(`stroke-bench ${what} ${JSON.stringify(value)}`);

async function frames(n: number): Promise<void> {
  for (let i = 0; i < n; i++) await new Promise<void>((done) => requestAnimationFrame(() => done()));
}

/** The displayed cell under a client point, after a hover there. */
async function shownAt(
  probe: StrokeProbe,
  canvas: HTMLCanvasElement,
  x: number,
  y: number,
): Promise<{ col: number; row: number }> {
  canvas.dispatchEvent(
    new PointerEvent("pointermove", { clientX: x, clientY: y, pointerId: 1, pointerType: "mouse", bubbles: true }),
  );
  await frames(2);
  const cursor = probe.status()?.cursor;
  if (!cursor) throw new Error(`no cell under ${x}, ${y}`);
  return cursor;
}

async function locate(probe: StrokeProbe, canvas: HTMLCanvasElement, x0: number, y0: number): Promise<CellGeometry> {
  const { cols, rows } = probe.grid;
  const start = await shownAt(probe, canvas, x0, y0);
  let x = x0;
  let across = start;
  while (across.col === start.col) across = await shownAt(probe, canvas, ++x, y0);
  let y = y0;
  let down = start;
  while (down.row === start.row) down = await shownAt(probe, canvas, x0, ++y);
  return {
    x,
    y,
    px: probe.status()!.blockPx,
    col0: across.col > start.col ? across.col - 1 : cols - across.col,
    row0: down.row > start.row ? down.row - 1 : rows - down.row,
  };
}

/** The median time between frames while nothing happens (60 frames). */
async function idleFrameInterval(): Promise<number> {
  const times: number[] = [];
  for (let i = 0; i < 61; i++) times.push(await new Promise<number>((done) => requestAnimationFrame(done)));
  const gaps = times
    .slice(1)
    .map((t, i) => t - times[i])
    .sort((a, b) => a - b);
  return gaps[gaps.length >> 1];
}

const state = (probe: StrokeProbe) => ({ ...probe.history(), night: probe.count(NIGHT), tool: probe.status()?.toolId });

async function start(probe: StrokeProbe): Promise<void> {
  while (!probe.status()) await frames(1);
  const canvas = document.querySelector<HTMLCanvasElement>("canvas.vqe-canvas")!;
  const rect = canvas.getBoundingClientRect();
  const cx = Math.round(rect.left + rect.width / 2);
  const cy = Math.round(rect.top + rect.height / 2);
  for (let i = 0; i < 80 && probe.status()!.blockPx < 8; i++) {
    canvas.dispatchEvent(
      new WheelEvent("wheel", {
        deltaY: -100,
        deltaMode: 0,
        ctrlKey: true,
        clientX: cx,
        clientY: cy,
        bubbles: true,
        cancelable: true,
      }),
    );
    await frames(2);
  }
  // bring the box to the middle of the view, then find the cells again
  const first = await locate(probe, canvas, cx, cy);
  const wheel = (dx: number, dy: number): boolean =>
    canvas.dispatchEvent(
      new WheelEvent("wheel", {
        deltaX: dx,
        deltaY: dy,
        deltaMode: 0,
        clientX: cx,
        clientY: cy,
        bubbles: true,
        cancelable: true,
      }),
    );
  wheel((probe.box.col + 10 - first.col0) * first.px, (probe.box.row + 10 - first.row0) * first.px);
  await frames(2);
  const geometry = await locate(probe, canvas, cx, cy);
  canvas.dispatchEvent(new PointerEvent("pointerleave", { pointerId: 1, pointerType: "mouse", bubbles: false }));
  window.addEventListener("pointermove", (e) => {
    if (e.isTrusted && e.buttons === 0) say("at", { x: e.clientX, y: e.clientY });
  });
  // frame intervals while the pointer only hovers: the same 40 frames from a key press (H) on
  window.addEventListener("keyup", (e) => {
    if (e.isTrusted && e.key.toLowerCase() === "h") {
      const times: number[] = [];
      const step = (time: number): void => {
        times.push(time);
        if (times.length < 41) requestAnimationFrame(step);
        else
          say(
            "hover",
            times.slice(1).map((t, i) => t - times[i]),
          );
      };
      requestAnimationFrame(step);
    }
  });
  // frame intervals while a button is down
  let intervals: number[] = [];
  let last = -1;
  let pressed = false;
  const tick = (time: number): void => {
    if (last >= 0) intervals.push(time - last);
    last = time;
    if (pressed) requestAnimationFrame(tick);
  };
  window.addEventListener("pointerdown", (e) => {
    if (!e.isTrusted) return;
    pressed = true;
    last = -1;
    intervals = [];
    requestAnimationFrame(tick);
  });
  window.addEventListener("pointerup", (e) => {
    if (!e.isTrusted) return;
    pressed = false;
    requestAnimationFrame(() => {
      say("stroke", {
        latencies: probe.latencies(),
        parts: probe.parts(),
        intervals,
        shown: probe.shown(),
        ...state(probe),
      });
      probe.clearLatencies();
    });
  });
  window.addEventListener("keyup", (e) => {
    // the status follows in the editor's next frame
    if (e.isTrusted) void frames(2).then(() => say("keys", { key: e.key, ...state(probe) }));
  });
  say("ready", { geometry, grid: probe.grid, box: probe.box, idleFrame: await idleFrameInterval(), ...state(probe) });
}

export function reportToConsole(probe: StrokeProbe): void {
  start(probe).catch((error: unknown) => say("failed", String(error)));
}
