// Garment pieces in the real program: three piece charts written by
// garment-piece-fixtures.ts, each opened on its own. Every piece's craft
// reads "Crochet garment" in the chart settings. A band drawn as worn shows
// its four construction labels on their edges, the status bar gives its
// finished size from the gauge turned with it, and its cells are drawn
// turned too; a folded band shows its fold line and the labels around it;
// a piece saved before pieces knew how they are drawn shows none. The
// labels are read from the accessibility tree and set against the chart's
// box in window screenshots (build/screenshots: both bands).
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, realpathSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { accessibleNodes, clickNode, isButton, screenshot, shown, until, withChartWindow } from "./boot-support.mjs";
import { settledChartBox } from "./boot-chart-cells.mjs";

let folder;

before(() => {
  folder = realpathSync(mkdtempSync(join(tmpdir(), "vq-garment-pieces-")));
  const made = spawnSync("npx", ["tsx", "e2e/garment-piece-fixtures.ts", folder], {
    cwd: resolve(import.meta.dirname, ".."),
    encoding: "utf8",
  });
  if (made.status !== 0) throw new Error(`garment piece fixtures failed: ${made.stderr}`);
});

const chartOf = (name) => join(folder, `${name}.marrowlace`);

/** The chart settings' craft field, once the chart row opened them; answers its text. */
async function craftField(session, id) {
  clickNode(id, await shown(session, "the chart row", (n) => isButton(n) && n.name?.startsWith("Chart settings: ")));
  return (await shown(session, "the craft field", (n) => n.role === "entry" && n.name?.startsWith("Craft"))).text;
}

/** The construction markers' group named `name`, once shown: the box of each label, by its text. */
async function markers(session, name) {
  const labels = await until(() => {
    const nodes = accessibleNodes(session);
    const at = nodes.findIndex((n) => n.name === name && n.box?.[2] > 0);
    if (at < 0) return null;
    const found = {};
    for (const node of nodes.slice(at + 1)) {
      if (node.depth <= nodes[at].depth) break;
      if (node.text && node.box?.[2] > 0) found[node.text] = node.box;
    }
    return found;
  }, 15000);
  assert.ok(
    labels,
    `the markers "${name}" are shown; the window shows ${JSON.stringify(accessibleNodes(session).map((n) => n.name))}`,
  );
  return labels;
}

/**
 * Where a label stands against the chart's box: just inside the edge it
 * names (within 10 px), at its share along that edge (within 3 px).
 */
function standsAt([x, y, width, height], chart, edge, share) {
  const along = (from, to) => from + share * (to - from);
  const inside = (gap) => gap >= -2 && gap <= 10;
  const [cx, cy] = [x + width / 2, y + height / 2];
  const across = Math.abs(cx - along(chart.left, chart.right)) <= 3;
  const down = Math.abs(cy - along(chart.top, chart.bottom)) <= 3;
  switch (edge) {
    case "left":
      return inside(x - chart.left) && down;
    case "right":
      return inside(chart.right - (x + width)) && down;
    case "top":
      return inside(y - chart.top) && across;
    default:
      return inside(chart.bottom - (y + height)) && across;
  }
}

function assertPlaces(labels, chart, expected) {
  for (const [text, edge, share] of expected) {
    assert.ok(labels[text], `the label "${text}" is shown; the labels are ${JSON.stringify(labels)}`);
    assert.ok(
      standsAt(labels[text], chart, edge, share),
      `"${text}" stands at ${share} of the ${edge} edge of ${JSON.stringify(chart)}: ${JSON.stringify(labels[text])}`,
    );
  }
}

test("a band drawn as worn shows its edges, measures by its turned gauge and draws its cells turned", async () => {
  await withChartWindow(chartOf("Band"), "Band", async (session, id) => {
    const chart = await settledChartBox(id, "boot-garment-pieces-band", 96, 9);
    const labels = await markers(session, "Start here. End. Attach edge. Free edge");
    assertPlaces(labels, chart, [
      ["Start here", "left", 0.5],
      ["End", "right", 0.5],
      ["Attach edge", "bottom", 0.5],
      ["Free edge", "top", 0.5],
    ]);
    screenshot(id, "boot-garment-pieces-band");
    // 9 stitches and 96 rows at 14 stitches and 20 rows per 4 in: 96 × 4 / 20 across, 9 × 4 / 14 up.
    await shown(session, "the finished size in the status bar", (n) => n.text === "about 19 × 3 in" && n.box[1] > 600);
    // A chart column is a piece row, 4 / 20 in wide; a chart row is a stitch, 4 / 14 in tall.
    const tall = chart.cellHeight / chart.cell;
    assert.ok(Math.abs(tall - 20 / 14) < 0.1, `the cells are 20 / 14 as tall as wide: ${JSON.stringify(chart)}`);
    assert.equal(await craftField(session, id), "Crochet garment");
  });
});

test("a folded band shows its fold line with the labels around it", async () => {
  await withChartWindow(chartOf("Folded"), "Folded", async (session, id) => {
    const chart = await settledChartBox(id, "boot-garment-pieces-folded", 40, 12);
    const labels = await markers(session, "Start here. Visible face. Attach edge. Free edge. Fold here — visible face");
    assertPlaces(labels, chart, [
      ["Start here", "left", 1 / 3],
      ["Attach edge", "left", 2 / 3],
      ["Free edge", "right", 0.5],
      ["Visible face", "bottom", 0.75],
    ]);
    // The fold runs down the middle column line; its label starts 6 px right of the line's top, 5 px above it.
    const [x, y, , height] = labels["Fold here — visible face"];
    const middle = (chart.left + chart.right) / 2;
    assert.ok(
      Math.abs(x - (middle + 6)) <= 3 && Math.abs(y + height - (chart.top - 5)) <= 3,
      `the fold's label stands over the middle of ${JSON.stringify(chart)}: ${JSON.stringify([x, y, height])}`,
    );
    screenshot(id, "boot-garment-pieces-folded");
    assert.equal(await craftField(session, id), "Crochet garment");
  });
});

test("a piece saved before pieces knew how they are drawn shows no construction markers", async () => {
  await withChartWindow(chartOf("Legacy"), "Legacy", async (session, id) => {
    await settledChartBox(id, "boot-garment-pieces-legacy", 30, 24);
    assert.equal(await craftField(session, id), "Crochet garment");
    const marked = accessibleNodes(session).filter((n) =>
      /Start here|Attach edge|Fold here/.test(`${n.name} ${n.text}`),
    );
    assert.deepEqual(marked, [], "no construction label is shown");
  });
});
