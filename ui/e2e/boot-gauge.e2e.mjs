// "Measure my swatch" in the real program: on a graphghan at 16 × 18 per
// 4 in, the Basics tab's gauge row opens the dialog; a photo of a
// single-crochet swatch under an inch ruler, chosen through the system's
// picture dialog, puts the markers on the ruler (about 150 pixels an inch at
// its 150 dpi); "Next: Count" suggests the counts and the gauge line; a count
// fixed by hand and "Use this gauge" change the Basics tab's gauge and the
// finished size, and Ctrl+Z brings both back. Again with the swatch under a
// card: the four corners moved onto the card's with the arrow keys read
// about 150 pixels an inch, and the count. The materials panel's "Measure my
// swatch" opens the dialog too. Controls are found in the accessibility
// tree; screenshots in build/screenshots.
import { mkdtempSync, readFileSync, realpathSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { before, test } from "node:test";
import { x } from "./support/program.mjs";
import { answerFileDialog, clickNode as click, keys, makeCharts, runTsx, screenshot } from "./boot-support.mjs";
import { openSettledChart } from "./boot-chart-cells.mjs";
import { fromPalette } from "./boot-library-flow.mjs";
import { myYarnFlow } from "./boot-my-yarn-flow.mjs";

const COLS = 30;
const ROWS = 20;

let charts;
let photos;

before(() => {
  charts = makeCharts(`Swatch:${COLS}x${ROWS}`);
  photos = realpathSync(mkdtempSync(join(tmpdir(), "vq-gauge-photos-")));
  runTsx("gauge photos", ["e2e/gauge-fixtures.ts", photos]);
});

/** Chooses the swatch photo through the system's picture dialog. */
async function choosePhoto({ button }, id, file, shot) {
  click(id, await button("Choose a photo"));
  await answerFileDialog("Choose a photo", join(photos, file), shot);
}

/** The arrow keys that move a marker `pixels` screen pixels along one side: ten at a time with Shift, then one at a time. */
function arrows(pixels, forward, backward) {
  const key = pixels < 0 ? backward : forward;
  const steps = Math.round(Math.abs(pixels));
  return [...Array(Math.floor(steps / 10)).fill(`shift+${key}`), ...Array(steps % 10).fill(key)];
}

/** "Next: Count", then the count step with its suggested counts. */
async function countStep(flow, id) {
  click(id, await flow.button("Next: Count"));
  await flow.button("Start of the rows you count");
  await flow.node("the suggested counts' note", /.*/, /^Check the counts\. Drag each pair of markers/);
  return flow.node("the gauge line", /.*/, /^About [\d.]+ stitches and [\d.]+ rows per 4 in\.$/);
}

test("a swatch photo beside a ruler or a card sets the chart's gauge", async () => {
  const { session, id, close } = await openSettledChart(charts.Swatch, "Swatch", {
    size: [1280, 860],
    cols: COLS,
    rows: ROWS,
    shot: "boot-gauge-opened",
  });
  const flow = myYarnFlow(session);
  const { node, button } = flow;
  try {
    click(id, await node("the chart settings", /button/, /^Chart settings:/));
    const finished = await node("the finished size", /.*/, /^about [\d.]+ × [\d.]+ in$/);
    const size = finished.name || finished.text;
    click(id, await button("16 sts × 18 rows per 4 in · Measure my swatch"));
    await node("the photo intake", /.*/, "Photo of your swatch next to a ruler or a card");
    screenshot(id, "boot-gauge-intake");

    // The ruler found: its two markers, the scale, on to the count.
    await choosePhoto(flow, id, "ruler-swatch.jpg", "boot-gauge-choose-dialog");
    await button("Marker A on the ruler");
    await button("Marker B on the ruler");
    await node("the scale", /.*/, /^About 15[01] pixels per in in this photo\.$/);
    screenshot(id, "boot-gauge-ruler");
    await countStep(flow, id);
    await node("the suggested stitches", /entry/, /^Stitches/);
    screenshot(id, "boot-gauge-count");

    // One stitch more than the reader counted, as a person fixing the count would type it.
    const stitches = await node("the stitch count", /entry/, "Stitches");
    click(id, stitches);
    keys("ctrl+a");
    x("xdotool", ["type", "--delay", "40", "12"]);
    await node("the fixed gauge", /.*/, /^About 17\.\d stitches and 1[78]\.\d rows per 4 in\.$/);
    click(id, await button("Use this gauge"));
    await node("the toast", /.*/, /Your gauge is set\./);
    await button("17 sts × 18 rows per 4 in · Measure my swatch");
    await flow.gone(/.*/, size);
    screenshot(id, "boot-gauge-set");
    x("xdotool", ["windowfocus", "--sync", id]);
    keys("ctrl+z");
    await button("16 sts × 18 rows per 4 in · Measure my swatch");
    await node("the finished size again", /.*/, size);
    screenshot(id, "boot-gauge-undone");

    // Against a card: the four corners moved onto the card's with the arrow keys, the scale, and the count.
    await fromPalette(session, id, "Measure my swatch…");
    click(id, await node("Card", /radio/, "Card"));
    await choosePhoto(flow, id, "card-swatch.jpg", "boot-gauge-choose-card");
    const markers = [];
    for (const n of [1, 2, 3, 4]) markers.push(await button(`Card corner ${n}`));
    await node("the card's size", /.*/, /^A bank-style card is 85\.6 × 54 mm/);
    screenshot(id, "boot-gauge-card-start");
    const card = JSON.parse(readFileSync(join(photos, "card-swatch.json"), "utf8"));
    const from = card.start;
    const centre = (n) => [n.box[0] + n.box[2] / 2, n.box[1] + n.box[3] / 2];
    const scale = (centre(markers[1])[0] - centre(markers[0])[0]) / (from[1].x - from[0].x);
    markers.forEach((marker, i) => {
      click(id, marker);
      x("xdotool", ["key", "--delay", "30", ...arrows((card.corners[i].x - from[i].x) * scale, "Right", "Left")]);
      x("xdotool", ["key", "--delay", "30", ...arrows((card.corners[i].y - from[i].y) * scale, "Down", "Up")]);
    });
    await node("the card's scale", /.*/, /^About 1(49|50|51) pixels per in in this photo\.$/);
    screenshot(id, "boot-gauge-card");
    await countStep(flow, id);
    screenshot(id, "boot-gauge-card-count");
    click(id, await button("Cancel"));
    await flow.gone(/button/, "Use this gauge");

    // The materials panel's "Measure my swatch".
    await fromPalette(session, id, "Materials and cost…");
    click(id, await button("Measure my swatch"));
    await node("the photo intake from the materials panel", /.*/, "Photo of your swatch next to a ruler or a card");
    screenshot(id, "boot-gauge-from-materials");
  } finally {
    await close();
  }
});
