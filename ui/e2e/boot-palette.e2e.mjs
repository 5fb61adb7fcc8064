// The palette strip in the real program: a colour picked from the strip
// paints, a colour added with the add-colour picker becomes current and
// paints, two colours merged through a swatch's menu and the colour panel
// become one, with the merge's notice clear of the strip, and Undo brings the
// merged colour's cells back; the strip's highlight view then draws the
// current colour in a preset chosen from its highlight-colour popover, the
// choice is stored in the settings, and turning the view off shows every
// colour as itself again. Buttons are
// found in the accessibility tree; the chart is read from window
// screenshots (saved in build/screenshots).
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { PATIENCE, x } from "./support/program.mjs";
import {
  accessibleNodes,
  accessibleSession,
  configFolder,
  makeCharts,
  screenshot,
  until,
  windowTitled,
  clickNode as click,
  shown,
  isButton,
} from "./boot-support.mjs";
import { BANDS, bandAt, cellsShow, drawStroke, settledChartBox } from "./boot-chart-cells.mjs";

const COLS = 40;
const ROWS = 30;
const TEAL = "#147D7D";
const LIME = "#A3E614";

/** The box of the pixels in `colour` above `bottom` (the strip below shows the colour too), or null. */
function colourBox(file, colour, bottom) {
  const text = x("convert", [
    file,
    "-crop",
    `100000x${Math.round(bottom)}+0+0`,
    "+repage",
    "-fill",
    "black",
    "+opaque",
    colour,
    "-format",
    "%@",
    "info:",
  ]);
  const [, width, height, left, top] = /^(\d+)x(\d+)\+(\d+)\+(\d+)$/.exec(text)?.map(Number) ?? [];
  return width > 1 ? { left, top, width, height } : null;
}

const storedSpotlightColor = (session) => {
  try {
    return JSON.parse(readFileSync(join(configFolder(session), "settings.json"), "utf8")).spotlightColor;
  } catch {
    return undefined;
  }
};

let charts;

before(() => {
  charts = makeCharts(`Palette:${COLS}x${ROWS}`);
});

const keys = (...names) => x("xdotool", ["key", "--delay", "80", ...names]);

/** Waits for the shown node that `match` picks, and answers it. */

const swatchOf = (name) => (n) => isButton(n) && n.name?.startsWith(`${name}, color`);

test("the strip picks a colour that paints, adds a colour that paints, merges two colours, Undo takes the merge back, the highlight shows the current colour in a chosen colour until it is turned off", async () => {
  const session = await accessibleSession();
  let program;
  try {
    program = session.launch([charts.Palette]);
    await program.waitFor(/page loaded: app:\/\/localhost\/index\.html/);
    const { id } = await windowTitled(/^Palette — Marrowlace$/);
    await program.waitFor(/\[shell\] chart painted/);
    x("xdotool", ["windowsize", "--sync", id, "1280", "860"]);
    // The canvas redraws after the window grows: until then only the tool options' swatch shows a band colour.
    let box = await settledChartBox(id, "boot-palette-opened", COLS, ROWS);
    for (const end = Date.now() + 20000 * PATIENCE; box.cell <= 8 && Date.now() < end; )
      box = await settledChartBox(id, "boot-palette-opened", COLS, ROWS);
    assert.ok(box.cell > 8, `the chart is drawn with cells large enough to aim at: ${JSON.stringify(box)}`);
    x("xdotool", ["windowfocus", "--sync", id]);

    // Band 4 from the strip, then a stroke along row 2.
    click(id, await shown(session, "Band 4's swatch", swatchOf("Band 4")));
    await shown(
      session,
      "Band 4 as the current colour",
      (n) => swatchOf("Band 4")(n) && n.name.endsWith("current color"),
    );
    const row2 = Array.from({ length: 20 }, (_, i) => [4 + i, 2]);
    drawStroke(id, box, row2);
    assert.deepEqual(
      await cellsShow(
        id,
        "boot-palette-picked",
        box,
        row2.map(([c, r]) => [c, r, BANDS[3]]),
      ),
      [],
    );

    // Add Teal with the add-colour picker: it becomes current and paints.
    click(id, await shown(session, "the Add color button", (n) => isButton(n) && n.name === "+ Add color"));
    click(id, await shown(session, "the Teal starter", (n) => isButton(n) && n.name === "Teal"));
    screenshot(id, "boot-palette-add-picker");
    click(id, await shown(session, "Add this color", (n) => isButton(n) && n.name === "Add this color"));
    await shown(session, "Teal as the current colour", (n) => swatchOf("Teal")(n) && n.name.endsWith("current color"));
    const row6 = Array.from({ length: 20 }, (_, i) => [4 + i, 6]);
    drawStroke(id, box, row6);
    assert.deepEqual(
      await cellsShow(
        id,
        "boot-palette-added",
        box,
        row6.map(([c, r]) => [c, r, TEAL]),
      ),
      [],
    );

    // Merge Band 3 into Band 2 from Band 3's menu and the colour panel's merge list.
    click(id, await shown(session, "Band 3's swatch", swatchOf("Band 3")), "3");
    click(
      id,
      await shown(
        session,
        "the menu's Merge into…",
        (n) => /menu ?item/.test(n.role) && n.name?.startsWith("Merge into"),
      ),
    );
    click(id, await shown(session, "Band 2 in the merge list", (n) => isButton(n) && n.name?.startsWith("Band 2 (")));
    // The merge's notice stands above the strip, clear of its buttons.
    const notice = await shown(session, "the merge notice", (n) =>
      [n.name, n.text].some((words) => words?.startsWith("Merged Band 3 into Band 2")),
    );
    const addButton = await shown(session, "the Add color button", (n) => isButton(n) && n.name === "+ Add color");
    assert.ok(
      notice.box[1] + notice.box[3] <= addButton.box[1],
      `the notice ${JSON.stringify(notice.box)} lies above the strip's buttons ${JSON.stringify(addButton.box)}`,
    );
    const band3 = [
      [16, 0],
      [0, 16],
      [10, 10],
      [30, 25],
    ].filter(([c, r]) => bandAt(c, r) === BANDS[2]);
    assert.equal(band3.length, 4, "the cells checked lie in band 3");
    assert.deepEqual(
      await cellsShow(
        id,
        "boot-palette-merged",
        box,
        band3.map(([c, r]) => [c, r, BANDS[1]]),
      ),
      [],
    );
    await until(() => !accessibleNodes(session).some(swatchOf("Band 3")), 10000);
    assert.ok(!accessibleNodes(session).some(swatchOf("Band 3")), "Band 3 left the strip");

    // Undo brings Band 3 and its cells back; the painted rows stay.
    x("xdotool", ["windowfocus", "--sync", id]);
    keys("ctrl+z");
    assert.deepEqual(
      await cellsShow(id, "boot-palette-merge-undone", box, [
        ...band3.map(([c, r]) => [c, r, BANDS[2]]),
        [10, 6, TEAL],
        [10, 2, BANDS[3]],
      ]),
      [],
    );
    await shown(session, "Band 3's swatch again", swatchOf("Band 3"));
    screenshot(id, "boot-palette-end");

    // The highlight view on Teal from the strip, drawn in Lime from the highlight-colour popover: Teal's
    // cells turn lime, the other colours fade, and the choice is kept in the settings.
    click(id, await shown(session, "the Highlight button", (n) => isButton(n) && n.name === "Highlight"));
    click(
      id,
      await shown(
        session,
        "the highlight-colour button",
        (n) => isButton(n) && n.name === "Highlight color: Own color",
      ),
    );
    await shown(session, "the Hot pink preset", (n) => isButton(n) && n.name === "Hot pink");
    screenshot(id, "boot-palette-highlight-picker");
    click(id, await shown(session, "the Lime preset", (n) => isButton(n) && n.name === "Lime"));
    await shown(
      session,
      "the highlight-colour button naming Lime",
      (n) => isButton(n) && n.name === `Highlight color: ${LIME}`,
    );
    // The Color button takes a second line in the strip, and the chart fits itself to the smaller canvas again:
    // the chart's new box comes from Teal's row, cells 4 to 23 of row 6, now the only lime on the chart.
    const lit = await until(() => {
      const row = colourBox(screenshot(id, "boot-palette-highlight"), LIME, box.bottom);
      return row && row.width > row.height * 10 ? row : null;
    }, 10000);
    assert.ok(lit, "Teal's row is drawn in lime");
    const cell = lit.width / 20;
    const cellHeight = lit.height;
    const now = { ...box, left: lit.left - 4 * cell, top: lit.top - 6 * cellHeight, cell, cellHeight };
    assert.deepEqual(
      await cellsShow(id, "boot-palette-highlight", now, [
        [4, 6, LIME],
        [23, 6, LIME],
      ]),
      [],
    );
    const faded = [
      [10, 10, BANDS[2]],
      [10, 2, BANDS[3]],
    ];
    assert.equal(
      (await cellsShow(id, "boot-palette-highlight-faded", now, faded)).length,
      faded.length,
      "the other colours are faded",
    );
    await until(() => storedSpotlightColor(session), 10000);
    assert.deepEqual(storedSpotlightColor(session), { r: 163, g: 230, b: 20 });

    // Highlight off from the strip: its Color button goes, and every colour shows as itself again.
    click(id, await shown(session, "the pressed Highlight button", (n) => isButton(n) && n.name === "Highlight"));
    await until(() => !accessibleNodes(session).some((n) => n.name?.startsWith("Highlight color")), 10000);
    const back = await settledChartBox(id, "boot-palette-highlight-off", COLS, ROWS);
    assert.deepEqual(
      await cellsShow(id, "boot-palette-highlight-off", back, [[4, 6, TEAL], [23, 6, TEAL], ...faded]),
      [],
    );
  } finally {
    await program?.stop();
    session.close();
  }
});
