// The start screen in the real program: started with no files it shows the
// home page; Cross stitch → 14-count aida → Card → Create opens a 70 × 98
// chart in the editor; a stroke is drawn, Ctrl+S asks for a place and
// saves there, the tab is closed, and the chart reopened from the home page's recent tiles shows
// the same cells, on screen and in its file. Ctrl+N from the chart brings
// back the start tab. Elements are found in the accessibility tree; what is
// on the screen is read from window screenshots (build/screenshots).
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, realpathSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { PATIENCE, x } from "./support/program.mjs";
import {
  accessibleNodes,
  accessibleSession,
  painted,
  pause,
  pixel,
  screenshot,
  settled,
  until,
  windowTitled,
} from "./boot-support.mjs";

const COLS = 70;
const ROWS = 98;
const keys = (...names) => x("xdotool", ["key", "--delay", "80", ...names]);

/** The first node of that role whose name passes `name`, once the tree has one. */
async function nodeNamed(session, role, name) {
  const found = await until(() =>
    accessibleNodes(session).find((n) => n.role === role && name(n.name ?? "") && n.box?.[2] > 0),
  );
  assert.ok(found, `a ${role} named like ${name} is shown`);
  return found;
}

/**
 * Clicks the middle of the node, first scrolling the page under the pointer
 * (the wheel) until it is within the window; screenshots the window before
 * the click when `shot` names the picture.
 */
async function press(session, id, role, name, shot) {
  const height = Number(/Geometry: \d+x(\d+)/.exec(x("xdotool", ["getwindowgeometry", id]))?.[1]);
  let { box } = await nodeNamed(session, role, name);
  for (let turns = 0; box[1] + box[3] > height && turns < 40; turns++) {
    x("xdotool", ["mousemove", "--window", id, "640", String(Math.round(height / 2)), "click", "5"]);
    await pause(100);
    ({ box } = await nodeNamed(session, role, name));
  }
  if (shot) screenshot(id, shot);
  x("xdotool", [
    "mousemove",
    "--window",
    id,
    String(box[0] + Math.round(box[2] / 2)),
    String(box[1] + Math.round(box[3] / 2)),
    "click",
    "1",
  ]);
}

/** The empty chart's paper and its border, drawn in the major grid lines' colour. */
const PAPER = "#F5F5F4";
const BORDER = "#6C6A66";

/** Where the chart lies in a screenshot (its border's box), and its cell size. */
function paperBox(file) {
  const trim = x("convert", [file, "-fill", "black", "+opaque", BORDER, "-format", "%@", "info:"]);
  const [, width, height, left, top] = /^(\d+)x(\d+)\+(\d+)\+(\d+)$/.exec(trim)?.map(Number) ?? [];
  return { left, top, cell: width / COLS, cellHeight: height / ROWS };
}
const middle = (box, col, row) => [
  Math.round(box.left + (col + 0.5) * box.cell),
  Math.round(box.top + (row + 0.5) * box.cellHeight),
];

/** The cells ([col, row]) that show no stitch: their middles are still the bare paper. */
async function bareCells(id, name, box, cells) {
  const end = Date.now() + 5000 * PATIENCE;
  for (;;) {
    const file = screenshot(id, name);
    const bare = cells.filter(([col, row]) => pixel(file, ...middle(box, col, row)) === PAPER);
    if (bare.length === 0 || Date.now() > end) return bare.map(([col, row]) => `${col},${row}`);
    await pause(100);
  }
}

/** The saved chart's record: its grid and its cells as rows of run-length text. */
function savedChart(path) {
  const pattern = JSON.parse(x("unzip", ["-p", path, "pattern.json"]));
  return { cols: pattern.grid.cols, rows: pattern.grid.rows, craft: pattern.craft, cells: pattern.cells };
}

/** A visible window whose title matches, of any program (the save dialog is the system's). */
async function dialogTitled(pattern) {
  const found = await until(
    () =>
      spawnSync("xdotool", ["search", "--onlyvisible", "--name", pattern], { encoding: "utf8" })
        .stdout.trim()
        .split("\n")
        .filter(Boolean)[0],
  );
  assert.ok(found, `a window titled ${pattern} opened`);
  return found;
}

test("a cross-stitch chart made from the start screen is drawn on, saved, closed and reopened from the recent tiles", async () => {
  const session = await accessibleSession();
  let program;
  try {
    program = session.launch([]);
    await program.waitFor(/\[shell\] start screen drawn/);
    let { id } = await windowTitled(/^New pattern — Marrowlace$/);
    x("xdotool", ["windowfocus", "--sync", id]);
    await nodeNamed(session, "heading", (n) => n === "What are you making?");
    await painted(id);
    screenshot(id, "boot-start-home");

    await press(session, id, "push button", (n) => n.startsWith("Cross stitch"));
    ({ id } = await windowTitled(/^New pattern · Cross stitch — Marrowlace$/));
    await settled(id);
    await press(session, id, "radio button", (n) => n.startsWith("14-count aida"));
    await press(session, id, "radio button", (n) => n.startsWith("Card"));
    await painted(id);
    screenshot(id, "boot-start-new-chart");

    await press(session, id, "push button", (n) => n === "Create");
    ({ id } = await windowTitled(/^Chart 1 — Marrowlace$/));
    await settled(id);
    await nodeNamed(session, "embedded", (n) => n.includes(`${COLS} by ${ROWS}`));
    await painted(id);
    const box = paperBox(screenshot(id, "boot-start-created"));
    assert.ok(box.cell > 3, `the new chart is drawn with cells large enough to aim at: ${JSON.stringify(box)}`);

    // Black (the palette's second colour) along row 5, columns 3 to 20.
    x("xdotool", ["windowfocus", "--sync", id]);
    keys("2");
    const stroke = Array.from({ length: 18 }, (_, i) => [3 + i, 5]);
    const [first, ...rest] = stroke;
    x("xdotool", ["mousemove", "--window", id, ...middle(box, ...first).map(String), "mousedown", "1"]);
    x("xdotool", [
      ...rest.flatMap((cell) => ["mousemove", "--window", id, ...middle(box, ...cell).map(String), "sleep", "0.02"]),
      "sleep",
      "0.2",
      "mouseup",
      "1",
    ]);
    assert.deepEqual(await bareCells(id, "boot-start-drawn", box, stroke), []);
    const untouched = [
      [2, 5],
      [21, 5],
      [3, 6],
      [10, 4],
    ];
    assert.deepEqual(
      await bareCells(id, "boot-start-drawn", box, untouched),
      untouched.map((c) => c.join(",")),
    );

    // Ctrl+S asks where a chart without a file goes; the system's save dialog is answered with a
    // plain name, and the chart is saved under it with the chart ending.
    x("xdotool", ["windowfocus", "--sync", id]);
    keys("ctrl+s");
    const dialog = await dialogTitled("^Save this chart$");
    const typed = join(realpathSync(mkdtempSync(join(tmpdir(), "vq-boot-start-"))), "Sampler");
    const saved = `${typed}.marrowlace`;
    x("xdotool", ["windowfocus", "--sync", dialog]);
    keys("ctrl+a");
    x("xdotool", ["type", "--delay", "30", typed]);
    screenshot(dialog, "boot-start-first-save");
    keys("Return");
    ({ id } = await windowTitled(/^Sampler — Marrowlace$/));
    // The canvas is named after the chart's new name, as its tab is.
    await nodeNamed(session, "embedded", (n) => n.startsWith("Sampler: ") && n.includes(`${COLS} by ${ROWS}`));
    const written = await until(() => {
      try {
        const chart = savedChart(saved);
        return chart.cells.rows[5].includes("x2") ? chart : null;
      } catch {
        return null;
      }
    });
    assert.deepEqual(
      { ...written, cells: undefined },
      { cols: COLS, rows: ROWS, craft: "crossStitch", cells: undefined },
    );
    assert.equal(written.cells.rows[5], `3x0 18x2 ${COLS - 21}x0`);

    // Closing the last chart brings back the start tab, whose recent tiles reopen it.
    keys("ctrl+w");
    ({ id } = await windowTitled(/^New pattern — Marrowlace$/));
    await settled(id);
    await painted(id);
    screenshot(id, "boot-start-closed");
    // At 1280 × 800 the recent tiles are seen with the ways in, without scrolling.
    x("xdotool", ["windowsize", "--sync", id, "1280", "800"]);
    await painted(id);
    const tile = await nodeNamed(session, "push button", (n) => n.startsWith("Sampler"));
    screenshot(id, "boot-start-home-1280x800");
    assert.ok(tile.box[1] >= 0 && tile.box[1] + tile.box[3] <= 800, `the recent tile is in view: ${tile.box}`);
    const reopened = program.lines.length;
    await press(session, id, "push button", (n) => n.startsWith("Sampler"), "boot-start-recent-tiles");
    ({ id } = await windowTitled(/^Sampler — Marrowlace$/));
    await program.waitFor(/\[shell\] chart painted/, reopened);
    await painted(id);
    const again = paperBox(screenshot(id, "boot-start-reopened"));
    assert.deepEqual(await bareCells(id, "boot-start-reopened", again, stroke), []);
    assert.deepEqual(savedChart(saved).cells, written.cells);

    // Ctrl+N from the chart shows the start tab again.
    x("xdotool", ["windowfocus", "--sync", id]);
    keys("ctrl+n");
    ({ id } = await windowTitled(/^New pattern — Marrowlace$/));
    await settled(id);
    await nodeNamed(session, "heading", (n) => n === "What are you making?");
    await painted(id);
    screenshot(id, "boot-start-ctrl-n");
  } finally {
    await program?.stop();
    session.close();
  }
});
