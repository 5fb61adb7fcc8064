// The font maker in the real program (advanced mode): Library > Fonts >
// Start from "Sampler Block" opens it; an "x" is drawn on its grid with the
// keyboard alone (arrows and Space), Ctrl+Z and Ctrl+Shift+Z step the font's
// own history, and the font is saved as "Sprig" into library.json. "Save a
// copy to share" writes Sprig.marrowlace-font through the system's save
// dialog. The text tool then letters "Ax" with it and the saved chart
// carries the alphabet. In a fresh home the chart offers "Keep this font",
// and "Open a font someone shared" adds Sprig from the package. Screenshots
// go to build/screenshots.
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { x } from "./support/program.mjs";
import {
  accessibleNodes,
  accessibleSession,
  answerFileDialog,
  chartWindow,
  clickNode as click,
  configFolder,
  keys,
  makeCharts,
  place,
  screenshot,
  settled,
  shown,
  until,
  isButton,
} from "./boot-support.mjs";
import { middle, settledChartBox } from "./boot-chart-cells.mjs";
import { isWords, textLayers, typeText } from "./boot-text-flow.mjs";
import { focusField, fromPalette } from "./boot-library-flow.mjs";

const UI = resolve(import.meta.dirname, "..");
const COLS = 40;
const ROWS = 24;
let charts;

before(() => {
  charts = makeCharts(`Letters:${COLS}x${ROWS}`);
});

const says = (text) => (n) => `${n.name ?? ""} ${n.text ?? ""}`.includes(text);
const advanced = (session) =>
  place(configFolder(session), "settings.json", JSON.stringify({ mode: { value: "advanced", touched: true } }));

function libraryFonts(session) {
  try {
    const items = JSON.parse(readFileSync(join(configFolder(session), "library.json"), "utf8")).items;
    return items
      .filter((i) => i.kind === "alphabet")
      .map((i) => ({ name: i.name, id: i.alphabet.id, x: i.alphabet.glyphs.x }));
  } catch {
    return null;
  }
}

function chartAlphabets(file) {
  const run = spawnSync("npx", ["tsx", "e2e/chart-alphabets-read.ts", file], { cwd: UI, encoding: "utf8" });
  if (run.status !== 0) throw new Error(`reading ${file} failed: ${run.stderr}`);
  return JSON.parse(run.stdout);
}

/** The squares count under the drawing grid, as the font maker says it. */
const squaresSaid = (session, count) =>
  until(() => accessibleNodes(session).some(says(`${count} square${count === 1 ? "" : "s"}`)), 10000);

test("a font started from Sampler Block, drawn with the keys, saved as Sprig and shared, letters a chart that carries it; a fresh home opens the package", async () => {
  const pkg = join(resolve(charts.Letters, ".."), "Sprig.marrowlace-font");
  let session = await accessibleSession();
  let program;
  let sprigId;
  try {
    advanced(session);
    program = session.launch([charts.Letters]);
    const id = await chartWindow(program, "Letters", [1280, 800]);
    const box = await settledChartBox(id, "boot-font-maker-opened", COLS, ROWS);

    await fromPalette(session, id, "Library");
    click(id, await shown(session, "the Fonts choice", (n) => /radio/.test(n.role) && n.name === "Fonts"));
    click(
      id,
      await shown(session, "Start from Sampler Block", (n) => isButton(n) && n.name === "Start from “Sampler Block”"),
    );
    const maker = (n) => /dialog/.test(n.role) && n.name === "Font maker";
    const { box: started } = await shown(session, "the font maker", maker);
    await shown(session, "the font's name", (n) => /text|entry/.test(n.role) && n.name === "Name this font");
    screenshot(id, "boot-font-maker-started");

    // The lowercase "x": the group, the letter, the Fill pen, then the grid by Tab alone.
    click(id, await shown(session, "the a–z group", (n) => isButton(n) && n.name?.startsWith("a–z")));
    click(id, await shown(session, "the letter x", (n) => isButton(n) && n.name === "x"));
    await shown(session, "Drawing x", says("Drawing “x”"));
    click(id, await shown(session, "the Fill pen", (n) => /radio/.test(n.role) && n.name === "Fill"));
    keys("Tab", "Tab", "Tab");
    await shown(session, "the focused drawing grid", (n) => n.focused && n.name?.startsWith("Drawing grid for “x”"));
    // Squares (0, 2), (2, 2), (1, 3), (0, 4), (2, 4): a small x on the baseline.
    keys("Down", "Down", "space", "Right", "Right", "space", "Down", "Left", "space", "Down", "Left", "space");
    keys("Right", "Right", "space");
    assert.ok(await squaresSaid(session, 5), "the grid says 5 squares");
    keys("ctrl+z");
    assert.ok(await squaresSaid(session, 4), "Ctrl+Z takes the last square back in the font maker");
    keys("ctrl+shift+z");
    assert.ok(await squaresSaid(session, 5), "Ctrl+Shift+Z puts it back");
    await settled(id);
    screenshot(id, "boot-font-maker-drawn");
    // drawing moves nothing: the dialog keeps its size and place
    assert.deepEqual((await shown(session, "the font maker", maker)).box, started);

    await focusField(session, id, "the font's name", (n) => /text|entry/.test(n.role) && n.name === "Name this font");
    keys("ctrl+a");
    typeText("Sprig");
    click(id, await shown(session, "Save font", (n) => isButton(n) && n.name === "Save font"));
    await shown(session, "the saved message", says("Saved “Sprig” to your library."));
    const kept = await until(() => libraryFonts(session)?.find((f) => f.name === "Sprig"));
    assert.ok(kept, `library.json holds Sprig: ${JSON.stringify(libraryFonts(session))}`);
    assert.deepEqual(kept.x.rows.slice(2, 5), ["#.#..", ".#...", "#.#.."]);
    sprigId = kept.id;
    screenshot(id, "boot-font-maker-saved");

    click(id, await shown(session, "Save a copy to share", (n) => isButton(n) && n.name === "Save a copy to share"));
    await answerFileDialog("Save a copy to share", pkg, "boot-font-maker-save-dialog");
    await shown(session, "the shared message", says("Saved “Sprig”. Send that file to anyone with Marrowlace."));
    assert.ok(await until(() => existsSync(pkg)), "the package is written");
    assert.deepEqual(
      (({ format, version, font }) => ({ format, version, id: font.id, name: font.name }))(
        JSON.parse(readFileSync(pkg, "utf8")),
      ),
      { format: "marrowlace-font", version: 1, id: sprigId, name: "Sprig" },
    );
    click(id, await shown(session, "Close", (n) => isButton(n) && n.name === "Close"));
    assert.ok(
      await until(() => !accessibleNodes(session).some((n) => /dialog/.test(n.role) && n.name === "Font maker"), 10000),
      "a saved font closes without asking",
    );

    // The text tool letters with Sprig in Band 4, which the chart's corner lacks; the saved chart carries it.
    click(id, await shown(session, "the Band 4 swatch", (n) => isButton(n) && n.name?.startsWith("Band 4,")));
    click(id, await shown(session, "the Text tool", (n) => isButton(n) && n.name?.startsWith("Text")));
    const [px, py] = middle(box, 4, 4);
    x("xdotool", ["mousemove", "--window", id, String(px), String(py), "click", "1"]);
    click(id, await shown(session, "the words field", isWords));
    typeText("Ax");
    await shown(session, "Sprig as the text's font", (n) => isButton(n) && n.name === "Sprig");
    await settled(id);
    screenshot(id, "boot-font-maker-lettering");
    keys("ctrl+Return");
    keys("ctrl+s");
    const layer = await until(() => textLayers(charts.Letters).find((l) => l.words === "Ax"), 20000);
    assert.equal(layer?.font, sprigId, "the words are lettered with Sprig");
    assert.deepEqual(
      chartAlphabets(charts.Letters).map(({ id: font, name, chars }) => [font, name, chars.includes("x")]),
      [[sprigId, "Sprig", true]],
    );
    screenshot(id, "boot-font-maker-placed");
    await program.stop();
    program = undefined;
  } finally {
    await program?.stop();
    session.close();
  }

  // A fresh home: the chart offers its font; the shared package adds it.
  session = await accessibleSession();
  try {
    advanced(session);
    program = session.launch([charts.Letters]);
    const id = await chartWindow(program, "Letters", [1280, 800]);
    await settledChartBox(id, "boot-font-maker-fresh", COLS, ROWS);
    await fromPalette(session, id, "Library");
    click(id, await shown(session, "the Fonts choice", (n) => /radio/.test(n.role) && n.name === "Fonts"));
    await shown(
      session,
      "the chart's font offered",
      says("This chart was lettered with “Sprig”, which is not in your fonts."),
    );
    await shown(session, "Keep this font", (n) => isButton(n) && n.name === "Keep this font");
    screenshot(id, "boot-font-maker-keep");
    // The panel's button lies below the fold of the side panel: the same command from the palette.
    await fromPalette(session, id, "Open a font someone shared");
    await answerFileDialog("Open a font someone shared", pkg, "boot-font-maker-open-dialog");
    await shown(session, "the added message", says("Added “Sprig” to your fonts."));
    assert.deepEqual(
      (await until(() => libraryFonts(session)?.length && libraryFonts(session)))?.map((f) => [f.name, f.id]),
      [["Sprig", sprigId]],
    );
    assert.ok(
      await until(() => !accessibleNodes(session).some((n) => isButton(n) && n.name === "Keep this font"), 10000),
      "the chart's font is in your fonts now",
    );
    await shown(session, "Sprig's card", (n) => isButton(n) && n.name === "Change – Sprig");
    screenshot(id, "boot-font-maker-opened-package");
  } finally {
    await program?.stop();
    session.close();
  }
});
