// Part stitches, backstitch, no-stitch marks and gradients in the real
// program: the rail's fractional and backstitch tools draw on a cross-stitch
// chart, the no-stitch tool marks a box and a tapped area of a graphghan, the
// gradient tool lays a preset chosen in the Gradient Editor and the end of
// its line and a stop on it are dragged on the canvas, and a double click
// with the Draw tool opens it again; each chart is saved with Ctrl+S, the
// saved file holds what was drawn, and the chart opened again shows the same
// picture. A gradient saved as a preset is under "My gradients" once the
// program is started again. Screenshots are saved in build/screenshots.
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { x } from "./support/program.mjs";
import { accessibleNodes, accessibleSession, askToClose, configFolder, makeCharts, pause, screenshot, until, windowTitled, clickNode as click } from "./boot-support.mjs";
import { settledChartBox } from "./boot-chart-cells.mjs";

const COLS = 24;
const ROWS = 16;
const UI = resolve(import.meta.dirname, "..");

let charts;

before(() => {
  charts = makeCharts(`Stitches:${COLS}x${ROWS}:crossStitch`, `Marks:${COLS}x${ROWS}`, `Gradient:${COLS}x${ROWS}:crossStitch`, `Presets:${COLS}x${ROWS}:crossStitch`);
});

const keys = (...names) => x("xdotool", ["key", "--delay", "80", ...names]);

/** What the chart file holds besides its cells (see stitches-read.ts). */
function saved(file) {
  const run = spawnSync("npx", ["tsx", "e2e/stitches-read.ts", file], { cwd: UI, encoding: "utf8" });
  if (run.status !== 0) throw new Error(`reading ${file} failed: ${run.stderr}`);
  return JSON.parse(run.stdout);
}

async function shown(session, what, match) {
  const node = await until(() => accessibleNodes(session).find((n) => match(n) && n.box?.[2] > 0 && n.box?.[3] > 0), 15000);
  assert.ok(node, `${what} is shown`);
  return node;
}

const isButton = (n) => /button/.test(n.role);

/** The window point of a chart position in cells (fractions allowed). */
const at = (box, cx, cy) => [String(Math.round(box.left + cx * box.cell)), String(Math.round(box.top + cy * box.cellHeight))];

/** A press at the first point, moves through the others, a release at the last. */
function drag(id, box, points) {
  const [[cx, cy], ...rest] = points;
  x("xdotool", ["mousemove", "--window", id, ...at(box, cx, cy), "mousedown", "1"]);
  const moves = rest.flatMap(([px, py]) => ["mousemove", "--window", id, ...at(box, px, py), "sleep", "0.05"]);
  x("xdotool", [...moves, "sleep", "0.2", "mouseup", "1"]);
}

/** The chart's part of a screenshot, with the mouse over the canvas below the chart (no cell hovered). */
function chartShot(id, name, box) {
  x("xdotool", ["mousemove", "--window", id, String(Math.round(box.left + 10)), String(Math.round(box.bottom + 40)), "sleep", "0.3"]);
  const file = screenshot(id, name);
  const crop = file.replace(/\.png$/, "-chart.png");
  x("convert", [file, "-crop", `${Math.round(box.right - box.left)}x${Math.round(box.bottom - box.top)}+${Math.round(box.left)}+${Math.round(box.top)}`, "+repage", crop]);
  return crop;
}

/**
 * How many pixels of two pictures differ by more than a quarter: a stitch
 * drawn over a cell changes its pixels far more, while the smoothing of an
 * edge where tiles meet may differ a little between a chart painted piece
 * by piece and one painted whole.
 */
function differing(a, b) {
  const run = spawnSync("compare", ["-metric", "AE", "-fuzz", "25%", a, b, "null:"], { encoding: "utf8" });
  return Number(run.stderr.trim());
}

/** Starts the program of a session on a chart at 1200 × 820, runs `body` with its window and chart box, and ends the program. */
async function inProgram(session, file, title, name, body) {
  let program;
  try {
    program = session.launch([file]);
    await program.waitFor(/page loaded: app:\/\/localhost\/index\.html/);
    const { id } = await windowTitled(title);
    await program.waitFor(/\[shell\] chart painted/);
    x("xdotool", ["windowsize", "--sync", id, "1200", "820"]);
    const box = await settledChartBox(id, `${name}-opened`, COLS, ROWS);
    x("xdotool", ["windowfocus", "--sync", id]);
    return await body({ session, program, id, box });
  } finally {
    await program?.stop();
  }
}

/** Opens a chart in a session of its own (its own settings), runs `body`, and closes it. */
async function withChart(file, title, name, body) {
  const session = await accessibleSession();
  try {
    return await inProgram(session, file, title, name, body);
  } finally {
    session.close();
  }
}

/** The gradient tool from the rail, and its Gradient Editor. */
async function openGradientEditor(session, id) {
  click(id, await shown(session, "the rail's Gradient", (n) => isButton(n) && n.name === "Gradient"));
  click(id, await shown(session, "Gradient Editor…", (n) => isButton(n) && n.name === "Gradient Editor…"));
}

/**
 * A button of the Gradient Editor once it lies inside the editor, which the
 * mouse wheel scrolls towards it meanwhile (the presets scroll).
 */
async function inEditor(session, id, name) {
  for (let turn = 0; turn < 40; turn++) {
    const nodes = accessibleNodes(session);
    const dialog = nodes.find((n) => n.role === "dialog" && n.name === "Gradient Editor" && n.box?.[3] > 0);
    const button = nodes.find((n) => isButton(n) && n.name === name && n.box?.[3] > 0);
    if (dialog && button) {
      const [left, top, width, height] = dialog.box;
      const [, y, , h] = button.box;
      // The footer stays over the last 42 pixels.
      if (y >= top && y + h <= top + height - 48) return button;
      x("xdotool", ["mousemove", "--window", id, String(Math.round(left + width / 2)), String(Math.round(top + height / 2)), "click", y < top ? "4" : "5"]);
    }
    await pause(200);
  }
  assert.fail(`${name} is shown inside the Gradient Editor`);
}

const clickInEditor = async (session, id, name) => click(id, await inEditor(session, id, name));

/** The Gradient Editor's stop circles once there are `count` of them. */
async function stopsShown(session, count) {
  return until(() => {
    const stops = accessibleNodes(session).filter((n) => isButton(n) && /^Color stop \d+$/.test(n.name ?? ""));
    return stops.length === count ? stops : undefined;
  }, 15000);
}

/** Runs `act` on a chart, saves it with Ctrl+S; answers the chart's picture and what the saved file holds. */
function editAndSave(file, title, name, act) {
  return withChart(file, title, name, async ({ session, id, box }) => {
    await act({ session, id, box });
    const picture = chartShot(id, `${name}-drawn`, box);
    const before = saved(file);
    keys("ctrl+s");
    const after = await until(() => {
      const now = saved(file);
      return JSON.stringify(now) !== JSON.stringify(before) ? now : null;
    });
    return { box, picture, saved: after };
  });
}

/**
 * Opens the saved chart again in a window of the same size; answers how many
 * pixels of the chart differ from its picture before saving. The chart lies
 * where it lay then (its box is found from the band colours, which marks
 * and gradients cover).
 */
function reopenedDifference(file, title, name, { box, picture }) {
  return withChart(file, title, `${name}-reopened`, async ({ id }) => {
    let diff = Infinity;
    await until(() => {
      diff = differing(picture, chartShot(id, `${name}-reopened`, box));
      return diff === 0;
    }, 10000);
    return diff;
  });
}

test("fractional stitches and a backstitch line drawn from the rail are saved and open again as drawn", async () => {
  const drawn = await editAndSave(charts.Stitches, /^Stitches — Marrowlace$/, "boot-stitches", async ({ session, id, box }) => {
    keys("4");
    click(id, await shown(session, "the rail's Fractional stitch", (n) => isButton(n) && n.name === "Fractional stitch"));
    await shown(session, "the fractional options", (n) => n.role === "heading" && n.name === "Fractional stitch");
    // A three-quarter stitch in the lower right of (2, 2), then a stroke of quarters across (5, 2) and (6, 2).
    drag(id, box, [[2.75, 2.75]]);
    click(id, await shown(session, "the Quarter piece", (n) => n.name === "Quarter"));
    drag(id, box, [[5.25, 2.25], [5.75, 2.25], [5.75, 2.75], [6.25, 2.75]]);
    screenshot(id, "boot-stitches-fractional");
    // A backstitch line from the corner of (8, 8) to the corner of (14, 12); Escape ends the chain.
    click(id, await shown(session, "the rail's Backstitch", (n) => isButton(n) && n.name === "Backstitch"));
    await shown(session, "the backstitch options", (n) => n.role === "heading" && n.name === "Backstitch");
    drag(id, box, [[8, 8], [11, 10], [14, 12]]);
    keys("Escape");
  });
  const file = drawn.saved;
  assert.deepEqual(file.fractional, [
    { index: 2 * COLS + 2, quarters: [0, 0, 4, 0], halves: [0, 4] },
    { index: 2 * COLS + 5, quarters: [4, 4, 4, 0], halves: [0, 0] },
    { index: 2 * COLS + 6, quarters: [0, 0, 0, 4], halves: [0, 0] },
  ]);
  assert.deepEqual(file.backstitch, [{ x0: 16, y0: 16, x1: 28, y1: 24, key: 4 }]);
  assert.equal(file.readOnly, false);
  assert.equal(await reopenedDifference(charts.Stitches, /^Stitches — Marrowlace$/, "boot-stitches", drawn), 0);
});

test("no-stitch marks by box and by tapped area are saved and open again as marked", async () => {
  const drawn = await editAndSave(charts.Marks, /^Marks — Marrowlace$/, "boot-nostitch", async ({ session, id, box }) => {
    keys("shift+n");
    await shown(session, "the no-stitch options", (n) => n.role === "heading" && n.name === "No stitch");
    click(id, await shown(session, "the Box mode", (n) => n.name === "Box"));
    drag(id, box, [[20.5, 12.5], [22.5, 14.5], [23.5, 15.5]]);
    click(id, await shown(session, "the Area mode", (n) => n.name === "Area"));
    // The first band: cells whose row + column is below 8.
    drag(id, box, [[0.5, 0.5]]);
  });
  const boxed = [20, 21, 22, 23].flatMap((col) => [12, 13, 14, 15].map((row) => row * COLS + col));
  const band = Array.from({ length: 8 }, (_, row) => Array.from({ length: 8 - row }, (_, col) => row * COLS + col)).flat();
  assert.deepEqual(drawn.saved.noStitch, [...band, ...boxed].sort((a, b) => a - b));
  assert.equal(await reopenedDifference(charts.Marks, /^Marks — Marrowlace$/, "boot-nostitch", drawn), 0);
});

test("a gradient laid with a preset from the Gradient Editor is saved as a gradient layer and opens again as laid", async () => {
  const drawn = await editAndSave(charts.Gradient, /^Gradient — Marrowlace$/, "boot-gradient", async ({ session, id, box }) => {
    await openGradientEditor(session, id);
    await clickInEditor(session, id, "Sky Fade");
    await stopsShown(session, 3);
    screenshot(id, "boot-gradient-editor");
    // Its middle stop pulled off the bar (pointer capture keeps the drag on the circle) leaves two.
    const [left, top, width, height] = (await inEditor(session, id, "Color stop 2")).box;
    const [sx, sy] = [Math.round(left + width / 2), Math.round(top + height / 2)];
    x("xdotool", ["mousemove", "--window", id, String(sx), String(sy), "mousedown", "1", "mousemove", "--window", id, String(sx + 10), String(sy + 40), "sleep", "0.05", "mousemove", "--window", id, String(sx + 10), String(sy + 90), "sleep", "0.2", "mouseup", "1"]);
    assert.ok(await stopsShown(session, 2), "the stop dragged off the bar is removed");
    screenshot(id, "boot-gradient-editor-stop-removed");
    // "Done" stays in view at the editor's foot while "Close" scrolled away with the presets.
    click(id, await shown(session, "Done", (n) => isButton(n) && n.name === "Done"));
    drag(id, box, [[1.5, 1.5], [8.5, 6.5], [20.5, 13.5]]);
    await shown(session, "the layer being edited", (n) => n.name === "Editing Gradient 1" || n.text === "Editing Gradient 1");
    // The end of its line dragged from (20, 13) past (15, 13) to (10, 13) changes the layer once:
    // one Ctrl+Z takes the whole drag back, and the drag made again stays.
    const endAt = (where) => shown(session, `the line's end at ${where}`, (n) => isButton(n) && n.name === `End of the gradient, ${where}`);
    const dragEnd = async () => {
      const [left, top, width, height] = (await endAt("row 14, column 21")).box;
      const [hx, hy] = [String(Math.round(left + width / 2)), String(Math.round(top + height / 2))];
      x("xdotool", ["mousemove", "--window", id, hx, hy, "sleep", "0.2", "mousedown", "1", "mousemove", "--window", id, ...at(box, 15.5, 13.5), "sleep", "0.1"]);
      x("xdotool", ["mousemove", "--window", id, ...at(box, 10.5, 13.5), "sleep", "0.3"]);
      screenshot(id, "boot-gradient-line-dragging");
      x("xdotool", ["mouseup", "1"]);
      await endAt("row 14, column 11");
    };
    screenshot(id, "boot-gradient-line");
    await dragEnd();
    screenshot(id, "boot-gradient-line-dragged");
    keys("ctrl+z");
    await endAt("row 14, column 21");
    await dragEnd();
    // The first stop, beside the line's start, dragged three tenths along the line (to 4.2, 5.1 of the
    // line from 1.5, 1.5 to 10.5, 13.5) moves there: the layer is redrawn and the stop stands by that point.
    const stop1 = (n) => isButton(n) && n.name === "Color stop 1 of the gradient";
    const [sl, st, sw, sh] = (await shown(session, "the line's first stop", stop1)).box;
    const target = at(box, 4.2, 5.1).map(Number);
    x("xdotool", ["mousemove", "--window", id, String(Math.round(sl + sw / 2)), String(Math.round(st + sh / 2)), "sleep", "0.2", "mousedown", "1", "mousemove", "--window", id, String(target[0] - 20), String(target[1] - 20), "sleep", "0.1"]);
    x("xdotool", ["mousemove", "--window", id, String(target[0]), String(target[1]), "sleep", "0.3", "mouseup", "1"]);
    const near = (n) => stop1(n) && Math.hypot(n.box[0] + n.box[2] / 2 - target[0], n.box[1] + n.box[3] / 2 - target[1]) < 24;
    await shown(session, "the first stop three tenths along the line", near);
    screenshot(id, "boot-gradient-stop-dragged");
    // "New gradient" leaves the layer, so the chart is pictured without its line.
    click(id, await shown(session, "New gradient", (n) => isButton(n) && n.name === "New gradient"));
    const lineGone = () => until(() => !accessibleNodes(session).some((n) => /^End of the gradient/.test(n.name ?? "")), 15000);
    await lineGone();
    // A double click on the gradient with the Draw tool opens it again with its line, and draws nothing.
    click(id, await shown(session, "the Draw tool", (n) => isButton(n) && /^Draw\b/.test(n.name ?? "")));
    x("xdotool", ["mousemove", "--window", id, ...at(box, 6.5, 8.5), "sleep", "0.3", "click", "--repeat", "2", "--delay", "120", "1"]);
    await shown(session, "the line of the double-clicked gradient", (n) => isButton(n) && /^End of the gradient/.test(n.name ?? ""));
    screenshot(id, "boot-gradient-double-clicked");
    click(id, await shown(session, "New gradient", (n) => isButton(n) && n.name === "New gradient"));
    await lineGone();
  });
  const file = drawn.saved;
  assert.deepEqual(file.gradients, ["Gradient 1"]);
  assert.deepEqual(file.gradientLines, [{ start: { col: 1, row: 1 }, end: { col: 10, row: 13 } }]);
  const [first, last] = file.gradientStops[0];
  assert.ok(Math.abs(first - 0.3) < 0.05 && last === 1, `the dragged stop is stored three tenths along: ${file.gradientStops}`);
  assert.ok(file.palette > 4, `the gradient's colours joined the palette: ${file.palette}`);
  assert.equal(await reopenedDifference(charts.Gradient, /^Gradient — Marrowlace$/, "boot-gradient", drawn), 0);
});

test("a gradient saved as a preset is under My gradients when the program is started again", async () => {
  const session = await accessibleSession();
  const settingsFile = join(configFolder(session), "settings.json");
  const savedNames = () => {
    try {
      return JSON.parse(readFileSync(settingsFile, "utf8")).userGradients?.map((g) => g.name) ?? [];
    } catch {
      return [];
    }
  };
  try {
    await inProgram(session, charts.Presets, /^Presets — Marrowlace$/, "boot-gradient-save", async ({ program, id }) => {
      await openGradientEditor(session, id);
      await clickInEditor(session, id, "Sky Fade");
      assert.ok(await stopsShown(session, 3), "Sky Fade's three stops are shown");
      click(id, await shown(session, "Save as preset…", (n) => isButton(n) && n.name === "Save as preset…"));
      await shown(session, "the name field", (n) => /entry|text/.test(n.role) && n.name === "Name" && n.focused);
      x("xdotool", ["type", "--delay", "60", "Evening sky"]);
      screenshot(id, "boot-gradient-save-name");
      keys("Return");
      // Closed as a user closes it: the program writes its settings and ends.
      askToClose(id);
      assert.deepEqual(await program.exited, { code: 0, signal: null });
      assert.deepEqual(savedNames(), ["Evening sky"]);
    });
    await inProgram(session, charts.Presets, /^Presets — Marrowlace$/, "boot-gradient-saved", async ({ id }) => {
      await openGradientEditor(session, id);
      // The starting draft has two stops; the saved Sky Fade has three.
      assert.ok(await stopsShown(session, 2), "the starting draft shows two stops");
      await shown(session, "My gradients", (n) => n.name === "My gradients" || n.text === "My gradients");
      await clickInEditor(session, id, "Evening sky");
      screenshot(id, "boot-gradient-my-gradients");
      assert.ok(await stopsShown(session, 3), "choosing the saved gradient gives its three stops");
    });
  } finally {
    session.close();
  }
});
