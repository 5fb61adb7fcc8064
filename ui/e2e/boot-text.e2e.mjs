// Words on the chart in the real program: the Text tool, a click on a cell
// and "Hello" typed in the Text panel show the ghost; Ctrl+Enter places a
// text layer "Hello" of 29 × 6 cells. Archivo Black is chosen from the font
// list; a double click opens the text, its words change (the old words leave
// the chart while the new ones are typed), Undo and Redo step
// through the change. Saved, closed and opened again, the file holds the
// same cells and a double click opens the text again, and Tidy rows and
// colors leaves the letters alone and says so. Fifty letters at 21 rows,
// which the objects worker draws while they are typed, are placed exactly
// as typed. Controls are found in
// the accessibility tree; screenshots go to build/screenshots.
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { x } from "./support/program.mjs";
import { keys, typeText, isButton, isWords, openText, textLayers } from "./boot-text-flow.mjs";
import { makeCharts, screenshot, settled, until, withChartWindow, clickNode as click, shown } from "./boot-support.mjs";
import { bandAt, cellsShow, middle, settledChartBox } from "./boot-chart-cells.mjs";
import { menu, named } from "./boot-chart-tools-flow.mjs";

const COLS = 60;
const ROWS = 40;
let charts;

before(() => {
  charts = makeCharts(`Words:${COLS}x${ROWS}`, `Long:${COLS}x${ROWS}`);
});

test("Hello placed with the Text tool is a 29 × 6 text layer that changes, undoes, saves and opens again", async () => {
  const file = charts.Words;
  await withChartWindow(file, "Words", async (session, id) => {
    const box = await settledChartBox(id, "boot-text-opened", COLS, ROWS);
    click(id, await shown(session, "the Text tool", (n) => isButton(n) && n.name?.startsWith("Text")));
    const [px, py] = middle(box, 4, 4);
    x("xdotool", ["mousemove", "--window", id, String(px), String(py), "click", "1"]);
    screenshot(id, "boot-text-clicked");
    const words = await shown(session, "the words field", isWords);
    click(id, words);
    typeText("Hello");
    await settled(id);
    screenshot(id, "boot-text-ghost");
    keys("ctrl+Return");
    keys("ctrl+s");
    const placed = await until(() => textLayers(file).find((l) => l.name === "Hello"), 20000);
    assert.deepEqual([placed.cols, placed.rows, placed.font], [29, 6, "vq.sampler-block"]);
    screenshot(id, "boot-text-placed");

    // Archivo Black from the font list, for the next words.
    click(id, await shown(session, "the Text tool", (n) => isButton(n) && n.name?.startsWith("Text")));
    click(id, await shown(session, "the font field", (n) => isButton(n) && n.name === "Sampler Block"));
    click(id, await shown(session, "the font filter", (n) => n.name === "Filter by name (optional)"));
    typeText("archivo");
    const row = await shown(
      session,
      "Archivo Black in the list",
      (n) => /item|option/.test(n.role) && n.name?.startsWith("Archivo Black"),
    );
    x("xdotool", [
      "mousemove",
      "--window",
      id,
      String(row.box[0] + 30),
      String(row.box[1] + row.box[3] / 2),
      "click",
      "1",
    ]);
    await shown(session, "the chosen font", (n) => isButton(n) && n.name === "Archivo Black");
    screenshot(id, "boot-text-archivo");
    keys("Escape");

    // A double click opens the placed text; new words, then Undo and Redo.
    const field = await openText(session, id, box, 5, 5);
    click(id, field);
    keys("ctrl+a");
    typeText("Hi");
    // While the words are open, the old "o" leaves the chart: its cells show the bands under it again.
    const last = placed.cols - 1;
    const gone = placed.keys.flatMap((k, i) => {
      if (k === 0 || i % placed.cols !== last) return [];
      const [col, row] = [placed.col + last, placed.row + Math.floor(i / placed.cols)];
      return [[col, row, bandAt(col, row)]];
    });
    assert.ok(gone.length > 0, "the old words reach their last column");
    assert.deepEqual(await cellsShow(id, "boot-text-editing", box, gone), []);
    keys("ctrl+Return");
    const saved = async (name) => {
      keys("ctrl+s");
      const layer = await until(() => textLayers(file).find((l) => l.name === name), 20000);
      assert.ok(
        layer,
        `the saved chart holds the text "${name}": ${JSON.stringify(textLayers(file).map((l) => l.name))}`,
      );
      return layer;
    };
    await saved("Hi");
    screenshot(id, "boot-text-changed");
    click(id, await shown(session, "Undo", (n) => isButton(n) && n.name === "Undo"));
    await saved("Hello");
    click(id, await shown(session, "Redo", (n) => isButton(n) && n.name === "Redo"));
    await saved("Hi");
    click(id, await shown(session, "Undo", (n) => isButton(n) && n.name === "Undo"));
    const back = await saved("Hello");
    assert.equal(back.cells, placed.cells);
  });

  // Opened again: the same cells, and the text opens with a double click.
  await withChartWindow(file, "Words", async (session, id) => {
    const box = await settledChartBox(id, "boot-text-reopened", COLS, ROWS);
    assert.equal(textLayers(file).find((l) => l.name === "Hello")?.cells.length, 29 * 6);
    await openText(session, id, box, 5, 5);
    await shown(session, "the reopened text's panel", (n) => n.name === "Remove these words");
    screenshot(id, "boot-text-reopened-open");

    // Tidy rows and colors leaves the letters alone and says how many squares it left out.
    keys("Escape");
    await menu(session, id, "alt+c", "Tidy rows and colors");
    assert.ok(
      await until(() => named(session, /^\d+ squares of lettering were left out of this\.$/).length > 0, 20000),
      "the review says the lettering was left out",
    );
    screenshot(id, "boot-text-tidy");
  });
});

const sizeReads = (rows) => (n) => /entry|spin/.test(n.role) && n.name?.startsWith("Size") && Number(n.text) === rows;

test("fifty letters at 21 rows, drawn by the objects worker while typed, are placed as typed", async () => {
  const file = charts.Long;
  const words = "HELLO".repeat(10);
  await withChartWindow(file, "Long", async (session, id) => {
    const box = await settledChartBox(id, "boot-text-long-opened", COLS, ROWS);
    click(id, await shown(session, "the Text tool", (n) => isButton(n) && n.name?.startsWith("Text")));
    const [px, py] = middle(box, 2, 2);
    x("xdotool", ["mousemove", "--window", id, String(px), String(py), "click", "1"]);
    const bigger = await shown(session, "the Bigger button", (n) => isButton(n) && n.name === "Bigger");
    click(id, bigger);
    await shown(session, "the size at 14", sizeReads(14));
    click(id, bigger);
    await shown(session, "the size at 21", sizeReads(21));
    click(id, await shown(session, "the words field", isWords));
    // Each letter from the 41st on costs the worker's share: Ctrl+Enter right after the last one places them all.
    typeText(words);
    keys("ctrl+Return");
    keys("ctrl+s");
    const placed = await until(() => textLayers(file).find((l) => l.words === words), 30000);
    assert.ok(
      placed,
      `the saved chart holds the fifty letters: ${JSON.stringify(textLayers(file).map((l) => l.words))}`,
    );
    // Capitals fill 6 of Sampler Block's 7 rows: three times that at 21.
    assert.equal(placed.rows, 18);
    await settled(id);
    screenshot(id, "boot-text-long-placed");
  });
});
