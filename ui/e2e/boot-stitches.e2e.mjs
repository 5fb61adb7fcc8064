// Part stitches, backstitch and no-stitch marks in the real program: the
// rail's fractional and backstitch tools draw on a cross-stitch chart, the
// no-stitch tool marks a box and a tapped area of a graphghan; each chart is
// saved with Ctrl+S, the saved file holds what was drawn, and the chart
// opened again shows the same picture. Gradients are in
// boot-stitches-gradients.e2e.mjs. Screenshots are saved in build/screenshots.
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { makeCharts, screenshot, clickNode as click } from "./boot-support.mjs";
import { COLS, ROWS, drag, editAndSave, isButton, keys, reopenedDifference, shown } from "./boot-stitches-flow.mjs";

let charts;

before(() => {
  charts = makeCharts(`Stitches:${COLS}x${ROWS}:crossStitch`, `Marks:${COLS}x${ROWS}`);
});

test("fractional stitches and a backstitch line drawn from the rail are saved and open again as drawn", async () => {
  const drawn = await editAndSave(
    charts.Stitches,
    /^Stitches — Marrowlace$/,
    "boot-stitches",
    async ({ session, id, box }) => {
      keys("4");
      click(
        id,
        await shown(session, "the rail's Fractional stitch", (n) => isButton(n) && n.name === "Fractional stitch"),
      );
      await shown(session, "the fractional options", (n) => n.role === "heading" && n.name === "Fractional stitch");
      // A three-quarter stitch in the lower right of (2, 2), then a stroke of quarters along the lower halves
      // of (5, 2) and (6, 2) (straight, so the stitches are the same however the motion is merged).
      drag(id, box, [[2.75, 2.75]]);
      click(id, await shown(session, "the Quarter piece", (n) => n.name === "Quarter"));
      drag(id, box, [
        [5.25, 2.75],
        [5.75, 2.75],
        [6.25, 2.75],
        [6.75, 2.75],
      ]);
      screenshot(id, "boot-stitches-fractional");
      // A backstitch line from the corner of (8, 8) to the corner of (14, 12); Escape ends the chain.
      click(id, await shown(session, "the rail's Backstitch", (n) => isButton(n) && n.name === "Backstitch"));
      await shown(session, "the backstitch options", (n) => n.role === "heading" && n.name === "Backstitch");
      drag(id, box, [
        [8, 8],
        [11, 10],
        [14, 12],
      ]);
      keys("Escape");
    },
  );
  const file = drawn.saved;
  assert.deepEqual(file.fractional, [
    { index: 2 * COLS + 2, quarters: [0, 0, 4, 0], halves: [0, 4] },
    { index: 2 * COLS + 5, quarters: [0, 0, 4, 4], halves: [0, 0] },
    { index: 2 * COLS + 6, quarters: [0, 0, 4, 4], halves: [0, 0] },
  ]);
  assert.deepEqual(file.backstitch, [{ x0: 16, y0: 16, x1: 28, y1: 24, key: 4 }]);
  assert.equal(file.readOnly, false);
  assert.equal(await reopenedDifference(charts.Stitches, /^Stitches — Marrowlace$/, "boot-stitches", drawn), 0);
});

test("no-stitch marks by box and by tapped area are saved and open again as marked", async () => {
  const drawn = await editAndSave(
    charts.Marks,
    /^Marks — Marrowlace$/,
    "boot-nostitch",
    async ({ session, id, box }) => {
      keys("shift+n");
      await shown(session, "the no-stitch options", (n) => n.role === "heading" && n.name === "No stitch");
      click(id, await shown(session, "the Box mode", (n) => n.name === "Box"));
      drag(id, box, [
        [20.5, 12.5],
        [22.5, 14.5],
        [23.5, 15.5],
      ]);
      click(id, await shown(session, "the Area mode", (n) => n.name === "Area"));
      // The first band: cells whose row + column is below 8.
      drag(id, box, [[0.5, 0.5]]);
    },
  );
  const boxed = [20, 21, 22, 23].flatMap((col) => [12, 13, 14, 15].map((row) => row * COLS + col));
  const band = Array.from({ length: 8 }, (_, row) =>
    Array.from({ length: 8 - row }, (_, col) => row * COLS + col),
  ).flat();
  assert.deepEqual(
    drawn.saved.noStitch,
    [...band, ...boxed].sort((a, b) => a - b),
  );
  assert.equal(await reopenedDifference(charts.Marks, /^Marks — Marrowlace$/, "boot-nostitch", drawn), 0);
});
