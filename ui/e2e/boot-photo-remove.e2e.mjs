// "Remove something" and sharpening small artwork in the real program. The
// tests-only program build/e2e-models/marrowlace has the AI tools'
// stand-ins beside it (ai/): its removal stand-in blurs what is painted, its
// upscaler repeats each pixel 4 × 4. The product program has no removal
// model, so it fills in with the photo engine's own inpainting, which takes
// the pond's light yellow block out of the chart without a word. A copy of
// the tests-only program with an altered upscaler cannot sharpen and says so;
// the product program sharpens with its own upscaler.
// Once sharpened, the chart preview shows the chart made before it left of a
// divider. Screenshots in build/screenshots/photo-remove-*.png and
// photo-sharpen-*.png.
import { test } from "node:test";
import assert from "node:assert/strict";
import { cpSync, mkdtempSync, readFileSync, realpathSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { PROGRAM as PRODUCT, WITH_STAND_INS, ROOT, x } from "./support/program.mjs";
import { accessibleNodes, logLines, painted, screenshot, shotWhen, until } from "./boot-support.mjs";
import {
  colourDistance as distance,
  dragThrough,
  nodeNamed,
  onPondPhoto,
  POND_YELLOW as YELLOW,
  press,
  surfaceNamed,
  windowTexts as texts,
} from "./boot-photo-flow.mjs";

const FAILED = "That couldn't be filled in. Nothing was changed.";
/** The pond's light yellow block, in pixels of the 400 × 300 photo. */
const BLOCK = { left: 40, top: 100, right: 140, bottom: 200 };

/**
 * Paints over the block with the brush in one zigzag stroke. The web view
 * delivers one pointer move a frame, so each row's ends are held a moment to
 * be sure they arrive; the moves between them are drawn as lines.
 */
function brushOverBlock(id, at) {
  const moves = [];
  for (let y = BLOCK.top; y <= BLOCK.bottom; y += 8) {
    const [from, to] = (y - BLOCK.top) % 16 ? [BLOCK.right, BLOCK.left] : [BLOCK.left, BLOCK.right];
    for (let k = 0; k <= 4; k++)
      moves.push([at(from + ((to - from) * k) / 4, y), k === 0 || k === 4 ? "0.08" : "0.03"]);
  }
  dragThrough(id, moves);
}

const rgbOf = (hex) => [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16));

/** Screenshots until the chart preview's cell under the block's middle passes `test`; answers its colour. */
async function previewAtBlock(session, id, shot, test) {
  const chart = await nodeNamed(session, "image", (n) => /^\d+ × \d+$/.test(n), 30000);
  const [left, top, w, h] = chart.box;
  const mid = [left + w * ((BLOCK.left + BLOCK.right) / 800), top + h * ((BLOCK.top + BLOCK.bottom) / 600)];
  const { colour } = await shotWhen(id, shot, mid, (c) => test(rgbOf(c)));
  return rgbOf(colour);
}

const yellowish = (c) => distance(c, YELLOW) < 60;

/** The pond photo on `programFile`'s photo screen with Remove something opened. */
const removing = (programFile, shot, steps) =>
  onPondPhoto(
    programFile,
    {
      prefix: "vq-boot-photo-remove-",
      shot,
      logWord: "remove",
      choose: ({ session, id }) => press(session, id, "toggle button", (n) => n === "Remove something"),
    },
    steps,
  );

test("the brush takes the block out, Undo brings it back, and Click a thing removes it too", () =>
  removing(WITH_STAND_INS, "photo-remove", async ({ session, id }) => {
    brushOverBlock(id, await surfaceNamed(session, "Picture to paint over"));
    assert.ok(await until(() => texts(session).includes("Removed."), 30000), "the removal is done");
    assert.ok(!texts(session).includes(FAILED));
    await painted(id);
    screenshot(id, "photo-remove-removed");

    await press(session, id, "push button", (n) => n === "Undo");
    assert.ok(await until(() => !texts(session).includes("Removed."), 30000), "Undo takes the removal back");

    await press(session, id, "toggle button", (n) => n === "Click a thing");
    const at = await surfaceNamed(session, "Click the thing you want gone");
    x("xdotool", ["mousemove", "--window", id, ...at(90, 150).map(String), "click", "1"]);
    assert.ok(await until(() => texts(session).includes("Removed."), 30000), "the clicked thing is removed");
    await painted(id);
    screenshot(id, "photo-remove-thing");
  }));

test("the product program, without a removal model, fills the block in from around it without a word", () =>
  removing(PRODUCT, "photo-remove-product", async ({ session, id }) => {
    assert.ok(yellowish(await previewAtBlock(session, id, "photo-remove-product-before", yellowish)));
    brushOverBlock(id, await surfaceNamed(session, "Picture to paint over"));
    assert.ok(await until(() => texts(session).includes("Removed."), 30000), "the removal is done");
    const after = await previewAtBlock(session, id, "photo-remove-product", (c) => !yellowish(c));
    assert.ok(!yellowish(after), `the preview has lost the block's yellow: ${after}`);
    assert.ok(!texts(session).includes(FAILED), "nothing is said of the missing model");

    await press(session, id, "push button", (n) => n === "Undo");
    const back = await previewAtBlock(session, id, "photo-remove-product-undone", yellowish);
    assert.ok(yellowish(back), `Undo brings the yellow back: ${back}`);
  }));

/** Logo.png in `folder`, 64 × 64: flat red and blue shapes on white. */
function logo(folder) {
  const file = join(folder, "Logo.png");
  x("convert", [
    "-size",
    "64x64",
    "xc:white",
    "+antialias",
    "-fill",
    "rgb(200,30,40)",
    "-draw",
    "circle 32,32 32,8",
    "-fill",
    "rgb(30,40,160)",
    "-draw",
    "rectangle 24,24 40,40",
    file,
  ]);
  return file;
}

/** A copy of the tests-only program whose upscaler stand-in has one byte changed. */
function alteredUpscaler() {
  const folder = realpathSync(mkdtempSync(join(tmpdir(), "vq-upscale-altered-")));
  cpSync(join(ROOT, "build", "e2e-models"), folder, { recursive: true });
  const model = join(folder, "ai", "upscale-stand-in.onnx");
  const bytes = readFileSync(model);
  bytes[bytes.length >> 1] ^= 1;
  writeFileSync(model, bytes);
  return join(folder, "marrowlace");
}

const onLogo = (programFile, shot, steps) =>
  onPondPhoto(
    programFile,
    {
      prefix: "vq-boot-photo-sharpen-",
      shot,
      logWord: "sharpen",
      picture: logo,
      choose: ({ session, id }) => press(session, id, "push button", (n) => n === "Sharpen it"),
    },
    steps,
  );

test("a small logo is sharpened four times larger, and Undo brings the small one back", () =>
  onLogo(WITH_STAND_INS, "photo-sharpen", async ({ session, id }) => {
    const done = "Sharpened: 64 × 64 → 256 × 256 pixels";
    assert.ok(await until(() => texts(session).includes(done), 30000), "the offer says what it became");
    assert.ok(
      await until(() => logLines(session).some((l) => l.includes("photo.sharpen") && l.includes("to=256"))),
      "the log tells the sharpening",
    );
    const divider = "Compare before and after sharpening";
    await nodeNamed(session, "slider", (n) => n === divider, 30000);
    await nodeNamed(session, "image", (n) => n === "Before sharpening", 30000);
    await painted(id);
    screenshot(id, "photo-sharpen-done");
    await press(session, id, "push button", (n) => n === "Undo");
    await nodeNamed(session, "push button", (n) => n === "Sharpen it", 30000);
    assert.ok(!texts(session).includes(done));
    assert.ok(
      await until(() => !accessibleNodes(session).some((n) => n.role === "slider" && n.name === divider), 30000),
      "the comparison goes with the sharpened picture",
    );
  }));

test("an upscaler that fails leaves the picture as it was and says so", () =>
  onLogo(alteredUpscaler(), "photo-sharpen-failed", async ({ session, id }) => {
    assert.ok(
      await until(() => texts(session).includes("That couldn't be sharpened. Your picture is as it was."), 30000),
      "the offer says it could not sharpen",
    );
    await painted(id);
    screenshot(id, "photo-sharpen-failed");
  }));

test("the product program sharpens the logo with its own upscaler beside the runtime", () =>
  onLogo(PRODUCT, "photo-sharpen-product", async ({ session, id }) => {
    assert.ok(
      await until(() => texts(session).includes("Sharpened: 64 × 64 → 256 × 256 pixels"), 60000),
      "the offer says what it became",
    );
    await painted(id);
    screenshot(id, "photo-sharpen-product");
  }));
