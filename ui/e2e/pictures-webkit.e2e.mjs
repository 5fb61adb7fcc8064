// Picture decoding in the real web view: the tests-only program's pictures
// page (tests/e2e-pages/pictures.ts) decodes a small file of every format
// the intake takes with `decodePicture`. WebKitGTK decodes PNG, JPEG
// (baseline and progressive), GIF, BMP and WebP (lossy, lossless and
// extended); it has no TIFF or HEIC decoder, so those files are refused
// with "unreadable" and "heic", both of which show "We can't read this
// picture. Try saving it as a JPG or PNG first." on Linux. A picture over
// the pixel limit is refused from its header before the decoder sees it.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { join } from "node:path";
import { pageChecks } from "./support/page-checks.mjs";
import { ROOT, startSession } from "./support/program.mjs";

const PROGRAM = join(ROOT, "build", "marrowlace_e2e");

let session;
let program;
let checks = {};

before(async () => {
  session = await startSession();
  program = session.launch(["marrowlace:e2e-pictures"], { program: PROGRAM });
  ({ checks } = await pageChecks(program, "pictures"));
});

after(async () => {
  await program?.stop();
  session?.close();
});

const FIVE_BY_THREE = { size: [5, 3], work: [4, 2], display: [2, 1, true], big: false };

for (const name of ["png", "jpeg", "jpegProgressive", "gif", "bmp", "webpLossy", "webpLossless", "webpExtended"]) {
  test(`the web view decodes ${name} into its working and display copies`, () => {
    assert.deepEqual(checks[name], { ok: true, value: FIVE_BY_THREE }, JSON.stringify(checks));
  });
}

for (const [name, kind] of [
  ["tiffLittle", "unreadable"],
  ["heic", "heic"],
  ["avif", "unreadable"],
  ["tooManyPixels", "tooManyPixels"],
]) {
  test(`${name} is refused as ${kind}`, () => {
    assert.equal(checks[name]?.ok, false, JSON.stringify(checks[name]));
    assert.equal(checks[name].error.name, "PhotoDecodeError");
    assert.equal(checks[name].error.kind, kind);
  });
}
