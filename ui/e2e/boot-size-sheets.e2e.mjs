// The size sheets in the real program: from the start tab's Size sheets
// section, Blankets → "Crib / baby — small · 120 sts × 120 rows" in half
// double crochet → Create opens a 120 × 120 graphghan chart named after the
// size; saved with Ctrl+S, its file holds that grid and the sheet's recipe.
// Elements are found in the accessibility tree; screenshots in
// build/screenshots.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, realpathSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { x } from "./support/program.mjs";
import { accessibleForm } from "./support/accessible-form.mjs";
import {
  accessibleSession,
  answerFileDialog,
  keys,
  painted,
  screenshot,
  settled,
  until,
  windowTitled,
} from "./boot-support.mjs";

const SIZE = "Crib / baby — small · 120 sts × 120 rows";

test("a blank chart made from a size sheet has the size's stitch counts and keeps the sheet in its file", async () => {
  const session = await accessibleSession();
  const form = accessibleForm(session, "marrowlace");
  let program;
  try {
    program = session.launch([]);
    await program.waitFor(/\[shell\] start screen drawn/);
    let { id } = await windowTitled(/^New pattern — Marrowlace$/);
    x("xdotool", ["windowfocus", "--sync", id]);

    await form.press(id, /push button/, /^Size sheets$/);
    await form.node(/heading/, /^Size sheets$/);
    await form.press(id, /radio button/, /^Blankets — crib to king/);
    await form.press(id, /radio button/, new RegExp(`^${SIZE}$`));
    await form.press(id, /radio button/, /^Half double crochet \(hdc\)$/);
    await painted(id);
    screenshot(id, "boot-size-sheets");

    await form.press(id, /push button/, /^Create$/);
    ({ id } = await windowTitled(/^Crib baby — small 120×120 hdc — Marrowlace$/));
    await settled(id);
    await form.node(/embedded/, /120 by 120/);
    await painted(id);
    screenshot(id, "boot-size-sheets-chart");

    x("xdotool", ["windowfocus", "--sync", id]);
    keys("ctrl+s");
    const saved = join(realpathSync(mkdtempSync(join(tmpdir(), "vq-size-sheets-"))), "Crib blanket.marrowlace");
    await answerFileDialog("Save this chart", saved, "boot-size-sheets-save");
    await windowTitled(/^Crib blanket — Marrowlace$/);
    const pattern = await until(() => {
      try {
        return JSON.parse(x("unzip", ["-p", saved, "pattern.json"]));
      } catch {
        return null;
      }
    });
    assert.ok(pattern, "the chart was saved");
    const recipe = pattern.extensions?.["marrowlace.blankSizeRecipe"];
    assert.deepEqual(
      {
        craft: pattern.craft,
        cols: pattern.grid.cols,
        rows: pattern.grid.rows,
        recipe: { version: recipe?.version, sheet: recipe?.definition?.id, sizeId: recipe?.sizeId },
      },
      {
        craft: "graphghan",
        cols: 120,
        rows: 120,
        recipe: { version: 1, sheet: "blanket-sizes", sizeId: "crib-120x120" },
      },
    );
  } finally {
    await program?.stop();
    session.close();
  }
});
