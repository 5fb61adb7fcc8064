// Background removal by subject in the real program. The tests-only program
// build/e2e-models/marrowlace has a stand-in model installed beside it
// (subject/, with the fetched runtime): a pixel darker than middle grey is
// subject. The photo, a dark blue disc and a light yellow block on white,
// loses the yellow block with the background, which removal by colour
// (the white around the edges) would keep. The product program finds the
// subject with its own model. Copies of the tests-only program whose
// stand-in is gone or altered go over to removal by colour and say so.
// Screenshots in build/screenshots/photo-subject-*.png.
import { test } from "node:test";
import assert from "node:assert/strict";
import { cpSync, mkdtempSync, readFileSync, realpathSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { PROGRAM as PRODUCT, WITH_STAND_INS as WITH_STAND_IN, ROOT, x } from "./support/program.mjs";
import { logLines, painted, screenshot, until } from "./boot-support.mjs";
import {
  colourDistance as distance,
  dragThrough,
  makePondAtPreviewSize,
  nodeNamed,
  onPondPhoto,
  press,
  surfaceNamed,
  POND_BLUE as BLUE,
  POND_YELLOW as YELLOW,
  windowTexts as texts,
} from "./boot-photo-flow.mjs";

/** A copy of the tests-only program whose stand-in has one byte changed, or is gone. */
function copyWithStandIn(change) {
  const folder = realpathSync(mkdtempSync(join(tmpdir(), "vq-subject-copy-")));
  cpSync(join(ROOT, "build", "e2e-models"), folder, { recursive: true });
  const model = join(folder, "subject", "subject-stand-in.onnx");
  if (change === "altered") {
    const bytes = readFileSync(model);
    bytes[bytes.length >> 1] ^= 1;
    writeFileSync(model, bytes);
  } else rmSync(model);
  return join(folder, "marrowlace");
}

/** The pond photo on the photo screen of `programFile`, background removal switched on. */
const removingBackground = (programFile, shot, steps) =>
  onPondPhoto(
    programFile,
    {
      prefix: "vq-boot-photo-subject-",
      shot,
      logWord: "subject",
      choose: async ({ session, id }) => {
        const toggle = await nodeNamed(session, "toggle button", (n) => n === "Remove the background", 30000);
        x("xdotool", [
          "mousemove",
          "--window",
          id,
          String(toggle.box[0] + Math.round(toggle.box[2] / 2)),
          String(toggle.box[1] + Math.round(toggle.box[3] / 2)),
          "click",
          "1",
        ]);
      },
    },
    steps,
  );

/** Makes the chart at the preview's size; answers the palette's colours. */
async function madePalette(session, id, folder, shot) {
  const { chart } = await makePondAtPreviewSize(session, id, folder, shot);
  assert.equal(
    chart.extensions["marrowlace.import.settings"].removeBackground,
    true,
    "the chart keeps that its background was removed",
  );
  return chart.palette.map((e) => [e.rgb.r, e.rgb.g, e.rgb.b]);
}

/** Background removal by subject in `programFile`: found, no fallback note; answers the made chart's palette. */
const subjectFound = (programFile, shot, check) =>
  removingBackground(programFile, shot, async ({ session, id, folder }) => {
    assert.ok(
      await until(() => logLines(session).some((l) => l.includes("photo.subject.found")), 60000),
      "the subject is found",
    );
    await until(() => texts(session).includes("Runs on your computer. Your photo isn't sent anywhere."));
    await painted(id);
    screenshot(id, `${shot}-removed`);
    assert.ok(!texts(session).includes("removed by color instead"), "no fallback note");
    const palette = await madePalette(session, id, folder, `${shot}-chart`);
    assert.ok(
      palette.some((c) => distance(c, BLUE) < 40),
      `the disc's blue is stitched: ${JSON.stringify(palette)}`,
    );
    check?.(palette);
  });

test("the stand-in model finds the subject: the yellow block goes with the background", () =>
  subjectFound(WITH_STAND_IN, "photo-subject", (palette) =>
    assert.ok(
      !palette.some((c) => distance(c, YELLOW) < 60),
      `the yellow block is background: ${JSON.stringify(palette)}`,
    ),
  ));

test("touch-up keeps the removed block, and the background becomes the photo's own colour", () =>
  removingBackground(WITH_STAND_IN, "photo-subject-touch-up", async ({ session, id, folder }) => {
    assert.ok(
      await until(() => logLines(session).some((l) => l.includes("photo.subject.found")), 60000),
      "the subject is found",
    );
    // The background panel lies at the foot of the controls column: scrolled into view first.
    x("xdotool", ["mousemove", "--window", id, "150", "600", "click", "--repeat", "15", "--delay", "30", "5"]);
    await press(session, id, "push button", (n) => n === "Touch up");
    await press(session, id, "radio button", (n) => n === "Keep");
    await press(session, id, "radio button", (n) => n === "L");
    // Three strokes across the yellow block (40..140 x 100..200 of the 400 x 300 photo).
    const at = await surfaceNamed(session, "Photo. Paint over it to keep or remove parts of the picture.");
    for (const y of [120, 150, 180])
      dragThrough(
        id,
        [50, 75, 100, 130].map((px, k) => [at(px, y), k === 0 ? "0.1" : "0.05"]),
      );
    await nodeNamed(session, "push button", (n) => n === "Start over", 10000);
    await press(session, id, "radio button", (n) => n === "A color");
    await press(session, id, "toggle button", (n) => n === "From the photo");
    await until(() => texts(session).includes("The photo's background color is added on top of your colors."));
    await painted(id);
    screenshot(id, "photo-subject-touch-up");
    const palette = await madePalette(session, id, folder, "photo-subject-touch-up-chart");
    assert.ok(
      palette.some((c) => distance(c, YELLOW) < 60),
      `the touched-up block is stitched: ${JSON.stringify(palette)}`,
    );
    // The photo's background: the white around the disc with the yellow block in it, a light cream.
    assert.ok(
      palette.some((c) => distance(c, [254, 252, 239]) < 20),
      `the photo's own background colour fills the background: ${JSON.stringify(palette)}`,
    );
  }));

test("the product's own model finds the subject, and the disc is stitched", () =>
  subjectFound(PRODUCT, "photo-subject-product"));

for (const [label, change, reason] of [
  ["without a model file", "missing", "subject-stand-in.onnx is missing"],
  ["with an altered model file", "altered", "subject-stand-in.onnx failed its checksum"],
]) {
  test(`${label}, removal goes over to colour and says so`, async (t) => {
    const file = copyWithStandIn(change);
    t.after(() => rmSync(dirname(file), { recursive: true, force: true }));
    await removingBackground(file, "photo-subject-fallback", async ({ session, id, folder }) => {
      const line = await until(() => logLines(session).find((l) => l.includes("photo.subjectFallback")), 30000);
      assert.ok(line?.includes(reason), `the fallback's reason is logged: ${line}`);
      await until(() =>
        texts(session).includes(
          "Couldn't run subject finding on this computer, so the background is removed by color instead.",
        ),
      );
      await painted(id);
      screenshot(id, `photo-subject-fallback-${reason.split(" ")[0].replace(/\W+/g, "-")}`);
      const palette = await madePalette(session, id, folder, "photo-subject-fallback-chart");
      assert.ok(
        palette.some((c) => distance(c, YELLOW) < 60),
        `removal by colour keeps the yellow block: ${JSON.stringify(palette)}`,
      );
    });
  });
}
