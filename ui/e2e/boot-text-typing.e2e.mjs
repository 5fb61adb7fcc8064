// Typing on the chart in the real program: "AB CD" typed in the Text
// panel, then a click at the end of the letters puts the caret there and
// "E" typed goes into the chart's own input; a click just below the
// letters, within the caret lines, puts the caret before D for a "Z"
// without moving the words; a double click takes the word "CZDE", a triple
// click the whole line, Home and Shift+End select it
// again, and each selection is replaced by what is typed next. The words
// are placed and saved. Controls and words are read from the
// accessibility tree; screenshots go to build/screenshots.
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
  charts = makeCharts(`Typing:${COLS}x${ROWS}`);
});

const isChartInput = (n) => n.name === "Words on the chart";

/** `count` clicks in the middle of a cell, 80 ms apart. */
function clicks(id, box, col, row, count) {
  const [px, py] = middle(box, col, row);
  x("xdotool", [
    "mousemove",
    "--window",
    id,
    String(px),
    String(py),
    "click",
    "--repeat",
    String(count),
    "--delay",
    "80",
    "1",
  ]);
}

/** Waits until the panel's words field reads `words`. */
async function wordsRead(session, words) {
  const seen = await until(() => accessibleNodes(session).find((n) => isWords(n) && n.text === words), 15000);
  const now = accessibleNodes(session).find(isWords)?.text;
  assert.ok(seen, `the words read "${words}", not "${now}"`);
}

/** Waits until the chart's own input has the keyboard. */
async function chartTyping(session) {
  assert.ok(
    await until(() => accessibleNodes(session).find((n) => isChartInput(n) && n.focused), 15000),
    `the chart's input has the keyboard: ${JSON.stringify(accessibleNodes(session).filter((n) => n.focused || isChartInput(n)))}`,
  );
}

test("words typed, double- and triple-clicked and Shift+End selected on the chart itself", async () => {
  const file = charts.Typing;
  await withChartWindow(file, "Typing", async (session, id) => {
    const box = await settledChartBox(id, "text-typing-opened", COLS, ROWS);
    click(id, await shown(session, "the Text tool", (n) => isButton(n) && n.name?.startsWith("Text")));
    // Typed straight after the click that opens the box: no letter runs an editor shortcut (Shift+B, C, D).
    clicks(id, box, 4, 4, 1);
    await shown(session, "the words field", isWords);
    typeText("AB CD");
    await wordsRead(session, "AB CD");
    screenshot(id, "text-typing-after-click");

    // The letters run A 4–8, B 10–14, C 20–24, D 26–30: a click on D's right side puts the caret after it.
    clicks(id, box, 30, 6, 1);
    await settled(id);
    screenshot(id, "text-typing-clicked");
    await chartTyping(session);
    typeText("E");
    await wordsRead(session, "AB CDE");
    await settled(id);
    screenshot(id, "text-typing-caret");

    // The capitals stand rows 4–9 but the caret lines reach row 10: a click a quarter into row 10, below D,
    // puts the caret before D and leaves the words where they are (the clicks below find them there).
    clicks(id, box, 27, 9.75, 1);
    await chartTyping(session);
    typeText("Z");
    await wordsRead(session, "AB CZDE");
    await settled(id);
    screenshot(id, "text-typing-below");

    await new Promise((done) => setTimeout(done, 600));
    clicks(id, box, 21, 6, 2);
    await chartTyping(session);
    await settled(id);
    screenshot(id, "text-typing-word");
    typeText("X");
    await wordsRead(session, "AB X");

    await new Promise((done) => setTimeout(done, 600));
    clicks(id, box, 5, 6, 3);
    await chartTyping(session);
    typeText("LINE");
    await wordsRead(session, "LINE");

    keys("Home", "shift+End");
    await settled(id);
    screenshot(id, "text-typing-shift-end");
    typeText("OK");
    await wordsRead(session, "OK");

    // A drop shadow (south-east, one cell) and a gradient fill from the Style tab's effects.
    click(id, await shown(session, "the Style tab", (n) => /page tab/.test(n.role) && n.name === "Style"));
    click(id, await shown(session, "the effects", (n) => isButton(n) && n.name?.startsWith("Effects")));
    click(
      id,
      await shown(session, "the shadow switch", (n) => n.name === "Drop shadow" && /toggle|switch|check/.test(n.role)),
    );
    click(id, await shown(session, "the gradient fill", (n) => /radio/.test(n.role) && n.name === "Gradient"));
    await settled(id);
    screenshot(id, "text-typing-effects");
    keys("ctrl+Return");
    keys("ctrl+s");
    const placed = await until(() => textLayers(file).find((l) => l.name === "OK"), 20000);
    assert.ok(placed, `the saved chart holds "OK": ${JSON.stringify(textLayers(file).map((l) => l.name))}`);
    // O and K are 10 × 6 cells; the shadow adds a column and a row, the gradient more than one colour.
    assert.deepEqual([placed.cols, placed.rows], [11, 7]);
    assert.ok(new Set(placed.cells.split("").filter((k) => k !== "0")).size >= 3, placed.cells);
    screenshot(id, "text-typing-placed");
  });

  // Opened again: the same cells.
  const saved = textLayers(file).find((l) => l.name === "OK");
  await withChartWindow(file, "Typing", async (session, id) => {
    await settledChartBox(id, "text-typing-reopened", COLS, ROWS);
    keys("ctrl+s");
    assert.equal(textLayers(file).find((l) => l.name === "OK")?.cells, saved.cells);
  });
});
