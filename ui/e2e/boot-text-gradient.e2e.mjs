// A text's gradient line in the real program: "OK" in Sampler Block gets a
// gradient fill from the Style tab's effects, which runs across the middle
// row of the letters. Stops are added on the line, one is recoloured in the
// Gradient Editor its double click opens and another removed with Delete;
// dragging the line's end below its start turns the gradient downward, so
// the placed and saved words change colour from top to bottom instead of
// from left to right, and keep the recoloured stop. Handles are found in
// the accessibility tree; screenshots go to build/screenshots.
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { x } from "./support/program.mjs";
import { keys, typeText, isButton, isWords, textLayers } from "./boot-text-flow.mjs";
import {
  accessibleNodes,
  makeCharts,
  screenshot,
  settled,
  until,
  withChartWindow,
  clickNode as click,
  shown,
} from "./boot-support.mjs";
import { middle, settledChartBox } from "./boot-chart-cells.mjs";

const COLS = 60;
const ROWS = 40;
let charts;

before(() => {
  charts = makeCharts(`TextGradient:${COLS}x${ROWS}`);
});

const isEnd = (n) => isButton(n) && /^End of the gradient/.test(n.name ?? "");
const isStop = (k) => (n) => isButton(n) && n.name === `Color stop ${k} of the gradient`;
const stopCount = (session) =>
  accessibleNodes(session).filter((n) => isButton(n) && /^Color stop/.test(n.name ?? "")).length;
const BAND_3 = { r: 40, g: 140, b: 80 };
const boxMiddle = (n) => [Math.round(n.box[0] + n.box[2] / 2), Math.round(n.box[1] + n.box[3] / 2)];

test("dragging the end of a text's gradient line turns its gradient", async () => {
  const file = charts.TextGradient;
  await withChartWindow(file, "TextGradient", async (session, id) => {
    const box = await settledChartBox(id, "text-gradient-opened", COLS, ROWS);
    click(id, await shown(session, "the Text tool", (n) => isButton(n) && n.name?.startsWith("Text")));
    x("xdotool", ["mousemove", "--window", id, ...middle(box, 4, 4).map(String), "click", "1"]);
    click(id, await shown(session, "the words field", isWords));
    typeText("OK");
    await until(() => accessibleNodes(session).find((n) => isWords(n) && n.text === "OK"), 15000);

    click(id, await shown(session, "the Style tab", (n) => /page tab/.test(n.role) && n.name === "Style"));
    click(id, await shown(session, "the effects", (n) => isButton(n) && n.name?.startsWith("Effects")));
    click(id, await shown(session, "the gradient fill", (n) => /radio/.test(n.role) && n.name === "Gradient"));
    // O and K stand on rows 4–9 from column 4: the line runs along row 6 from column 4 to column 14.
    const end = await shown(session, "the end of the gradient line", isEnd);
    await settled(id);
    screenshot(id, "text-gradient-line");

    // A press on the line adds a stop there: past its middle (clear of the blend point there), then near its start.
    // The line runs from column 4's middle to column 13's: cell-widths 4.5 to 13.5.
    x("xdotool", ["mousemove", "--window", id, ...middle(box, 9.5, 6).map(String), "sleep", "0.2", "click", "1"]);
    await shown(session, "the stop added past the middle", isStop(3));
    x("xdotool", ["mousemove", "--window", id, ...middle(box, 5.2, 6).map(String), "sleep", "0.2", "click", "1"]);
    await shown(session, "the stop added near the start", isStop(4));
    await settled(id);
    screenshot(id, "text-gradient-stops-added");
    // A double click on the stop past the middle (now the third) opens the Gradient Editor at it, to take a palette colour.
    const third = await shown(session, "the stop past the middle", isStop(3));
    x("xdotool", [
      "mousemove",
      "--window",
      id,
      ...boxMiddle(third).map(String),
      "sleep",
      "0.2",
      "click",
      "--repeat",
      "2",
      "1",
    ]);
    const dialog = await shown(
      session,
      "the Gradient Editor",
      (n) => /dialog/.test(n.role) && n.name === "Gradient Editor",
    );
    const inDialog = (n) =>
      n.box[0] >= dialog.box[0] &&
      n.box[1] >= dialog.box[1] &&
      n.box[0] + n.box[2] <= dialog.box[0] + dialog.box[2] &&
      n.box[1] + n.box[3] <= dialog.box[1] + dialog.box[3];
    click(id, await shown(session, "the editor's Band 3", (n) => isButton(n) && n.name === "Band 3" && inDialog(n)));
    await settled(id);
    screenshot(id, "text-gradient-editor");
    click(id, await shown(session, "Done", (n) => isButton(n) && n.name === "Done" && inDialog(n)));
    await until(
      () => !accessibleNodes(session).some((n) => /dialog/.test(n.role) && n.name === "Gradient Editor"),
      15000,
    );
    // The stop near the start is chosen by a press and removed by Delete.
    click(id, await shown(session, "the stop near the start", isStop(2)));
    keys("Delete");
    await until(() => stopCount(session) === 3, 15000);
    assert.equal(stopCount(session), 3, "a stop was removed");

    const to = middle(box, 4, 9);
    x("xdotool", ["mousemove", "--window", id, ...boxMiddle(end).map(String), "sleep", "0.2", "mousedown", "1"]);
    x("xdotool", ["mousemove", "--window", id, ...middle(box, 9, 8).map(String), "sleep", "0.1"]);
    x("xdotool", ["mousemove", "--window", id, ...to.map(String), "sleep", "0.3", "mouseup", "1"]);
    const moved = await until(() => accessibleNodes(session).find((n) => isEnd(n) && n.name !== end.name), 15000);
    assert.ok(moved, `the end moved from "${end.name}"`);
    const [ex, ey] = boxMiddle(moved);
    assert.ok(Math.abs(ex - to[0]) <= box.cell && Math.abs(ey - to[1]) <= box.cellHeight, `${moved.box} at ${to}`);
    await settled(id);
    screenshot(id, "text-gradient-dragged");

    keys("ctrl+Return");
    keys("ctrl+s");
    const placed = await until(() => textLayers(file).find((l) => l.name === "OK"), 20000);
    assert.ok(placed, `the saved chart holds "OK": ${JSON.stringify(textLayers(file).map((l) => l.name))}`);
    // O's left side: its top square in the first colour, its bottom one in the last.
    const at = (col, row) => placed.keys[row * placed.cols + col];
    assert.deepEqual([placed.cols, placed.rows], [10, 6]);
    assert.notEqual(at(0, 1), at(0, 4), `the gradient runs down: ${placed.keys}`);
    assert.equal(at(0, 1), at(6, 1), `a row keeps its colour across: ${placed.keys}`);
    const stops = placed.stops ?? [];
    assert.equal(stops.length, 3, `three stops are kept: ${JSON.stringify(stops)}`);
    assert.deepEqual(
      stops.find((s) => s.location > 0.5 && s.location < 0.7)?.color,
      BAND_3,
      `the stop past the middle took Band 3: ${JSON.stringify(stops)}`,
    );
    screenshot(id, "text-gradient-placed");
  });
});
