// "Match to my skein" in the real program: a chart with a blue colour, the
// dialog opened from that colour's panel, a photo of a skein under lamp light
// on paper chosen through the system's picture dialog; the paper and the yarn
// outlined and the colours shown; "Set this color" changes the chart's blue
// and Ctrl+Z brings it back. Again with a photo whose paper the reader cannot
// find by itself: it asks for a tap on the paper, finds the yarn, and "Add
// to my palette" adds "My skein". A skein of two reds shows the yarn's
// colours and More options; "Find the closest shade" opens the shade picker,
// which says the program has no yarn library to match from. Controls are found
// in the accessibility tree, the chart read from window screenshots (saved in
// build/screenshots).
import { mkdtempSync, realpathSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { before, test } from "node:test";
import assert from "node:assert/strict";
import { PATIENCE, x } from "./support/program.mjs";
import {
  answerFileDialog,
  clickNode as click,
  isButton,
  keys,
  makeCharts,
  pixel,
  runTsx,
  screenshot,
  shown,
  until,
} from "./boot-support.mjs";
import { BANDS, inCell, openSettledChart } from "./boot-chart-cells.mjs";
import { fromPalette } from "./boot-library-flow.mjs";

const COLS = 30;
const ROWS = 20;

let charts;
let photos;

before(() => {
  charts = makeCharts(`Skein:${COLS}x${ROWS}`);
  photos = realpathSync(mkdtempSync(join(tmpdir(), "vq-skein-photos-")));
  runTsx("skein photos", ["e2e/skein-fixtures.ts", photos]);
});

const button = (name) => (n) => isButton(n) && n.name === name;
const named = (pattern) => (n) => pattern.test(n.name ?? "") || pattern.test(n.text ?? "");

/** The hex of the dialog's colour chip whose label starts so. */
const chipHex = async (session, label) =>
  (await shown(session, `the ${label} chip`, (n) => n.name?.startsWith(`${label}: #`))).name.slice(-7).toUpperCase();

/** Opens the skein dialog from Band 1's colour panel. */
async function openFromColourPanel(session, id) {
  click(id, await shown(session, "Band 1's swatch", (n) => isButton(n) && n.name?.startsWith("Band 1, color")), "3");
  click(id, await shown(session, "Edit color…", (n) => /menu ?item/.test(n.role) && n.name === "Edit color…"));
  click(id, await shown(session, "the Color tab", (n) => n.role === "page tab" && n.name === "Color"));
  click(id, await shown(session, "Match to my skein…", button("Match to my skein…")));
  await shown(session, "the photo intake", named(/^Photo of your skein on white paper$/));
}

/** Chooses the photo through the system's picture dialog. */
async function choosePhoto(session, id, file, shot) {
  click(id, await shown(session, "Choose a photo", button("Choose a photo")));
  await answerFileDialog("Choose a photo", join(photos, file), shot);
}

test("a skein photo sets and adds palette colours, and finds the closest shade", async () => {
  const { session, id, box, close } = await openSettledChart(charts.Skein, "Skein", {
    size: [1280, 860],
    cols: COLS,
    rows: ROWS,
    shot: "boot-skein-opened",
  });
  try {
    assert.equal(
      pixel(screenshot(id, "boot-skein-chart"), ...inCell(box, 0, 0)),
      BANDS[0],
      "cell 0, 0 is band 1's blue",
    );

    // The lamp photo: the paper and the yarn found, the corrected colour set on Band 1 and taken back by Ctrl+Z.
    await openFromColourPanel(session, id);
    screenshot(id, "boot-skein-intake");
    await choosePhoto(session, id, "lamp.jpg", "boot-skein-choose-dialog");
    await shown(session, "the paper's tag", named(/^This is the paper\.$/));
    await shown(session, "the yarn's tag", named(/^This is the yarn\.$/));
    await shown(session, "the photo's own colour", (n) => n.name?.startsWith("As photographed: #"));
    const corrected = await chipHex(session, "Corrected");
    screenshot(id, "boot-skein-outlines");
    click(id, await shown(session, "Set this color", button("Set this color")));
    await shown(session, "the match's toast", named(/Band 1 now matches your skein\./));
    const changed = await until(
      () => pixel(screenshot(id, "boot-skein-set"), ...inCell(box, 0, 0)) === corrected,
      10000 * PATIENCE,
    );
    assert.ok(changed, `cell 0, 0 shows the skein's ${corrected}`);
    x("xdotool", ["windowfocus", "--sync", id]);
    keys("ctrl+z");
    const back = await until(
      () => pixel(screenshot(id, "boot-skein-undone"), ...inCell(box, 0, 0)) === BANDS[0],
      10000 * PATIENCE,
    );
    assert.ok(back, "Ctrl+Z brings band 1's blue back");

    // A paper the reader cannot find, from the command palette (no colour to set): a tap on the paper finds
    // the yarn, and "Add to my palette" adds "My skein" to the strip.
    await fromPalette(session, id, "Match to my skein…");
    await choosePhoto(session, id, "no-paper.png", "boot-skein-choose-no-paper");
    await shown(
      session,
      "the no-paper note",
      named(/^Couldn't find the white paper\. Tap on the paper in the photo\./),
    );
    const stage = await shown(session, "the photo asking for the paper", button("Photo: tap the white paper"));
    screenshot(id, "boot-skein-no-paper");
    const [left, top, width, height] = stage.box;
    x("xdotool", [
      ...["mousemove", "--window", id, String(Math.round(left + width * 0.25)), String(Math.round(top + height * 0.3))],
      ...["sleep", "0.2", "click", "1"],
    ]);
    await shown(session, "the yarn's tag", named(/^This is the yarn\.$/));
    await shown(session, "the photo asking for the yarn", button("Photo: tap the yarn"));
    await chipHex(session, "Corrected");
    click(id, await shown(session, "Add to my palette", button("Add to my palette")));
    await shown(session, "My skein's swatch", (n) => isButton(n) && n.name?.startsWith("My skein, color"));

    // Two reds: the yarn's colours and More options; "Find the closest shade" opens the shade picker.
    await fromPalette(session, id, "Match to my skein…");
    await choosePhoto(session, id, "variegated.jpg", "boot-skein-choose-variegated");
    await shown(
      session,
      "the variegated note",
      named(/^This yarn has several colors\. We used its most common one\.$/),
    );
    await shown(session, "the yarn's colours", named(/^The yarn's colors: choose one to use it$/));
    screenshot(id, "boot-skein-variegated");
    click(id, await shown(session, "More options", button("More options")));
    await shown(session, "the correction choice", named(/^White balance only$/));
    await shown(session, "the paper's reading", named(/^The paper read #[0-9a-f]{6} in this photo\.$/));
    screenshot(id, "boot-skein-more-options");
    click(id, await shown(session, "Find the closest shade", button("Find the closest shade")));
    await shown(
      session,
      "the shade picker's empty state",
      named(/^The yarn library in this build has no yarn lines yet/),
    );
    screenshot(id, "boot-skein-shade-picker");
  } finally {
    await close();
  }
});
