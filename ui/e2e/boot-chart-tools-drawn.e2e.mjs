// The chart tools in the real program that draw on the chart. Chart ▸ Close
// lines… finds the black outline of a line drawing, shows that two cells
// would close its breaks, and Apply fills them. Chart ▸ Enhance shades the
// selected bands as lit domes: the panel counts the new yarn colours, shows
// the selection before and after, the light dial turns the light, and
// "Apply to chart" writes them in one step. Chart ▸ Outline… rings a red
// patch on a blue background in the unused black ink: choosing another tool
// closes the panel with "Open it again" on its toast, which brings it back,
// and "Add outline" adds the ring as a layer. The panels are read from the
// accessibility tree, the chart from window screenshots (saved in
// build/screenshots).
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { x } from "./support/program.mjs";
import { accessibleSession, makeCharts, pixel, screenshot, until, windowTitled } from "./boot-support.mjs";
import { bandAt, inCell, settledChartBox } from "./boot-chart-cells.mjs";
import { COLS, ROWS, menu, named, press } from "./boot-chart-tools-flow.mjs";

let charts;

before(() => {
  charts = makeCharts(`Frame:${COLS}x${ROWS}:lines`, `Bands:${COLS}x${ROWS}`, `Patch:${COLS}x${ROWS}:patch`);
});

test("Close lines finds the broken black frame of a line drawing and Apply closes its two gaps", async () => {
  const session = await accessibleSession();
  let program;
  try {
    program = session.launch([charts.Frame]);
    await program.waitFor(/page loaded: app:\/\/localhost\/index\.html/);
    const { id } = await windowTitled(/^Frame — Marrowlace$/);
    await program.waitFor(/\[shell\] chart painted/);
    const box = await settledChartBox(id, "chart-tools-close-lines-start", COLS, ROWS);
    // The fixture's left side of the frame misses the cell in column 5, row 14.
    const gap = [5, 14];
    assert.notEqual(
      pixel(screenshot(id, "chart-tools-close-lines-start"), ...inCell(box, ...gap)),
      "#000000",
      "the frame starts broken",
    );

    await menu(session, id, "alt+c", "Close lines");
    assert.ok(
      await until(() => named(session, /^Changes 2 .* Chart stays 40 × 30\. No new colors\.$/).length > 0, 20000),
      "the panel says two cells would change",
    );
    assert.ok(
      named(session, /^Small letter holes and dots are kept\./).length > 0,
      "the panel says holes and dots are kept",
    );
    screenshot(id, "chart-tools-close-lines-review");

    await press(session, id, /^Apply$/);
    assert.ok(
      await until(() => named(session, /^Close lines$/).every((n) => n.role !== "heading"), 10000),
      "the panel is closed",
    );
    const closed = await until(
      () => pixel(screenshot(id, "chart-tools-close-lines-applied"), ...inCell(box, ...gap)) === "#000000",
      10000,
    );
    assert.ok(closed, "the gap in the frame's left side is now black");
  } finally {
    await program?.stop();
    session.close();
  }
});

test("Enhance shades the selected bands with new yarn colours and Apply writes them in one step", async () => {
  const session = await accessibleSession();
  let program;
  try {
    program = session.launch([charts.Bands]);
    await program.waitFor(/page loaded: app:\/\/localhost\/index\.html/);
    const { id } = await windowTitled(/^Bands — Marrowlace$/);
    await program.waitFor(/\[shell\] chart painted/);
    const box = await settledChartBox(id, "chart-tools-shade-start", COLS, ROWS);
    // A row across the bands: every cell shows its band's colour before shading.
    const row = 15;
    const shaded = (file) =>
      Array.from({ length: COLS }, (_, col) => col).filter(
        (col) => pixel(file, ...inCell(box, col, row)) !== bandAt(col, row),
      );
    assert.deepEqual(shaded(screenshot(id, "chart-tools-shade-start")), [], "the bands start flat");

    await menu(session, id, "alt+e", "Select all");
    await menu(session, id, "alt+c", "Enhance");
    assert.ok(
      await until(() => named(session, /^\d+ yarn colors \(was 4\)$/).length > 0, 20000),
      "the panel counts the yarn colours before and after",
    );
    assert.ok(
      named(session, /^Outline untouched\. Apply is one Undo\.$/).length > 0,
      "the panel says Apply is one undo step",
    );
    const picture = (name) => named(session, new RegExp(`^${name}$`)).find((n) => n.role === "image" && n.box?.[2] > 0);
    assert.ok(picture("Before") && picture("After"), "the panel shows the selection before and after");
    screenshot(id, "chart-tools-shade-review");

    // The dial points the light where it is pressed: at its right edge, the light comes from the right.
    const dial = await until(() => picture("Light from"), 5000);
    assert.ok(dial, "the light dial is shown");
    const [left, top, width, height] = dial.box;
    x("xdotool", [
      "mousemove",
      "--window",
      id,
      String(Math.round(left + width - 3)),
      String(Math.round(top + height / 2)),
      "sleep",
      "0.3",
      "click",
      "1",
    ]);
    assert.ok(
      await until(() => named(session, /^Right · 0°$/).length > 0, 10000),
      "the light now comes from the right",
    );
    assert.ok(
      await until(() => named(session, /^\d+ yarn colors \(was 4\)$/).length > 0, 20000),
      "the plan is made again for the new light",
    );
    screenshot(id, "chart-tools-shade-light-right");

    await press(session, id, /^Apply to chart$/);
    assert.ok(
      await until(() => named(session, /Enhanced in one step/).length > 0, 10000),
      "the toast says the chart was enhanced in one step",
    );
    assert.ok(await until(() => named(session, /^Apply to chart$/).length === 0, 10000), "the panel is closed");
    await menu(session, id, "alt+e", "Deselect");
    const changed = await until(() => shaded(screenshot(id, "chart-tools-shade-applied")).length > 0, 10000);
    assert.ok(changed, "cells across the bands now show their shadows and highlights");
  } finally {
    await program?.stop();
    session.close();
  }
});

/**
 * The fixture's red patch (ten cells wide, eight tall) in a screenshot: its
 * box within the upper part of the window, above the palette strip, whose
 * red swatch would count too.
 */
function patchBox(file) {
  const [width, height] = x("identify", ["-format", "%w %h", file]).trim().split(" ").map(Number);
  const box = x("convert", [
    file,
    "-crop",
    `${width}x${Math.round(height * 0.7)}+0+0`,
    "+repage",
    "-fill",
    "black",
    "+opaque",
    "#C83C3C",
    "-format",
    "%@",
    "info:",
  ]);
  const [, w, h, left, top] = /^(\d+)x(\d+)\+(\d+)\+(\d+)$/.exec(box)?.map(Number) ?? [];
  return { left, top, cell: w / 10, cellHeight: h / 8 };
}

test("Outline rings a patch in black ink, comes back after a tool switch with Open it again, and Add outline writes it", async () => {
  const session = await accessibleSession();
  let program;
  try {
    program = session.launch([charts.Patch]);
    await program.waitFor(/page loaded: app:\/\/localhost\/index\.html/);
    const { id } = await windowTitled(/^Patch — Marrowlace$/);
    await program.waitFor(/\[shell\] chart painted/);
    const start = await until(() => {
      const file = screenshot(id, "chart-tools-outline-start");
      const box = patchBox(file);
      return box.cell > 0 ? { file, box } : null;
    }, 15000);
    assert.ok(start, "the red patch is on screen");
    // The cell left of the patch's top left corner: on the ring, blue to begin with.
    const { box } = start;
    const ringCell = [Math.round(box.left - box.cell / 2), Math.round(box.top + box.cellHeight / 2)];
    assert.equal(pixel(start.file, ...ringCell), "#2060A0", "the cell beside the patch shows the background");

    const adds = /^Adds 40 blocks of Ink\. Only the background changes, so nothing else in your chart is covered\.$/;
    await menu(session, id, "alt+c", "Outline");
    assert.ok(
      await until(() => named(session, adds).length > 0, 15000),
      "the panel says the ring adds 40 blocks of the black ink",
    );
    screenshot(id, "chart-tools-outline-panel");
    assert.ok(named(session, /^Treating Band 1 as the background\./).length > 0, "the blue is the background");
    const previewed = await until(
      () => pixel(screenshot(id, "chart-tools-outline-review"), ...ringCell) === "#000000",
      10000,
    );
    assert.ok(previewed, "the chart previews the ring in black");

    await menu(session, id, "alt+t", "Fill");
    const closed = await until(() => named(session, /Add outline closed/).length > 0, 10000);
    screenshot(id, "chart-tools-outline-closed");
    assert.ok(closed, "choosing a tool closes the outline and says so");
    assert.equal(named(session, adds).length, 0, "the panel is closed");
    await press(session, id, /^Open it again$/);
    assert.ok(
      await until(() => named(session, adds).length > 0, 10000),
      "Open it again brings the panel back as it was",
    );

    await press(session, id, /^Add outline$/);
    assert.ok(
      await until(() => named(session, /Added outline: 40 blocks\./).length > 0, 10000),
      "the undo toast counts the blocks added",
    );
    assert.ok(await until(() => named(session, adds).length === 0, 10000), "the panel is closed");
    const written = await until(
      () => pixel(screenshot(id, "chart-tools-outline-applied"), ...ringCell) === "#000000",
      10000,
    );
    assert.ok(written, "the ring is on the chart");
    assert.ok(named(session, /2 layers · on Outline/).length > 0, "the ring is a new layer named Outline, made active");
  } finally {
    await program?.stop();
    session.close();
  }
});
