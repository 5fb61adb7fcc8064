// What the stitch and gradient flows in the real program share: the
// fixture charts' size, reading the saved file, finding and pressing nodes,
// drawing on the canvas, and opening a chart to edit, save and open again.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { resolve } from "node:path";
import { x } from "./support/program.mjs";
import {
  accessibleNodes,
  accessibleSession,
  painted,
  pause,
  screenshot,
  until,
  windowTitled,
  clickNode as click,
  shown,
  isButton,
} from "./boot-support.mjs";
import { settledChartBox } from "./boot-chart-cells.mjs";

export const COLS = 24;
export const ROWS = 16;
const UI = resolve(import.meta.dirname, "..");

export const keys = (...names) => x("xdotool", ["key", "--delay", "80", ...names]);

/** What the chart file holds besides its cells (see stitches-read.ts). */
function saved(file) {
  const run = spawnSync("npx", ["tsx", "e2e/stitches-read.ts", file], { cwd: UI, encoding: "utf8" });
  if (run.status !== 0) throw new Error(`reading ${file} failed: ${run.stderr}`);
  return JSON.parse(run.stdout);
}

export { shown };

export { isButton };

/** The window point of a chart position in cells (fractions allowed). */
export const at = (box, cx, cy) => [
  String(Math.round(box.left + cx * box.cell)),
  String(Math.round(box.top + cy * box.cellHeight)),
];

/** A press at the first point, moves through the others, a release at the last. */
export function drag(id, box, points) {
  const [[cx, cy], ...rest] = points;
  x("xdotool", ["mousemove", "--window", id, ...at(box, cx, cy), "mousedown", "1"]);
  const moves = rest.flatMap(([px, py]) => ["mousemove", "--window", id, ...at(box, px, py), "sleep", "0.05"]);
  x("xdotool", [...moves, "sleep", "0.2", "mouseup", "1"]);
}

/**
 * The chart's part of a screenshot once the window holds still, with the
 * mouse over the canvas below the chart (no cell hovered): a stroke's last
 * tiles may still be drawing when the mouse is let go.
 */
async function chartShot(id, name, box) {
  x("xdotool", ["mousemove", "--window", id, String(Math.round(box.left + 10)), String(Math.round(box.bottom + 40))]);
  await painted(id);
  const file = screenshot(id, name);
  const crop = file.replace(/\.png$/, "-chart.png");
  x("convert", [
    file,
    "-crop",
    `${Math.round(box.right - box.left)}x${Math.round(box.bottom - box.top)}+${Math.round(box.left)}+${Math.round(box.top)}`,
    "+repage",
    crop,
  ]);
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
export async function inProgram(session, file, title, name, body) {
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
export async function openGradientEditor(session, id) {
  click(id, await shown(session, "the rail's Gradient", (n) => isButton(n) && n.name === "Gradient"));
  click(id, await shown(session, "Gradient Editor…", (n) => isButton(n) && n.name === "Gradient Editor…"));
}

/**
 * A button of the Gradient Editor once it lies inside the editor, which the
 * mouse wheel scrolls towards it meanwhile (the presets scroll).
 */
export async function inEditor(session, id, name) {
  for (let turn = 0; turn < 40; turn++) {
    const nodes = accessibleNodes(session);
    const dialog = nodes.find((n) => n.role === "dialog" && n.name === "Gradient Editor" && n.box?.[3] > 0);
    const button = nodes.find((n) => isButton(n) && n.name === name && n.box?.[3] > 0);
    if (dialog && button) {
      const [left, top, width, height] = dialog.box;
      const [, y, , h] = button.box;
      // The footer stays over the last 42 pixels.
      if (y >= top && y + h <= top + height - 48) return button;
      x("xdotool", [
        "mousemove",
        "--window",
        id,
        String(Math.round(left + width / 2)),
        String(Math.round(top + height / 2)),
        "click",
        y < top ? "4" : "5",
      ]);
    }
    await pause(200);
  }
  assert.fail(`${name} is shown inside the Gradient Editor`);
}

export const clickInEditor = async (session, id, name) => click(id, await inEditor(session, id, name));

/** The Gradient Editor's stop circles once there are `count` of them. */
export async function stopsShown(session, count) {
  return until(() => {
    const stops = accessibleNodes(session).filter((n) => isButton(n) && /^Color stop \d+$/.test(n.name ?? ""));
    return stops.length === count ? stops : undefined;
  }, 15000);
}

/** Runs `act` on a chart, saves it with Ctrl+S; answers the chart's picture and what the saved file holds. */
export function editAndSave(file, title, name, act) {
  return withChart(file, title, name, async ({ session, id, box }) => {
    await act({ session, id, box });
    const picture = await chartShot(id, `${name}-drawn`, box);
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
export function reopenedDifference(file, title, name, { box, picture }) {
  return withChart(file, title, `${name}-reopened`, async ({ id }) => {
    let diff = Infinity;
    await until(async () => {
      diff = differing(picture, await chartShot(id, `${name}-reopened`, box));
      return diff === 0;
    }, 10000);
    return diff;
  });
}
