// Selecting, copying and pasting in the real program: a box dragged with
// the mouse in one chart is copied (a note of it lands on the system
// clipboard), the chart cropped to it and the crop undone; the box is
// pasted into a second chart that lacks two of its colours, where it
// floats on a new layer "Pasted 1", is dragged, nudged one column with the
// arrow key and dropped; one Undo takes the paste back. Pasted again, it is
// turned with its turn handle and placed; then Shift+arrow keys extend a
// selection from the keyboard. A picture copied in another program and
// pasted into a chart brings up its choices. Cells are read from window
// screenshots (saved in build/screenshots).
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdtempSync, realpathSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { x } from "./support/program.mjs";
import {
  accessibleNodes,
  accessibleSession,
  makeCharts,
  pause,
  screenshot,
  shotWhen,
  until,
  windowTitled,
  clickNode as click,
} from "./boot-support.mjs";
import { BANDS, bandAt, cellsShow, inCell, middle, settledChartBox } from "./boot-chart-cells.mjs";

const COLS = 16;
const ROWS = 12;

let charts;

before(() => {
  charts = makeCharts(`Target:${COLS}x${ROWS}:two`, `Source:${COLS}x${ROWS}`);
});

const keys = (...names) => x("xdotool", ["key", "--delay", "80", ...names]);
/** The target chart's own colour at a cell: its bands take turns between the first two colours. */
const targetBandAt = (col, row) => BANDS[Math.floor((row + col) / 8) % 2];

/** Presses at one cell, moves through the others and lets go, resting a moment at each. */
function drag(id, box, from, ...through) {
  x("xdotool", ["mousemove", "--window", id, ...middle(box, ...from).map(String), "sleep", "0.2", "mousedown", "1"]);
  const moves = through.flatMap((cell) => [
    "mousemove",
    "--window",
    id,
    ...middle(box, ...cell).map(String),
    "sleep",
    "0.15",
  ]);
  x("xdotool", [...moves, "sleep", "0.2", "mouseup", "1"]);
}

/** Waits for the shown node that `match` picks, and answers it. */
async function shown(session, what, match) {
  const node = await until(
    () => accessibleNodes(session).find((n) => match(n) && n.box?.[2] > 0 && n.box?.[3] > 0),
    15000,
  );
  assert.ok(node, `${what} is shown`);
  return node;
}

function clickCell(id, box, cell) {
  x("xdotool", ["mousemove", "--window", id, ...middle(box, ...cell).map(String), "sleep", "0.2", "click", "1"]);
}

/** The block copied from the source: columns 10–13, rows 6–9 (the third and fourth colours). */
const BLOCK = { col: 10, row: 6, cols: 4, rows: 4 };
const blockCells = (atCol, atRow) =>
  Array.from({ length: BLOCK.cols * BLOCK.rows }, (_, i) => {
    const c = i % BLOCK.cols;
    const r = Math.floor(i / BLOCK.cols);
    return [atCol + c, atRow + r, bandAt(BLOCK.col + c, BLOCK.row + r)];
  });

test("a box selected with the mouse is copied, pasted onto a new layer of another chart, dragged, dropped, undone, pasted and turned; Shift+arrows extend a selection", async () => {
  const session = await accessibleSession();
  let program;
  try {
    program = session.launch([charts.Target, charts.Source]);
    await program.waitFor(/page loaded: app:\/\/localhost\/index\.html/);
    const { id } = await windowTitled(/^Source — Marrowlace$/);
    await program.waitFor(/\[shell\] chart painted/);
    x("xdotool", ["windowsize", "--sync", id, "960", "640"]);
    x("xdotool", ["windowfocus", "--sync", id]);
    const source = await settledChartBox(id, "boot-selection-source", COLS, ROWS);

    click(id, await shown(session, "the rail's Select", (n) => /button/.test(n.role) && n.name === "Select"));

    drag(
      id,
      source,
      [BLOCK.col, BLOCK.row],
      [BLOCK.col + 2, BLOCK.row + 2],
      [BLOCK.col + BLOCK.cols - 1, BLOCK.row + BLOCK.rows - 1],
    );
    screenshot(id, "boot-selection-selected");

    // With an area selected, the command palette leads with what acts on it.
    keys("ctrl+k");
    const first = await until(() =>
      accessibleNodes(session).find((n) => /option|list item/.test(n.role) && n.box?.[2] > 0),
    );
    assert.ok(
      first && /^(Cut|Copy)/.test(first.name ?? ""),
      `the palette's first item acts on the selection: ${first?.name}`,
    );
    screenshot(id, "boot-selection-palette");
    keys("Escape");
    keys("ctrl+c");
    // The system clipboard holds a note of the copied area for other programs.
    const note = await until(() => {
      try {
        return /^Marrowlace chart area, 4 × 4 blocks$/.test(
          x("timeout", ["5", "xclip", "-o", "-selection", "clipboard"]).trim(),
        );
      } catch {
        return false;
      }
    }, 10000);
    assert.ok(note, "the copied area's note is on the system clipboard");

    // Cropping the source to the copied area leaves a 4 × 4 chart; Undo
    // brings back the whole chart and the selection.
    click(
      id,
      await shown(
        session,
        "the panel's Crop chart to selection",
        (n) => /button/.test(n.role) && n.name === "Crop chart to selection",
      ),
    );
    await shown(session, "the cropped chart", (n) => /chart, 4 by 4 blocks/.test(n.name ?? ""));
    screenshot(id, "boot-selection-cropped");
    keys("ctrl+z");
    await shown(session, "the whole chart again", (n) => /chart, 16 by 12 blocks/.test(n.name ?? ""));
    await shown(session, "the selection again", (n) => /^Selection · 4 × 4/.test(n.name ?? ""));

    click(id, await shown(session, "the target's tab", (n) => /tab/.test(n.role) && n.name?.startsWith("Target")));
    await windowTitled(/^Target — Marrowlace$/, 10000);
    const target = await settledChartBox(id, "boot-selection-target", COLS, ROWS);
    assert.deepEqual(
      await cellsShow(id, "boot-selection-target-before", target, [
        [2, 2, targetBandAt(2, 2)],
        [12, 6, targetBandAt(12, 6)],
      ]),
      [],
    );

    // Pasted at the hovered cell, floating (the selection's outline and tint
    // lie over it until it is dropped): its colours join the target's palette.
    x("xdotool", ["mousemove", "--window", id, ...middle(target, 2, 2).map(String), "sleep", "0.3"]);
    keys("ctrl+v");
    const pasted = await shotWhen(
      id,
      "boot-selection-pasted",
      inCell(target, 2, 2),
      (colour) => colour !== targetBandAt(2, 2),
    );
    assert.notEqual(pasted.colour, targetBandAt(2, 2), "the pasted block covers the hovered cell");
    await shown(session, "the piece panel of the new layer", (n) => /heading/.test(n.role) && n.name === "Pasted 1");

    // Dragged 3 right and 1 down: the cells it left show the target's own colours again; a click outside drops it.
    drag(id, target, [3, 3], [4, 3], [6, 4]);
    assert.deepEqual(
      await cellsShow(id, "boot-selection-dragged", target, [
        [2, 2, targetBandAt(2, 2)],
        [4, 5, targetBandAt(4, 5)],
      ]),
      [],
    );
    // With the select tool, the arrow keys nudge the floating block: Right
    // moves it one more column, and the column it left shows the target again.
    keys("Right");
    const leftColumn = [3, 4, 5, 6].map((r) => [5, r, targetBandAt(5, r)]);
    assert.deepEqual(await cellsShow(id, "boot-selection-nudged", target, leftColumn), []);
    clickCell(id, target, [14, 11]);
    assert.deepEqual(await cellsShow(id, "boot-selection-dropped", target, blockCells(6, 3)), []);

    // One Undo takes the whole paste back.
    keys("ctrl+z");
    const back = blockCells(6, 3).map(([c, r]) => [c, r, targetBandAt(c, r)]);
    assert.deepEqual(await cellsShow(id, "boot-selection-undone", target, back), []);

    // Pasted again, the piece is turned by dragging its turn handle a
    // quarter of the way round its centre, then placed on its layer.
    x("xdotool", ["mousemove", "--window", id, ...middle(target, 4, 4).map(String), "sleep", "0.3"]);
    keys("ctrl+v");
    await shown(session, "the piece panel again", (n) => /heading/.test(n.role) && n.name === "Pasted 1");
    // A right click on the floating piece opens its own menu; "Rotate right" turns it a quarter turn.
    x("xdotool", ["mousemove", "--window", id, ...middle(target, 5, 5).map(String), "sleep", "0.2", "click", "3"]);
    await shown(
      session,
      "the piece menu, named for the piece",
      (n) => n.role === "menu" && n.name === "Pasted piece Pasted 1",
    );
    const rotate = await shown(
      session,
      "the piece menu's Rotate right",
      (n) => /menu item/.test(n.role) && n.name?.startsWith("Rotate right"),
    );
    screenshot(id, "boot-selection-piece-menu");
    click(id, rotate);
    await shown(session, "the turn announced", (n) => [n.name, n.text].includes("Rotate right: Pasted 1"));
    // The handle is found where it rests: two readings of its place agree.
    let seen = null;
    const knob = await until(() => {
      const now = accessibleNodes(session).find((n) => /button/.test(n.role) && n.name === "Turn" && n.box?.[2] > 0);
      const same = now && seen && now.box.join() === seen.box.join();
      seen = now ?? null;
      return same ? now : undefined;
    }, 15000);
    assert.ok(knob, "the turn handle is shown and still");
    const [kx, ky] = [knob.box[0] + knob.box[2] / 2, knob.box[1] + knob.box[3] / 2];
    const [cx, cy] = middle(target, 5.5, 5.5);
    const radius = cy - ky;
    const path = [15, 30, 45, 60, 75, 90].map((deg) => [
      cx + radius * Math.sin((deg * Math.PI) / 180),
      cy - radius * Math.cos((deg * Math.PI) / 180),
    ]);
    x("xdotool", [
      "mousemove",
      "--window",
      id,
      String(Math.round(kx)),
      String(Math.round(ky)),
      "sleep",
      "0.2",
      "mousedown",
      "1",
      ...path.flatMap(([px, py]) => [
        "mousemove",
        "--window",
        id,
        String(Math.round(px)),
        String(Math.round(py)),
        "sleep",
        "0.15",
      ]),
      "sleep",
      "0.2",
      "mouseup",
      "1",
    ]);
    // The angle field (an entry to the accessibility bridge) shows the turn.
    const angle = await shown(
      session,
      "the piece's angle",
      (n) => /entry|spin/.test(n.role) && /^Angle/.test(n.name ?? "") && Math.abs(Number(n.text) - 90) <= 4,
    );
    screenshot(id, "boot-selection-turned");
    assert.ok(Math.abs(Number(angle.text) - 90) <= 4, `turned about a quarter turn: ${angle.text}°`);
    click(
      id,
      await shown(session, "the piece panel's Place it", (n) => /button/.test(n.role) && n.name === "Place it"),
    );
    const placed = await until(
      () => !accessibleNodes(session).some((n) => /heading/.test(n.role) && n.name === "Pasted 1" && n.box?.[2] > 0),
      15000,
    );
    assert.ok(placed, "the piece is placed and its panel closed");

    // Shift+arrow keys extend a selection from the clicked cell.
    clickCell(id, target, [1, 9]);
    keys("shift+Right", "shift+Right", "shift+Down");
    await shown(session, "the selection made from the keyboard", (n) => /^Selection · 3 × 2/.test(n.name ?? ""));
    screenshot(id, "boot-selection-extended");
  } finally {
    await program?.stop();
    session.close();
  }
});

test("a picture copied in another program and pasted into a chart offers what to do with it", async () => {
  const folder = realpathSync(mkdtempSync(join(tmpdir(), "vq-boot-selection-")));
  const picture = join(folder, "Red.png");
  x("convert", ["-size", "6x4", "xc:#C03020", picture]);
  const session = await accessibleSession();
  let program;
  let clipboard;
  try {
    program = session.launch([charts.Target]);
    const { id } = await windowTitled(/^Target — Marrowlace$/);
    await program.waitFor(/\[shell\] chart painted/);
    x("xdotool", ["windowsize", "--sync", id, "960", "640"]);
    x("xdotool", ["windowfocus", "--sync", id]);
    const target = await settledChartBox(id, "boot-selection-picture-target", COLS, ROWS);
    // xclip serves the picture as another program would, until it is stopped.
    clipboard = spawn("xclip", ["-quiet", "-selection", "clipboard", "-t", "image/png", "-i", picture], {
      stdio: "ignore",
    });
    await pause(300);
    x("xdotool", ["mousemove", "--window", id, ...middle(target, 3, 3).map(String), "sleep", "0.3"]);
    keys("ctrl+v");
    await shown(
      session,
      "the picture's choice to make a new chart",
      (n) => /menu item/.test(n.role) && n.name === "Make a new chart from this picture",
    );
    await shown(
      session,
      "the choice to paste into this chart",
      (n) => /menu item/.test(n.role) && n.name?.startsWith("Paste into this chart"),
    );
    screenshot(id, "boot-selection-picture-choices");
    keys("Escape");
  } finally {
    clipboard?.kill();
    await program?.stop();
    session.close();
  }
});
