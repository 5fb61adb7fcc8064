// The editor on a page of its own for the stroke test and benchmark: a
// cross-stitch chart (80 × 60, or the size the address asks for with
// ?size=N or the page's data-size), the application's command registry and
// key dispatcher, and a probe that times each pointer move from its input
// event to the end of the frame that drew it and looks at the canvas there.
// Packed into the program (data-bench="program"), it reports on its console.
import { ChartDocument, createPattern } from "../../../document";
import { mountEditorPage, pagePalette } from "./editor-page";
import { reportToConsole } from "./program-report";

const size = Number(new URLSearchParams(location.search).get("size") ?? document.documentElement.dataset.size ?? 0);
const cols = size > 0 ? size : 80;
const rows = size > 0 ? size : 60;
/** The box's top-left: near the top-left on the small chart, by the middle on a large one. */
const boxAt = (n: number): number => (n > 200 ? Math.floor(n / 2) - 20 : 10);

function chart(): ChartDocument {
  const pattern = createPattern({ craft: "crossStitch", cols, rows, palette: pagePalette(), title: "Strokes" });
  // a cream ground with a sky band and a rose box outline to fill inside
  for (let row = 0; row < rows; row++) {
    for (let col = 0; col < cols; col++) {
      const band = row >= rows - Math.ceil(rows / 6);
      const c = col - boxAt(cols);
      const r = row - boxAt(rows);
      const box = ((c === 0 || c === 20) && r >= 0 && r <= 20) || ((r === 0 || r === 20) && c >= 0 && c <= 20);
      pattern.cells[row * cols + col] = box ? 2 : band ? 4 : 1;
    }
  }
  return new ChartDocument(pattern);
}

const doc = chart();
const statuses = mountEditorPage(doc);

/**
 * Input to painted frame: for every pointer move whose handling changed
 * the chart, the time from the event's own time stamp to the end of the
 * animation frame in which the renderer drew it (this probe's frame
 * callback is asked for after the renderer's, so it runs after the
 * drawing).
 */
const latencies: number[] = [];
/** Where a move's time goes: waiting before its handling, the canvas's handling, and the rest of its frame. */
const parts: { waited: number; handled: number; frame: number }[] = [];
const shown = { checked: 0, painted: 0 };
let revisionBefore = -1;
let handlingFrom = 0;
// before the canvas sees the move
window.addEventListener(
  "pointermove",
  () => {
    revisionBefore = doc.revision;
    handlingFrom = performance.now();
  },
  { capture: true },
);
// after it: this frame callback is asked for after the renderer's
window.addEventListener("pointermove", (event) => {
  if (event.buttons === 0 || doc.revision === revisionBefore) return;
  const stamp = event.timeStamp;
  const handled = performance.now();
  const { clientX, clientY } = event;
  requestAnimationFrame(() => {
    const end = performance.now();
    latencies.push(end - stamp);
    parts.push({ waited: handlingFrom - stamp, handled: handled - handlingFrom, frame: end - handled });
    shown.checked++;
    if (showsCellColor(clientX, clientY)) shown.painted++;
  });
});

/**
 * Whether the canvas shows the colour of the cell under a point: a ring of
 * pixels around the point (inside the cell, clear of its symbol) is looked
 * at for the palette colour of the key the status reports there.
 */
function showsCellColor(x: number, y: number): boolean {
  const status = statuses[statuses.length - 1];
  const key = status?.colorUnderPointer?.key;
  const rgb = doc.pattern.palette.find((e) => e.key === key)?.rgb;
  const canvas = document.querySelector<HTMLCanvasElement>("canvas.vqe-canvas");
  const context = canvas?.getContext("2d");
  if (!rgb || !canvas || !context || !status) return false;
  const rect = canvas.getBoundingClientRect();
  const scale = canvas.width / rect.width;
  const radius = status.blockPx * 0.38;
  for (let i = 0; i < 8; i++) {
    const px = Math.round((x - rect.left + radius * Math.cos((i * Math.PI) / 4)) * scale);
    const py = Math.round((y - rect.top + radius * Math.sin((i * Math.PI) / 4)) * scale);
    const [r, g, b] = context.getImageData(px, py, 1, 1).data;
    if (Math.abs(r - rgb.r) <= 3 && Math.abs(g - rgb.g) <= 3 && Math.abs(b - rgb.b) <= 3) return true;
  }
  return false;
}

const strokeTest = {
  status: () => statuses[statuses.length - 1] ?? null,
  cell: (col: number, row: number) => doc.pattern.cells[row * cols + col],
  count: (key: number) => doc.pattern.cells.reduce((n: number, k: number) => (k === key ? n + 1 : n), 0),
  history: () => ({ labels: doc.history.entries.map((e) => e.label), position: doc.history.position }),
  inTransaction: () => doc.inTransaction,
  latencies: () => latencies.slice(),
  parts: () => parts.slice(),
  /** Of the moves that changed the chart, how many showed the cell's colour by the end of their frame. */
  shown: () => ({ ...shown }),
  clearLatencies: () => {
    latencies.splice(0);
    parts.splice(0);
    shown.checked = 0;
    shown.painted = 0;
  },
  grid: { cols, rows },
  box: { col: boxAt(cols), row: boxAt(rows) },
};
Object.assign(window, { strokeTest });
if (document.documentElement.dataset.bench === "program") reportToConsole(strokeTest);
