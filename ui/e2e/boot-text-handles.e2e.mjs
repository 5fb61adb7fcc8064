// The handles of an open text in the real program: "TURN" in Sampler Block
// (7 rows; its capitals stand 6 rows) is resized from 7 to 14 by dragging
// a corner of its frame, and Undo takes that back with the words kept; its
// knob is dragged to 30°, then with Shift to 45°. The drags jump straight
// to where they end, so their results do not hang on the pointer's
// intermediate points. Undo takes the second turn back and one Redo brings
// it again. A chart flip undone while the text is open cannot come back
// once the text has changed. Sizes and angles are read from the Text
// panel's fields in the accessibility tree; screenshots go to
// build/screenshots.
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { x } from "./support/program.mjs";
import { typeText, isButton, isWords } from "./boot-text-flow.mjs";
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
/** The knob stands this far above the middle of the frame's top edge, in CSS pixels. */
const KNOB_PX = 44;
let charts;

before(() => {
  charts = makeCharts(`Handles:${COLS}x${ROWS}`);
});

/** Presses at `from`, jumps to `to` and lets go, with Shift held after the press when asked. */
function drag(id, from, to, shift = false) {
  const at = (p) => ["mousemove", "--window", id, ...p.map((v) => String(Math.round(v)))];
  x("xdotool", [...at(from), "sleep", "0.2", "mousedown", "1", ...(shift ? ["keydown", "shift"] : [])]);
  x("xdotool", [...at(to), "sleep", "0.3", "mouseup", "1", ...(shift ? ["keyup", "shift"] : [])]);
}

const isField = (n, name) => /entry|spin/.test(n.role) && n.name?.startsWith(name);

/** Waits until the panel's field named `name` reads `value`. */
async function fieldReads(session, name, value) {
  const seen = await until(
    () => accessibleNodes(session).find((n) => isField(n, name) && Number(n.text) === value),
    15000,
  );
  const now = accessibleNodes(session).find((n) => isField(n, name))?.text;
  assert.ok(seen, `${name} reads ${value}, not ${now}`);
}

const isKnob = (n) => isButton(n) && n.name?.startsWith("Turn the words");
const knobMiddle = (n) => [n.box[0] + n.box[2] / 2, n.box[1] + n.box[3] / 2];

test("a text resized by its corner and turned by its knob", async () => {
  await withChartWindow(charts.Handles, "Handles", async (session, id) => {
    const box = await settledChartBox(id, "text-handles-opened", COLS, ROWS);
    /** Whether the toolbar's Redo can be pressed, once it shows that. */
    const redoIs = async (enabled) => {
      const redo = await until(
        () => accessibleNodes(session).find((n) => isButton(n) && n.name === "Redo" && !n.disabled === enabled),
        10000,
      );
      assert.ok(redo, `Redo is ${enabled ? "enabled" : "disabled"}`);
    };
    // A chart step to undo while the text is open: the chart flipped left to right.
    x("xdotool", ["mousemove", "--window", id, String(box.left - 20), String(box.top + 10), "click", "1"]);
    x("xdotool", ["key", "shift+h"]);
    await until(() => accessibleNodes(session).find((n) => isButton(n) && n.name === "Undo" && !n.disabled), 10000);
    click(id, await shown(session, "the Text tool", (n) => isButton(n) && n.name?.startsWith("Text")));
    x("xdotool", ["mousemove", "--window", id, ...middle(box, 8, 8).map(String), "click", "1"]);
    click(id, await shown(session, "the words field", isWords));
    typeText("TURN");
    await until(() => accessibleNodes(session).find((n) => isWords(n) && n.text === "TURN"), 15000);
    await settled(id);
    screenshot(id, "text-handles-typed");
    // Undo with no change of the text box yet takes the flip back, which Redo could bring again.
    click(id, await shown(session, "Undo", (n) => isButton(n) && n.name === "Undo"));
    await redoIs(true);

    // The stamp stands on rows 8–13 from column 8; its frame's bottom-left corner is at (7, 15).
    const corner = [box.left + 7 * box.cell, box.top + 15 * box.cellHeight];
    drag(id, corner, [corner[0], corner[1] + 8 * box.cellHeight]);
    await fieldReads(session, "Size", 14);
    // A change of the text drops the undone flip: nothing is left to redo.
    await redoIs(false);
    await settled(id);
    screenshot(id, "text-handles-resized");
    click(id, await shown(session, "Undo", (n) => isButton(n) && n.name === "Undo"));
    await fieldReads(session, "Size", 7);
    assert.ok(
      accessibleNodes(session).find((n) => isWords(n) && n.text === "TURN"),
      "the words are kept",
    );

    // The angle field is on the Style tab. Upright, the knob stands straight above the text's centre, which is 4 rows under the frame's top edge.
    click(id, await shown(session, "the Style tab", (n) => /page tab/.test(n.role) && n.name === "Style"));
    const knob = knobMiddle(await shown(session, "the turn knob", isKnob));
    const centre = [knob[0], knob[1] + KNOB_PX + 4 * box.cellHeight];
    const reach = 300;
    const towards = (deg) => {
      const rad = ((deg - 90) * Math.PI) / 180;
      return [centre[0] + reach * Math.cos(rad), centre[1] + reach * Math.sin(rad)];
    };
    drag(id, knob, towards(30));
    await fieldReads(session, "Angle", 30);
    await settled(id);
    screenshot(id, "text-handles-turned-30");

    // The pivot stays: with Shift the turn snaps to the nearest 15°.
    const leaning = knobMiddle(await shown(session, "the turned knob", isKnob));
    drag(id, leaning, towards(44), true);
    await fieldReads(session, "Angle", 45);
    await settled(id);
    screenshot(id, "text-handles-turned-45");

    // Undo takes the last turn back, and one Redo brings it again.
    click(id, await shown(session, "Undo", (n) => isButton(n) && n.name === "Undo"));
    await fieldReads(session, "Angle", 30);
    click(id, await shown(session, "Redo", (n) => isButton(n) && n.name === "Redo"));
    await fieldReads(session, "Angle", 45);
  });
});
