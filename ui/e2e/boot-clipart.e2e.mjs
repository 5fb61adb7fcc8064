// The clip-art dialog in the real program: Clip art… from the command
// palette, "heart" searched, the cards shown as blocks, Red heart marked a
// favourite and inserted at Medium: it floats as a piece named after it,
// Enter places it and Undo takes it away. Started again, the dialog lists it
// under Favourites and Recent, as clipart-prefs.json holds it. The product
// offers no graphics packs, so the dialog has no My packs. Screenshots
// go to build/screenshots.
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import {
  accessibleNodes,
  accessibleSession,
  chartWindow,
  clickNode as click,
  configFolder,
  keys,
  makeCharts,
  screenshot,
  shown,
  until,
  isButton,
} from "./boot-support.mjs";
import { settledChartBox } from "./boot-chart-cells.mjs";
import { typeText } from "./boot-text-flow.mjs";
import { fromPalette } from "./boot-library-flow.mjs";

const COLS = 40;
const ROWS = 36;
const HEART = "fluent-emoji-flat.red-heart";
let charts;

before(() => {
  charts = makeCharts(`Target:${COLS}x${ROWS}:two`, `Later:${COLS}x${ROWS}:two`);
});

const isRadio = (n) => /radio/.test(n.role);

/** Opens the clip-art dialog through the command palette. */
async function openClipArt(session, id) {
  await fromPalette(session, id, "Clip art");
  await shown(session, "the clip-art dialog", (n) => /dialog/.test(n.role) && n.name === "Clip art");
}

const prefs = (session) => {
  try {
    return JSON.parse(readFileSync(join(configFolder(session), "clipart-prefs.json"), "utf8"));
  } catch {
    return null;
  }
};

test("a heart found, seen as blocks, inserted at Medium as a floating piece, placed and undone; favourites and recent stay after a restart", async () => {
  const session = await accessibleSession();
  let program;
  try {
    program = session.launch([charts.Target]);
    let id = await chartWindow(program, "Target", [1200, 800]);
    await settledChartBox(id, "boot-clipart-chart", COLS, ROWS);
    await openClipArt(session, id);
    // The product offers no graphics packs: the dialog has no My packs.
    assert.ok(!accessibleNodes(session).some((n) => n.name === "My packs"), "no My packs in the product");
    click(
      id,
      await shown(session, "the search field", (n) => /text|entry/.test(n.role) && n.name === "Search clip art"),
    );
    typeText("heart");
    await shown(session, "the Red heart card", (n) => isButton(n) && n.name === "Red heart");
    assert.ok(!accessibleNodes(session).some((n) => isButton(n) && n.name === "Baby chick"), "only hearts are shown");
    click(id, await shown(session, "As blocks", (n) => isRadio(n) && n.name === "As blocks"));

    click(id, await shown(session, "the Red heart card", (n) => isButton(n) && n.name === "Red heart"));
    await shown(session, "the medium size", (n) => isRadio(n) && /^Medium · 24 \w+ wide$/.test(n.name ?? ""));
    click(id, await shown(session, "Favourite", (n) => isButton(n) && n.name === "Favourite"));
    await shown(session, "Remove from Favourites", (n) => isButton(n) && n.name === "Remove from Favourites");
    screenshot(id, "boot-clipart-detail-blocks");
    click(id, await shown(session, "Insert", (n) => isButton(n) && n.name === "Insert"));

    // The dialog closes and the drawing floats on a layer of its own, named after it.
    await shown(session, "the piece panel", (n) => /heading/.test(n.role) && n.name === "Red heart");
    assert.ok(
      await until(() => !accessibleNodes(session).some((n) => /dialog/.test(n.role) && n.name === "Clip art"), 10000),
      "the dialog closes",
    );
    screenshot(id, "boot-clipart-floating");
    assert.deepEqual(await until(() => prefs(session)?.recent), [HEART]);
    assert.deepEqual(prefs(session).favourites, [HEART]);
    keys("Return");
    // Placed: the piece's panel closes and the chart has the drawing's layer.
    await shown(session, "the drawing's layer", (n) => isButton(n) && n.name === "Layers: 2 layers · on Red heart");
    assert.ok(
      await until(() => !accessibleNodes(session).some((n) => /heading/.test(n.role) && n.name === "Red heart"), 10000),
      "the piece is placed",
    );
    screenshot(id, "boot-clipart-placed");
    keys("ctrl+z");
    await shown(session, "one layer again", (n) => isButton(n) && /^Layers: 1 layer\b/.test(n.name ?? ""));
    screenshot(id, "boot-clipart-undone");
    await program.stop();

    // Another chart: the first, left unsaved, is held for recovery.
    program = session.launch([charts.Later]);
    id = await chartWindow(program, "Later", [1200, 800]);
    await settledChartBox(id, "boot-clipart-again", COLS, ROWS);
    await openClipArt(session, id);
    click(id, await shown(session, "Favourites (1)", (n) => isButton(n) && n.name === "Favourites (1)"));
    await shown(session, "the favourite Red heart", (n) => isButton(n) && n.name === "Red heart");
    await shown(session, "Recent (1)", (n) => isButton(n) && n.name === "Recent (1)");
    screenshot(id, "boot-clipart-favourites");
    keys("Escape");
    assert.ok(
      await until(() => !accessibleNodes(session).some((n) => /dialog/.test(n.role) && n.name === "Clip art"), 10000),
      "Escape closes the dialog",
    );
  } finally {
    await program?.stop();
    session.close();
  }
});
