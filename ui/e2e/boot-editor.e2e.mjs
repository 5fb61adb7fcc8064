// The chart editor's view in the real program: a chart tab shows the
// editor's canvas and zoom bar; Ctrl+wheel, the wheel and Space+drag zoom
// and pan it, as do Ctrl+= / Ctrl+- / Ctrl+0 and Ctrl+arrows; the zoom bar
// and the status bar show the percentage the chart is drawn at; a right
// click opens the chart menu and Escape closes it. The chart is read from
// window screenshots (saved in build/screenshots), the controls from the
// accessibility tree the program gives assistive technology.
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { x } from "./support/program.mjs";
import { accessibleNodes, accessibleSession, makeCharts, screenshot, until, windowTitled } from "./boot-support.mjs";
import { bandAt, cellsShow, chartBox, middle } from "./boot-chart-cells.mjs";

const COLS = 40;
const ROWS = 30;
const STEP = 1.25;

let charts;

before(() => {
  charts = makeCharts(`Lattice:${COLS}x${ROWS}`);
});

const keys = (...names) => x("xdotool", ["key", "--delay", "80", ...names]);

/** What the window shows: the chart's box, the zoom bar's and status bar's percentages, the canvas, the chart menu. */
function look(session, id, name) {
  const nodes = accessibleNodes(session);
  const after = (role, label) => nodes[nodes.findIndex((n) => n.role === role && n.name === label) + 1];
  const menu = nodes.findIndex((n) => n.role === "menu" && n.name === "Chart menu");
  return {
    box: chartBox(screenshot(id, name), COLS, ROWS),
    percent: nodes.find((n) => n.role === "slider" && n.name === "Zoom level")?.value,
    status: after("combo box", "Zoom presets")?.text,
    saved: nodes.some((n) => n.text === "Saved"),
    canvas: nodes.find(
      (n) => n.role === "embedded" && n.name === `Lattice: Graphghan chart, ${COLS} by ${ROWS} blocks`,
    ),
    menu: menu >= 0 ? nodes[menu] : undefined,
    menuItems:
      menu >= 0
        ? nodes
            .slice(menu + 1)
            .filter((n) => n.role === "menu item" && n.depth === nodes[menu].depth + 1)
            .map((n) => n.name)
        : [],
  };
}

/** The chart is drawn at the zoom bar's percentage (100 % draws a cell 16 pixels high) and the status bar agrees. */
const drawnAtPercent = (view) =>
  view.percent > 0 &&
  view.status === `${view.percent}%` &&
  Math.abs(view.box.cellHeight / (0.16 * view.percent) - 1) < 0.02;

/** Looks until the view passes `check` and is drawn at its percentage (the canvas draws a frame after the bar updates). */
const lookUntil = (session, id, name, check) =>
  until(() => {
    const view = look(session, id, name);
    return check(view) && drawnAtPercent(view) ? view : null;
  }).then((view) => view ?? look(session, id, name));

const centre = ({ box }) => [box.left + (COLS * box.cell) / 2, box.top + (ROWS * box.cellHeight) / 2];
/** The chart position (in cells) under a window point. */
const cellUnder = ({ box }, [px, py]) => [(px - box.left) / box.cell, (py - box.top) / box.cellHeight];
const near = (a, b, within) => a.every((v, i) => Math.abs(v - b[i]) <= within);

test("the editor's canvas zooms and pans with the mouse and keys, the percentage follows, and the chart menu opens and closes", async () => {
  const session = await accessibleSession();
  let program;
  try {
    program = session.launch([charts.Lattice]);
    await program.waitFor(/page loaded: app:\/\/localhost\/index\.html/);
    const { id } = await windowTitled(/^Lattice — Marrowlace$/);
    await program.waitFor(/\[shell\] chart painted/);
    const fit = await lookUntil(session, id, "boot-editor-opened", (v) => v.canvas?.focused);
    assert.ok(fit.canvas?.focused, "the chart's canvas is shown and has the focus");
    assert.ok(drawnAtPercent(fit), `the chart is drawn at the percentage shown: ${JSON.stringify(fit)}`);
    x("xdotool", ["windowfocus", "--sync", id]);

    // Keys: four steps out about the view's centre (small enough that a quarter
    // of the view's pan keeps the chart clear of the row numbers), a quarter of
    // the view right and down and back, a step in, fit.
    keys("ctrl+minus", "ctrl+minus", "ctrl+minus", "ctrl+minus");
    const out = await lookUntil(
      session,
      id,
      "boot-editor-keys-out",
      (v) => Math.abs(v.percent - fit.percent / STEP ** 4) <= 1,
    );
    assert.ok(
      Math.abs(out.percent - fit.percent / STEP ** 4) <= 1,
      `Ctrl+- steps out: ${fit.percent}% to ${out.percent}%`,
    );
    const [cx, cy, width, height] = fit.canvas.box;
    const viewCentre = [cx + width / 2, cy + height / 2];
    assert.ok(
      near(cellUnder(out, viewCentre), cellUnder(fit, viewCentre), 0.1),
      `about the view's centre: ${JSON.stringify([fit.box, out.box, viewCentre])}`,
    );
    keys("ctrl+Right", "ctrl+Down");
    const panned = await lookUntil(session, id, "boot-editor-keys-panned", (v) =>
      near(centre(v), [centre(out)[0] - width / 4, centre(out)[1] - height / 4], 2),
    );
    assert.ok(
      near(centre(panned), [centre(out)[0] - width / 4, centre(out)[1] - height / 4], 2),
      "Ctrl+arrows pan a quarter of the view",
    );
    assert.equal(panned.percent, out.percent);
    keys("ctrl+Left", "ctrl+Up");
    const unpanned = await lookUntil(session, id, "boot-editor-keys-panned-back", (v) =>
      near(centre(v), centre(out), 2),
    );
    assert.ok(near(centre(unpanned), centre(out), 2), "and back");
    keys("ctrl+equal");
    const stepIn = await lookUntil(session, id, "boot-editor-keys-in", (v) => v.percent > out.percent);
    assert.ok(
      Math.abs(stepIn.percent - out.percent * STEP) <= 1,
      `Ctrl+= steps in: ${out.percent}% to ${stepIn.percent}%`,
    );
    keys("ctrl+0");
    const refit = await lookUntil(session, id, "boot-editor-keys-fit", (v) => v.percent === fit.percent);
    assert.equal(refit.percent, fit.percent, "Ctrl+0 fits the chart again");
    assert.ok(near(centre(refit), centre(fit), 2));

    // Ctrl+wheel: three notches out about the pointer, which stays over the same place of the chart.
    const pointer = middle(fit.box, 12, 9);
    x("xdotool", [
      "mousemove",
      "--window",
      id,
      ...pointer.map(String),
      "keydown",
      "ctrl",
      "click",
      "--repeat",
      "3",
      "--delay",
      "80",
      "5",
      "keyup",
      "ctrl",
    ]);
    const wheeled = await lookUntil(session, id, "boot-editor-wheel-zoom", (v) => v.percent < fit.percent * 0.8);
    assert.ok(wheeled.percent < fit.percent * 0.8, `Ctrl+wheel zooms out: ${fit.percent}% to ${wheeled.percent}%`);
    assert.ok(near(cellUnder(wheeled, pointer), cellUnder(fit, pointer), 0.1), "about the pointer");

    // The wheel pans: a notch down moves the chart up (its top may leave the view), a notch up brings it back.
    x("xdotool", ["click", "5"]);
    const scrolled = await until(() => {
      const view = look(session, id, "boot-editor-wheel-pan");
      return view.box.bottom < wheeled.box.bottom ? view : null;
    });
    assert.ok(scrolled, "the wheel scrolls the chart up");
    assert.deepEqual(
      [scrolled.box.left, scrolled.box.right, scrolled.percent],
      [wheeled.box.left, wheeled.box.right, wheeled.percent],
    );
    x("xdotool", ["click", "4"]);
    const back = await lookUntil(session, id, "boot-editor-wheel-back", (v) => v.box.bottom === wheeled.box.bottom);
    assert.deepEqual(back.box, wheeled.box, "and back down");

    // Space+drag pans by the drag and paints nothing (to the right: the row
    // numbers stand over the canvas's left edge).
    const [sx, sy] = middle(back.box, 20, 15);
    x("xdotool", [
      "mousemove",
      "--window",
      id,
      String(sx),
      String(sy),
      "keydown",
      "space",
      "sleep",
      "0.2",
      "mousedown",
      "1",
    ]);
    const path = Array.from({ length: 12 }, (_, i) => [
      "mousemove",
      "--window",
      id,
      String(sx + 10 * (i + 1)),
      String(sy + 5 * (i + 1)),
      "sleep",
      "0.02",
    ]).flat();
    x("xdotool", [...path, "sleep", "0.2", "mouseup", "1", "keyup", "space"]);
    const dragged = await lookUntil(session, id, "boot-editor-space-drag", (v) =>
      near([v.box.left, v.box.top], [back.box.left + 120, back.box.top + 60], 1),
    );
    assert.ok(
      near([dragged.box.left, dragged.box.top], [back.box.left + 120, back.box.top + 60], 1),
      "Space+drag moves the chart with the pointer",
    );
    const dragPath = [
      [20, 15],
      [23, 16],
      [26, 17],
      [29, 18],
    ].map(([col, row]) => [col, row, bandAt(col, row)]);
    assert.deepEqual(await cellsShow(id, "boot-editor-space-drag", dragged.box, dragPath), []);
    assert.ok(dragged.saved, "the chart is unchanged");

    // A right click opens the chart menu at the pointer; Escape closes it and gives the canvas the focus back.
    const at = middle(dragged.box, 10, 10);
    x("xdotool", ["mousemove", "--window", id, ...at.map(String), "click", "3"]);
    const menu = await lookUntil(session, id, "boot-editor-menu", (v) => v.menu);
    // The cell's own items come first, then the chart menu's.
    assert.ok(menu.menuItems.length > 5, `the cell's items lead the menu: ${menu.menuItems}`);
    assert.deepEqual(menu.menuItems.slice(-5), [
      "Undo Ctrl+Z",
      "Redo Ctrl+Shift+Z",
      "Zoom in Ctrl+=",
      "Zoom out Ctrl+-",
      "Zoom to fit Ctrl+0",
    ]);
    assert.ok(near(menu.menu.box.slice(0, 2), at, 1), `the menu opens at the pointer: ${menu.menu.box}`);
    keys("Escape");
    const closed = await lookUntil(session, id, "boot-editor-menu-closed", (v) => !v.menu && v.canvas?.focused);
    assert.ok(!closed.menu && closed.canvas?.focused, "Escape closes the menu");
    assert.ok(
      closed.saved && near([closed.box.left, closed.box.top], [dragged.box.left, dragged.box.top], 0),
      "the chart is unchanged",
    );
  } finally {
    await program?.stop();
    session.close();
  }
});
