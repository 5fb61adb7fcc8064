// A picture becomes a chart in the real program, at the smallest window
// (960 × 640): Use photo → the system's picture dialog answers a PNG of
// four coloured blocks → Back returns to the home page → the picture again
// → Just part of it (the middle, in the throw's shape) → 80 columns → Make
// my chart opens an 80-column chart
// tab whose palette holds the conversion's colours and whose saved file
// keeps the conversion's settings; Undo leaves the blank chart.
// Screenshots in build/screenshots/photo-*.png.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, realpathSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { x } from "./support/program.mjs";
import {
  accessibleSession,
  logLines,
  painted,
  pause,
  screenshot,
  settled,
  until,
  windowTitled,
} from "./boot-support.mjs";
import {
  customColumns,
  keys,
  makeAndSave,
  nodeNamed,
  press,
  savedWhen,
  startOnHome,
  openPhoto,
} from "./boot-photo-flow.mjs";

const BLOCKS = [
  [220, 40, 40],
  [40, 90, 200],
  [250, 210, 60],
  [40, 150, 70],
];

/** A 400 × 200 PNG of four blocks side by side. */
function fixture(folder) {
  const file = join(folder, "Garden.png");
  x("convert", [...BLOCKS.flatMap(([r, g, b]) => ["-size", "100x200", `xc:rgb(${r},${g},${b})`]), "+append", file]);
  return file;
}

const distance = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);

test("a picture chosen in the system's dialog is cropped, sized to 80 columns and made into a chart tab", async () => {
  const folder = realpathSync(mkdtempSync(join(tmpdir(), "vq-boot-photo-")));
  const picture = fixture(folder);
  const session = await accessibleSession();
  let program;
  try {
    let id;
    ({ program, id } = await startOnHome(session, [960, 640]));

    // Back from the photo screen returns to the home page.
    id = await openPhoto(session, id, picture);
    await nodeNamed(session, "heading", (n) => n === "Make a chart from a photo");
    await press(session, id, "push button", (n) => n === "Back");
    ({ id } = await windowTitled(/^New pattern — Marrowlace$/));
    await settled(id);
    await nodeNamed(session, "heading", (n) => n === "What are you making?");
    screenshot(id, "photo-back-home");

    id = await openPhoto(session, id, picture);
    await until(() => logLines(session).some((l) => l.includes("photo.opened")));
    await nodeNamed(session, "image", (n) => /^\d+ × \d+$/.test(n), 30000);
    await painted(id);
    screenshot(id, "photo-crop-whole");

    // Four flat blocks look like pixel art: the offer to match every pixel is closed for this screen.
    await press(session, id, "push button", (n) => n === "Close");
    await press(session, id, "radio button", (n) => n.startsWith("Just part of it"));
    await nodeNamed(session, "push button", (n) => n === "Use the whole photo");
    await painted(id);
    screenshot(id, "photo-crop-part");

    // The picture's middle in the throw's shape (50 by 60 in), about 167 × 200 pixels, at 80 columns: the rows follow the crop's shape (and the craft's cell).
    const rows = await customColumns(session, id, 80);
    assert.ok(
      rows >= 90 && rows <= 120,
      `80 columns of a 5 : 6 crop give about 96 rows, times the cell's shape: ${rows}`,
    );
    await painted(id);
    screenshot(id, "photo-size-80");

    await press(session, id, "push button", (n) => n === "Next: Colors");
    await nodeNamed(session, "heading", (n) => n === "Chart preview");
    await painted(id);
    screenshot(id, "photo-colors");

    const saved = join(folder, "Garden.marrowlace");
    let made;
    ({ id, chart: made } = await makeAndSave(session, id, {
      title: "Garden",
      cols: 80,
      rows,
      path: saved,
      shot: "photo-chart-made",
    }));
    const settings = made.extensions["marrowlace.import.settings"];
    assert.deepEqual(
      { version: settings.version, cols: settings.cols, rows: settings.rows, crop: settings.crop },
      { version: 1, cols: 80, rows, crop: { x: 0.2917, y: 0, width: 0.4167, height: 1 } },
    );
    // The conversion's colours are the two middle blocks the crop takes, each in the palette.
    const palette = made.palette.map((e) => [e.rgb.r, e.rgb.g, e.rgb.b]);
    const cropped = BLOCKS.slice(1, 3);
    assert.equal(
      palette.length,
      cropped.length,
      `the palette holds the two colours of the conversion: ${JSON.stringify(palette)}`,
    );
    for (const block of cropped)
      assert.ok(
        palette.some((c) => distance(c, block) < 30),
        `a palette colour near ${block}: ${JSON.stringify(palette)}`,
      );

    // Undo takes the conversion out and leaves the blank chart it was made on.
    ({ id } = await windowTitled(/^Garden( \d+)? — Marrowlace$/));
    x("xdotool", ["windowfocus", "--sync", id]);
    keys("ctrl+z");
    await pause(300);
    keys("ctrl+s");
    const undone = await savedWhen(saved, (p) => p.extensions?.["marrowlace.import.settings"] === undefined);
    assert.equal(
      undone.palette.some((e) => BLOCKS.some((b) => distance([e.rgb.r, e.rgb.g, e.rgb.b], b) < 30)),
      false,
      "the blank chart's palette has none of the picture's colours",
    );
    await painted(id);
    screenshot(id, "photo-undone");
  } catch (error) {
    console.log(
      logLines(session)
        .filter((l) => l.includes("photo") || l.includes("chart"))
        .join("\n"),
    );
    throw error;
  } finally {
    await program?.stop();
    session.close();
  }
});
