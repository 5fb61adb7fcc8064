// The column tag in the real program: on a chart worked side to side, a
// written row chosen in the instructions panel is named above the chart by
// its column, and the tag goes when the panel closes. The chart is read from
// window screenshots (saved in build/screenshots), the panel from the
// accessibility tree.
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { x } from "./support/program.mjs";
import {
  accessibleNodes,
  clickNode as click,
  keys,
  makeCharts,
  screenshot,
  shown,
  until,
  withChartWindow,
} from "./boot-support.mjs";
import { settledChartBox } from "./boot-chart-cells.mjs";

const COLS = 20;
const ROWS = 12;

let charts;

before(() => {
  charts = makeCharts(`Sideways:${COLS}x${ROWS}:sideways`);
});

/** Waits for the shown node that `match` picks, and answers it. */

/** Opens the View menu and chooses Instructions (which opens and closes the panel). */
async function toggleInstructions(session, id) {
  x("xdotool", ["windowfocus", "--sync", id]);
  keys("alt+v");
  click(
    id,
    await shown(
      session,
      "the View menu's Instructions",
      (n) => /menu item/.test(n.role) && n.name?.startsWith("Instructions"),
    ),
  );
}

/** The pixels of the band just above the chart, where the tag sits, as one text. */
const above = (file, box) =>
  x("convert", [
    file,
    "-crop",
    `${Math.round(box.right - box.left)}x30+${Math.round(box.left)}+${Math.max(0, Math.round(box.top) - 32)}`,
    "+repage",
    "-format",
    "%#",
    "info:",
  ]);

/** The written rows once the panel lists them. */
async function writtenRows(session) {
  const rows = await until(() => {
    const nodes = accessibleNodes(session);
    const at = nodes.findIndex((n) => n.role === "list box" && n.name === "Rows");
    if (at < 0) return null;
    const options = nodes
      .slice(at + 1)
      .filter((n) => n.depth === nodes[at].depth + 1 && n.role === "list item" && n.box?.[2] > 0);
    return options.length > 2 ? options : null;
  }, 15000);
  assert.ok(rows, "the instructions panel lists the written rows");
  return rows;
}

test("a written row chosen in the instructions panel is tagged by its column above a chart worked side to side", async () => {
  await withChartWindow(charts.Sideways, "Sideways", async (session, id) => {
    const plain = await settledChartBox(id, "boot-column-tag-plain", COLS, ROWS);
    const plainBand = above(screenshot(id, "boot-column-tag-plain"), plain);

    await toggleInstructions(session, id);
    const rows = await writtenRows(session);
    const box = await settledChartBox(id, "boot-column-tag-panel", COLS, ROWS);
    const bare = above(screenshot(id, "boot-column-tag-panel"), box);

    // Row 2: the list shows the first two rows whole beside the settings above it.
    click(id, rows[1]);
    const tagged = await until(() => {
      const file = screenshot(id, "boot-column-tag-shown");
      return above(file, box) !== bare ? file : null;
    }, 10000);
    assert.ok(tagged, "the chosen row's column is named above the chart");

    // Closing the panel takes the tag away: the band above the chart is as it was before.
    await toggleInstructions(session, id);
    const gone = await until(() => {
      const file = screenshot(id, "boot-column-tag-closed");
      return above(file, plain) === plainBand ? file : null;
    }, 10000);
    assert.ok(gone, "the tag goes with the panel");
  });
});
