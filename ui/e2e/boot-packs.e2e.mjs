// Graphics packs in the clip-art dialog, in the tests-only program
// build/e2e-models/marrowlace, which offers the packs of the folder handed
// in as MARROWLACE_E2E_PACKS (the product offers none, so its dialog has no
// "My packs"; boot-clipart.e2e.mjs checks that). Two packs we write here:
// My packs lists them, a logo opens at its second size, words too long for
// it are refused with the letters that fit, shorter words are lettered and
// Insert floats the logo as a piece, Enter places it and Undo takes it away.
// A pack whose file is damaged says so. Screenshots go to build/screenshots.
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import {
  accessibleNodes,
  clickNode as click,
  isButton,
  keys,
  makeCharts,
  screenshot,
  shown,
  until,
} from "./boot-support.mjs";
import { openSettledChart } from "./boot-chart-cells.mjs";
import { typeText } from "./boot-text-flow.mjs";
import { fromPalette } from "./boot-library-flow.mjs";
import { windowTexts } from "./boot-photo-flow.mjs";
import { WITH_STAND_INS } from "./support/program.mjs";

const COLS = 60;
const ROWS = 40;
let charts;
let packs;

const base64 = (bytes) => Buffer.from(bytes).toString("base64");

/** Art of cols × rows: a navy ground inside a gold frame one cell wide. */
function pennant(cols, rows, palette) {
  const cells = [];
  for (let r = 0; r < rows; r++) {
    for (let c = 0; c < cols; c++) cells.push(r === 0 || c === 0 || r === rows - 1 || c === cols - 1 ? 2 : 0);
  }
  return { palette, cells: base64(cells) };
}

const FULL = [
  { hex: "#1b2a5e", name: "Navy" },
  { hex: "#ffffff", name: "White" },
  { hex: "#e8b923", name: "Gold" },
];
const SIMPLE = [FULL[0], FULL[1], FULL[2]];
const size = (cols, rows) => ({ cols, rows, full: pennant(cols, rows, FULL), simple: pennant(cols, rows, SIMPLE) });
const slot = (id, sizeIndex, w, h) => ({
  id,
  label: "Team name",
  sizeIndex,
  x: 2,
  y: 2,
  w,
  h,
  maxChars: 12,
  align: "center",
});

before(() => {
  charts = makeCharts(`Target:${COLS}x${ROWS}:two`);
  packs = mkdtempSync(join(tmpdir(), "vq-packs-"));
  const team = {
    format: "marrowlace.graphic-pack",
    version: 1,
    packId: "team-logos",
    name: "Team logos",
    graphics: [
      {
        id: "pennant",
        name: "Pennant",
        kind: "logo",
        sizes: [size(30, 11), size(48, 13)],
        logo: { slots: [slot("small", 0, 26, 7), slot("large", 1, 44, 9)] },
      },
      { id: "banner", name: "Banner", kind: "art", sizes: [size(12, 6)] },
    ],
  };
  writeFileSync(join(packs, "team-logos.json"), JSON.stringify(team));
  writeFileSync(join(packs, "damaged.json"), "{ not a pack");
  writeFileSync(
    join(packs, "listing.json"),
    JSON.stringify([
      { id: "team-logos", name: "Team logos", version: 1 },
      { id: "damaged", name: "Old pack", version: 1 },
    ]),
  );
});

const isDialog = (n) => /dialog/.test(n.role) && n.name === "Clip art";

test("My packs → a logo with words → Insert floats it as a piece, placed and undone; a damaged pack says so", async () => {
  const { session, id, close } = await openSettledChart(charts.Target, "Target", {
    size: [1200, 800],
    cols: COLS,
    rows: ROWS,
    shot: "boot-packs-chart",
    program: WITH_STAND_INS,
    env: { MARROWLACE_E2E_PACKS: packs },
  });
  try {
    await fromPalette(session, id, "Clip art");
    await shown(session, "the clip-art dialog", isDialog);
    click(id, await shown(session, "My packs", (n) => /tab/.test(n.role) && n.name === "My packs"));

    await shown(session, "the second pack", (n) => isButton(n) && n.name === "Old pack");
    click(id, await shown(session, "the Pennant card", (n) => isButton(n) && n.name === "Pennant"));
    // A logo opens at its second size, with a field for the words of that size.
    await shown(session, "the larger size's preview", (n) => /image/.test(n.role) && n.name === "Pennant at 48 × 13");
    const field = await shown(session, "the words field", (n) => /text|entry/.test(n.role) && n.name === "Team name");
    click(id, field);
    typeText("THUNDERBOLTS");
    assert.ok(
      await until(() =>
        windowTexts(session).includes("Too long for this size: 7 letters fit. Try a larger size or fewer letters."),
      ),
      "words too long for the slot are refused with the letters that fit",
    );
    screenshot(id, "boot-packs-too-long");
    // Insert is off while the words do not fit: the dialog stays for the next words.
    click(id, await shown(session, "Insert", (n) => isButton(n) && n.name === "Insert"));
    click(id, field);

    keys("ctrl+a");
    typeText("LIONS");
    assert.ok(await until(() => !windowTexts(session).includes("Too long for this size")), "the warning goes");
    screenshot(id, "boot-packs-lettered");
    click(id, await shown(session, "Insert", (n) => isButton(n) && n.name === "Insert"));

    await shown(session, "the piece panel", (n) => /heading/.test(n.role) && n.name === "Pennant");
    assert.ok(await until(() => !accessibleNodes(session).some(isDialog), 10000), "the dialog closes");
    screenshot(id, "boot-packs-floating");
    keys("Return");
    await shown(session, "the logo's layer", (n) => isButton(n) && n.name === "Layers: 2 layers · on Pennant");
    screenshot(id, "boot-packs-placed");
    keys("ctrl+z");
    await shown(session, "one layer again", (n) => isButton(n) && /^Layers: 1 layer\b/.test(n.name ?? ""));

    // A pack whose file cannot be read says so in place of its graphics.
    await fromPalette(session, id, "Clip art");
    await shown(session, "the clip-art dialog", isDialog);
    click(id, await shown(session, "My packs", (n) => /tab/.test(n.role) && n.name === "My packs"));
    click(id, await shown(session, "the damaged pack", (n) => isButton(n) && n.name === "Old pack"));
    const opened = await until(() =>
      windowTexts(session).includes(
        "This file could not be opened. Please download it again. Your existing files are safe.",
      ),
    );
    screenshot(id, "boot-packs-damaged");
    assert.ok(opened, `a damaged pack says it could not be opened; the window shows: ${windowTexts(session)}`);
  } finally {
    await close();
  }
});
