// Graphics of the user's own in the real program, in one chart window: Clip
// art → Import your own… → Choose a graphic… picks an SVG holding a script
// and an outside picture in the system's file dialog; the drawing is
// previewed as cells and inserted as a piece named after the file. A plain
// drawing, which the clip-art worker draws itself, follows the same way.
// Then a PNG put on the system clipboard by another program (xclip) and pasted
// with Ctrl+V → Paste into this chart → Paste floats on a new layer
// "Pasted picture 1". Screenshots go to build/screenshots.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, realpathSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { x } from "./support/program.mjs";
import { pastePicture, putOnClipboard } from "./support/clipboard.mjs";
import {
  accessibleNodes,
  answerFileDialog,
  clickNode as click,
  isButton,
  keys,
  logLines,
  makeCharts,
  screenshot,
  shown,
  until,
} from "./boot-support.mjs";
import { openSettledChart } from "./boot-chart-cells.mjs";
import { fromPalette } from "./boot-library-flow.mjs";

const COLS = 60;
const ROWS = 48;
let charts;
let folder;

// A star with a gradient fill, beside a script, a handler, an outside picture and an outside fill.
const ATTACK_SVG = `<?xml version="1.0"?>
<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" viewBox="0 0 100 100" onload="document.title='owned'">
  <script>document.title = "owned";</script>
  <defs><linearGradient id="warm"><stop offset="0" stop-color="#d0302a"/><stop offset="1" stop-color="#f0a020"/></linearGradient></defs>
  <image href="https://example.invalid/track.png" width="100" height="100"/>
  <polygon points="50,5 61,38 95,38 67,58 78,92 50,72 22,92 33,58 5,38 39,38" fill="url(#warm)" stroke="url(https://example.invalid/p#x)"/>
</svg>
`;

/** A plain drawing, which the clip-art worker draws itself rather than as an image. */
const PLAIN_SVG = `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 20"><g transform="translate(10 10)"><path fill="#2a6fd0" d="M0 7L-7 0A3.5 3.5 0 0 1 0 -5A3.5 3.5 0 0 1 7 0Z"/><circle r="2" fill="#f0a020" stroke="#6f685e"/></g></svg>`;

before(() => {
  charts = makeCharts(`Target:${COLS}x${ROWS}:two`);
  folder = realpathSync(mkdtempSync(join(tmpdir(), "marrowlace-graphics-")));
  writeFileSync(join(folder, "star.svg"), ATTACK_SVG);
  writeFileSync(join(folder, "heart.svg"), PLAIN_SVG);
  x("convert", [
    "-size",
    "60x60",
    "xc:rgb(30,90,200)",
    "-size",
    "60x60",
    "xc:rgb(240,200,40)",
    "+append",
    join(folder, "Bands.png"),
  ]);
});

after(() => rmSync(folder, { recursive: true, force: true }));

const isRadio = (n) => /radio/.test(n.role);
const dialogShown = (session, name) => accessibleNodes(session).some((n) => /dialog/.test(n.role) && n.name === name);

test("an SVG with a script and an outside picture is imported and inserted, then a plain one; a pasted PNG becomes Pasted picture 1", async () => {
  const { session, id, close } = await openSettledChart(charts.Target, "Target", {
    size: [1200, 820],
    cols: COLS,
    rows: ROWS,
    shot: "boot-clipart-import-chart",
  });
  let clipboard;
  try {
    /** Clip art → Import your own… → Choose a graphic…, answered with the file of that name. */
    const importGraphic = async (name, shot) => {
      await fromPalette(session, id, "Clip art");
      await shown(session, "the clip-art dialog", (n) => /dialog/.test(n.role) && n.name === "Clip art");
      click(id, await shown(session, "Import your own…", (n) => /tab/.test(n.role) && n.name === "Import your own…"));
      click(id, await shown(session, "Choose a graphic…", (n) => isButton(n) && n.name === "Choose a graphic…"));
      if (shot) screenshot(id, shot);
      await answerFileDialog("Choose a graphic.*", join(folder, name), `${shot ?? "boot-clipart-import-plain"}-dialog`);
    };
    await importGraphic("star.svg", "boot-clipart-import-source");

    // Previewed as 24 × 24 cells, then at 36 once that size is chosen.
    await shown(session, "the preview at 24", (n) => /^star\.svg · 24 × 24 \w+$/.test(n.name || n.text || ""));
    click(id, await shown(session, "36 × 36", (n) => isRadio(n) && /^36 × 36 \w+$/.test(n.name ?? "")));
    await shown(session, "the preview at 36", (n) => /^star\.svg · 36 × 36 \w+$/.test(n.name || n.text || ""));
    screenshot(id, "boot-clipart-import-preview");
    click(id, await shown(session, "Insert", (n) => isButton(n) && n.name === "Insert"));

    await shown(session, "the piece panel", (n) => /heading/.test(n.role) && n.name === "star.svg");
    assert.ok(await until(() => !dialogShown(session, "Clip art"), 10000), "the dialog closes");
    screenshot(id, "boot-clipart-import-floating");
    keys("Return");
    await shown(session, "the graphic's layer", (n) => isButton(n) && n.name === "Layers: 2 layers · on star.svg");
    assert.ok(!/owned/.test(x("xdotool", ["getwindowname", id])), "the drawing's script never ran");
    assert.ok(
      !logLines(session).some((line) => /example\.invalid/.test(line)),
      "nothing was asked of the outside addresses",
    );

    // A plain drawing is drawn in the worker: it converts into stitches like any other.
    await importGraphic("heart.svg");
    await shown(session, "the plain drawing's preview", (n) =>
      /^heart\.svg · 24 × 24 \w+$/.test(n.name || n.text || ""),
    );
    screenshot(id, "boot-clipart-import-plain");
    click(id, await shown(session, "Insert", (n) => isButton(n) && n.name === "Insert"));
    await shown(session, "the plain drawing's piece", (n) => /heading/.test(n.role) && n.name === "heart.svg");
    keys("Return");
    await shown(session, "its layer", (n) => isButton(n) && n.name === "Layers: 3 layers · on heart.svg");

    // A picture from another program, pasted into this chart.
    clipboard = await putOnClipboard(join(folder, "Bands.png"), "image/png");
    await pastePicture(session, id, "boot-clipart-paste-dialog", "Layers: 4 layers · on Pasted picture 1");
    screenshot(id, "boot-clipart-pasted");
  } finally {
    clipboard?.kill();
    await close();
  }
});
