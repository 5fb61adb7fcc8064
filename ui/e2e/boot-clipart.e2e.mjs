// The clip-art dialog in the real program: Clip art… from the command
// palette, "heart" searched, the cards shown as blocks, Red heart marked a
// favourite and inserted at Medium: it floats as a piece named after it,
// Enter places it and Undo takes it away. Started again, the dialog lists it
// under Favourites and Recent, as clipart-prefs.json holds it. Screenshots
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
} from "./boot-support.mjs";
import { settledChartBox } from "./boot-chart-cells.mjs";
import { typeText } from "./boot-text-flow.mjs";
import { x } from "./support/program.mjs";

const COLS = 40;
const ROWS = 36;
const HEART = "fluent-emoji-flat.red-heart";
let charts;

before(() => {
  charts = makeCharts(`Target:${COLS}x${ROWS}:two`);
});

const isButton = (n) => /button/.test(n.role);
const isRadio = (n) => /radio/.test(n.role);

/** Opens the clip-art dialog through the command palette. */
async function openClipArt(session, id) {
  x("xdotool", ["windowfocus", "--sync", id]);
  keys("ctrl+k");
  typeText("Clip art");
  click(
    id,
    await shown(
      session,
      "Clip art… in the command palette",
      (n) => /option|list item/.test(n.role) && n.name?.startsWith("Clip art"),
    ),
  );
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
    click(
      id,
      await shown(session, "the search field", (n) => /text|entry/.test(n.role) && n.name === "Search clip art"),
    );
    typeText("heart");
    await shown(session, "the Red heart card", (n) => isButton(n) && n.name === "Red heart");
    assert.ok(!accessibleNodes(session).some((n) => isButton(n) && n.name === "Baby chick"), "only hearts are shown");
    click(id, await shown(session, "As blocks", (n) => isRadio(n) && n.name === "As blocks"));

    click(id, await shown(session, "the Red heart card", (n) => isButton(n) && n.name === "Red heart"));
    await shown(session, "the medium size", (n) => isRadio(n) && n.name === "Medium · 24 stitches wide");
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
    await shown(session, "the placed toast", (n) =>
      (n.name ?? n.text ?? "").includes("Placed on its own layer, “Red heart”"),
    );
    screenshot(id, "boot-clipart-placed");
    keys("ctrl+z");
    assert.ok(
      await until(
        () => !accessibleNodes(session).some((n) => (n.name ?? n.text ?? "").includes("Red heart") && n.box?.[2] > 0),
        10000,
      ),
      "Undo takes the drawing's layer away",
    );
    screenshot(id, "boot-clipart-undone");
    await program.stop();

    program = session.launch([charts.Target]);
    id = await chartWindow(program, "Target", [1200, 800]);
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
