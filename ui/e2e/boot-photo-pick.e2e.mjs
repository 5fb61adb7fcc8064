// "Just one thing" in the real program. The tests-only program
// build/e2e-models/marrowlace has object selection's stand-ins beside it
// (ai/): the mask holds the pixels whose encoded shade is close to the
// clicked one's. The photo, a dark blue disc and a light yellow block on
// white: a click on the disc picks it alone, and the chart leaves the block
// out. The product program has no models and says so.
// Screenshots in build/screenshots/photo-pick-*.png.
import { test } from "node:test";
import assert from "node:assert/strict";
import { PROGRAM as PRODUCT, WITH_STAND_INS } from "./support/program.mjs";
import { painted, screenshot, until } from "./boot-support.mjs";
import {
  clickPondDisc,
  colourDistance as distance,
  makePondAtPreviewSize,
  onPondPhoto,
  POND_BLUE as BLUE,
  POND_YELLOW as YELLOW,
  press,
  windowTexts as texts,
} from "./boot-photo-flow.mjs";

const PICKED = "Picked with 1 click. Everything else is left out of the chart.";

/** The pond photo open on `programFile`'s photo screen with "Just one thing" chosen. */
const pickingOneThing = (programFile, shot, steps) =>
  onPondPhoto(
    programFile,
    {
      prefix: "vq-boot-photo-pick-",
      shot,
      logWord: "ai",
      choose: ({ session, id }) => press(session, id, "radio button", (n) => n.startsWith("Just one thing")),
    },
    steps,
  );

test("a click on the disc picks it alone, and the chart leaves the yellow block out", () =>
  pickingOneThing(WITH_STAND_INS, "photo-pick", async ({ session, id, folder }) => {
    await clickPondDisc(session, id);
    assert.ok(await until(() => texts(session).includes(PICKED), 30000), "the picker says what was picked");
    await painted(id);
    screenshot(id, "photo-pick-picked");

    // Around the disc the picture is small enough to be offered sharpening; the card waits
    // until picking is done, so the picker's bar stays in view.
    assert.ok(!texts(session).includes("Sharpen it"), "no sharpening offer while picking");
    await press(session, id, "push button", (n) => n === "Done");
    await until(() => texts(session).includes("Change what's picked"));
    assert.ok(
      await until(() => texts(session).includes("Sharpen it")),
      "the sharpening offer shows once picking is done",
    );
    const { chart } = await makePondAtPreviewSize(session, id, folder, "photo-pick-chart");
    const settings = chart.extensions["marrowlace.import.settings"];
    assert.equal(settings.picked, true, "the chart keeps that one thing was picked");
    assert.ok(settings.crop.x > 0.4, `the crop follows the disc: ${JSON.stringify(settings.crop)}`);
    const palette = chart.palette.map((e) => [e.rgb.r, e.rgb.g, e.rgb.b]);
    assert.ok(
      palette.some((c) => distance(c, BLUE) < 40),
      `the disc's blue is stitched: ${JSON.stringify(palette)}`,
    );
    assert.ok(
      !palette.some((c) => distance(c, YELLOW) < 60),
      `the yellow block is left out: ${JSON.stringify(palette)}`,
    );
  }));

test("the product program, without the models, says the picker is not available", () =>
  pickingOneThing(PRODUCT, "photo-pick-product", async ({ session, id }) => {
    assert.ok(
      await until(() => texts(session).includes("This isn't available on this computer right now."), 30000),
      "the picker says it is not available",
    );
    await painted(id);
    screenshot(id, "photo-pick-unavailable");
  }));
