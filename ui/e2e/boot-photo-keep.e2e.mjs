// Keep details in the real program. The tests-only program
// build/e2e-models/marrowlace has the face-detection stand-ins beside it
// (face/): a bright square on a dark ground is one face. On the colours step
// the square is found, keep details turns itself on, and a protect stroke
// painted, undone and redone is kept with the face in the made chart. The
// product program's own detectors see no face in the square: turning keep
// details on says none was found, and the brush still paints. Screenshots in
// build/screenshots/photo-keep-*.png.
import { test } from "node:test";
import assert from "node:assert/strict";
import { join } from "node:path";
import { PROGRAM as PRODUCT, WITH_STAND_INS, x } from "./support/program.mjs";
import { logLines, painted, screenshot, shotWhen, until } from "./boot-support.mjs";
import {
  dragThrough,
  makePondAtPreviewSize,
  nodeNamed,
  onPondPhoto,
  press,
  surfaceNamed,
  windowTexts as texts,
} from "./boot-photo-flow.mjs";

const SIDE = 300;
/** The bright square, in pixels of the picture: a quarter of its side. */
const SQUARE = { left: 150, top: 100, right: 225, bottom: 175 };
const SURFACE = "Photo: paint over what to keep sharp";

/** Face.png in `folder`: black, with the bright square. */
function facePicture(folder) {
  const file = join(folder, "Face.png");
  x("convert", [
    "-size",
    `${SIDE}x${SIDE}`,
    "xc:black",
    "-fill",
    "white",
    "-draw",
    `rectangle ${SQUARE.left},${SQUARE.top} ${SQUARE.right - 1},${SQUARE.bottom - 1}`,
    file,
  ]);
  return file;
}

/** The face picture on `programFile`'s colours step. */
const onColours = (programFile, shot, steps) =>
  onPondPhoto(
    programFile,
    {
      prefix: "vq-boot-photo-keep-",
      shot,
      logWord: "keep",
      picture: facePicture,
      choose: async ({ session, id }) => {
        await press(session, id, "push button", (n) => n === "Next: Size");
        await press(session, id, "push button", (n) => n === "Next: Colors");
      },
    },
    steps,
  );

/** A stroke along the picture's lower left, in the dark; answers a point on it (window position). */
async function protectStroke(session, id) {
  const at = await surfaceNamed(session, SURFACE, [SIDE, SIDE]);
  const moves = [40, 60, 80, 100, 120].map((px, k) => [at(px, 240), k === 0 || k === 4 ? "0.1" : "0.04"]);
  dragThrough(id, moves);
  return at(80, 240);
}

const red = (hex) => parseInt(hex.slice(1, 3), 16);
/** The accent's tint over the black picture, or the black picture itself. */
const tinted = (hex) => red(hex) > 40;
const bare = (hex) => red(hex) < 20;

test("the stand-ins find the square as a face; a protect stroke is undone, redone and kept in the chart", () =>
  onColours(WITH_STAND_INS, "photo-keep", async ({ session, id, folder }) => {
    assert.ok(
      await until(() => logLines(session).some((l) => l.includes("photo.keep.found")), 30000),
      "the face search answers",
    );
    await until(() => texts(session).includes("Keeping details on 1 face."), 30000);
    // Paint to protect is offered only while keep details is on: it turned itself on.
    await nodeNamed(session, "toggle button", (n) => n === "Paint to protect", 10000);
    await painted(id);
    screenshot(id, "photo-keep-found");

    await press(session, id, "toggle button", (n) => n === "Paint to protect");
    const spot = await protectStroke(session, id);
    let seen = await shotWhen(id, "photo-keep-stroke", spot, tinted);
    assert.ok(tinted(seen.colour), `the stroke is tinted: ${seen.colour}`);

    await press(session, id, "push button", (n) => n === "Undo");
    seen = await shotWhen(id, "photo-keep-undone", spot, bare);
    assert.ok(bare(seen.colour), `Undo takes the stroke away: ${seen.colour}`);
    await press(session, id, "push button", (n) => n === "Redo");
    seen = await shotWhen(id, "photo-keep-redone", spot, tinted);
    assert.ok(tinted(seen.colour), `Redo brings it back: ${seen.colour}`);
    await press(session, id, "push button", (n) => n === "Done");

    const { chart } = await makePondAtPreviewSize(session, id, folder, "photo-keep-chart", "Face");
    const keep = chart.extensions["marrowlace.import.settings"].keepDetails;
    assert.ok(keep, "the chart records keep details");
    assert.equal(keep.faces.length, 1, JSON.stringify(keep.faces));
    const expected = [SQUARE.left, SQUARE.top, SQUARE.right, SQUARE.bottom].map((v) => v / SIDE);
    keep.faces[0].box.forEach((v, i) => assert.ok(Math.abs(v - expected[i]) < 0.03, `face ${keep.faces[0].box}`));
    assert.ok(keep.strokes.length > 0, "the stroke is kept");
    assert.ok(
      keep.strokes.every((s) => s.mode === "protect" && Math.abs(s.y - 0.8) < 0.01 && s.x > 0.1 && s.x < 0.45),
      JSON.stringify(keep.strokes.slice(0, 3)),
    );
    assert.match(keep.check, /^[0-9a-f]{8}$/);
    assert.equal(keep.aspect, 1);
  }));

test("the product's own detectors find no face in the square: keep details says so and the brush still paints", () =>
  onColours(PRODUCT, "photo-keep-none", async ({ session, id }) => {
    assert.ok(
      await until(() => logLines(session).some((l) => l.includes("photo.keep.none")), 30000),
      "the face search ran and found nothing",
    );
    await press(session, id, "toggle button", (n) => n === "Keep details");
    await until(() => texts(session).includes("No faces found. Paint over what you want to keep sharp."), 30000);
    // With nothing protected yet, turning keep details on opens the brush.
    const spot = await protectStroke(session, id);
    const seen = await shotWhen(id, "photo-keep-none", spot, tinted);
    assert.ok(tinted(seen.colour), `the stroke is tinted: ${seen.colour}`);
  }));
