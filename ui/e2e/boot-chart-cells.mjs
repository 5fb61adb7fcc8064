// Cells of the boot fixtures' charts on the real program's screen: where the
// chart lies in a window screenshot and whether cells show the colours
// expected, for end-to-end tests that paint and read back.
import { PATIENCE, x } from "./support/program.mjs";
import { accessibleSession, chartWindow, pause, pixel, screenshot } from "./boot-support.mjs";

/** The fixture's graphghan colours: band k + 1 runs where floor((row + col) / 8) mod 4 = k. */
export const BANDS = ["#2060A0", "#E6B428", "#288C50", "#C83C3C"];
export const bandAt = (col, row) => BANDS[Math.floor((row + col) / 8) % 4];

/**
 * The rows of the screenshot the chart covers: the tallest run of rows that
 * show band colours, where a run may cross a few rows without them (grid
 * lines). The palette strip under the chart shows the band colours too, but
 * apart from the chart, as a run of its own.
 */
function chartRows(file) {
  const toWhite = BANDS.flatMap((colour) => ["-fill", "white", "-opaque", colour]);
  const height = x("identify", ["-format", "%h", file]).trim();
  const text = x("convert", [
    file,
    "-fill",
    "#010101",
    "-opaque",
    "white",
    ...toWhite,
    "-fill",
    "black",
    "+opaque",
    "white",
    "-colorspace",
    "gray",
    "-scale",
    `1x${height}!`,
    "-depth",
    "8",
    "txt:-",
  ]);
  const marked = [...text.matchAll(/^0,(\d+): \((\d+)/gm)].filter(([, , v]) => Number(v) > 0).map(([, y]) => Number(y));
  const GAP = 4;
  let best = { top: 0, bottom: -1 };
  let run = null;
  for (const y of marked) {
    if (run && y - run.bottom <= GAP) run.bottom = y;
    else run = { top: y, bottom: y };
    if (run.bottom - run.top > best.bottom - best.top) best = { ...run };
  }
  return best;
}

/**
 * The chart's box in a screenshot (the union of the boxes of the four band
 * colours within the chart's rows) and its cell size (which is right only
 * while the whole chart is in view).
 */
export function chartBox(file, cols, rows) {
  const band = chartRows(file);
  const crop = ["-crop", `100000x${band.bottom - band.top + 1}+0+${band.top}`, "+repage"];
  const boxes = BANDS.map((colour) => {
    const box = x("convert", [file, ...crop, "-fill", "black", "+opaque", colour, "-format", "%@", "info:"]);
    const [, width, height, left, top] = /^(\d+)x(\d+)\+(\d+)\+(\d+)$/.exec(box)?.map(Number) ?? [];
    return { left, top: top + band.top, right: left + width, bottom: top + band.top + height, width };
  }).filter((b) => b.width > 0);
  // Every edge of the chart shows at least two band colours, while a swatch of
  // the current colour beside the chart (the tool options) shows one: each
  // side is the second farthest of the colours' boxes.
  const second = (values, sign) => values.sort((a, b) => sign * (b - a))[Math.min(1, values.length - 1)];
  const left = second(
    boxes.map((b) => b.left),
    -1,
  );
  const top = second(
    boxes.map((b) => b.top),
    -1,
  );
  const right = second(
    boxes.map((b) => b.right),
    1,
  );
  const bottom = second(
    boxes.map((b) => b.bottom),
    1,
  );
  return { left, top, right, bottom, cell: (right - left) / cols, cellHeight: (bottom - top) / rows };
}

/**
 * The chart's box once the chart is on screen and holds still: the window
 * shows the canvas a moment after the editor reports its first paint, and
 * the canvas may still settle its size. After `ms` the last box is
 * answered as it is.
 */
export async function settledChartBox(id, name, cols, rows, ms = 10000) {
  const end = Date.now() + ms * PATIENCE;
  let last = null;
  for (;;) {
    const box = chartBox(screenshot(id, name), cols, rows);
    if ((box.cell > 0 && JSON.stringify(box) === JSON.stringify(last)) || Date.now() > end) return box;
    last = box;
    await pause(200);
  }
}

/**
 * The program (`program`, a tests-only one's path, else the product) started
 * on the chart file `path` in an accessible session of its own (with `env`
 * added to it), its window titled `name` sized `size`, and the chart's box of
 * `cols` × `rows` cells once it holds still (screenshots named `shot`).
 * Answers the session, the program, the window and the box, and `close`,
 * which stops the program and ends the session.
 */
export async function openSettledChart(path, name, { size, cols, rows, shot, program: file, env = {} }) {
  const session = await accessibleSession();
  Object.assign(session.env, env);
  let program;
  const close = async () => {
    await program?.stop();
    session.close();
  };
  try {
    program = session.launch([path], file ? { program: file } : {});
    const id = await chartWindow(program, name, size);
    const box = await settledChartBox(id, shot, cols, rows);
    return { session, program, id, box, close };
  } catch (error) {
    await close();
    throw error;
  }
}

/** A point inside a cell, a third in from its top-left corner (clear of any symbol and grid line). */
export const inCell = (box, col, row) => [
  Math.round(box.left + (col + 0.3) * box.cell),
  Math.round(box.top + (row + 0.3) * box.cellHeight),
];
export const middle = (box, col, row) => [
  Math.round(box.left + (col + 0.5) * box.cell),
  Math.round(box.top + (row + 0.5) * box.cellHeight),
];

/** The colours inside a cell (its middle 70 %, clear of the grid lines). */
export function cellColours(file, box, col, row) {
  const w = Math.max(1, Math.round(box.cell * 0.7));
  const h = Math.max(1, Math.round(box.cellHeight * 0.7));
  const left = Math.round(box.left + (col + 0.15) * box.cell);
  const top = Math.round(box.top + (row + 0.15) * box.cellHeight);
  const out = x("convert", [
    file,
    "-crop",
    `${w}x${h}+${left}+${top}`,
    "+repage",
    "-unique-colors",
    "-depth",
    "8",
    "txt:-",
  ]);
  return [...out.matchAll(/#([0-9A-F]{6})/gi)].map(([, hex]) => `#${hex.toUpperCase()}`).sort();
}

/** Screenshots until every listed cell [col, row, colour] shows its colour, or 5 s pass; answers the cells that do not. */
export async function cellsShow(id, name, box, expected) {
  const end = Date.now() + 5000 * PATIENCE;
  for (;;) {
    const file = screenshot(id, name);
    const wrong = expected.filter(([col, row, colour]) => pixel(file, ...inCell(box, col, row)) !== colour);
    if (wrong.length === 0 || Date.now() > end)
      return wrong.map(([col, row, colour]) => `${col},${row} ${pixel(file, ...inCell(box, col, row))} not ${colour}`);
    await pause(100);
  }
}

/** Draws with the mouse through the listed cells [col, row, …], resting on the last a moment before the button comes up. */
export function drawStroke(id, box, cells) {
  const [[col, row], ...rest] = cells;
  x("xdotool", ["mousemove", "--window", id, ...middle(box, col, row).map(String), "mousedown", "1"]);
  const moves = rest.flatMap(([c, r]) => [
    "mousemove",
    "--window",
    id,
    ...middle(box, c, r).map(String),
    "sleep",
    "0.02",
  ]);
  x("xdotool", [...moves, "sleep", "0.2", "mouseup", "1"]);
}
