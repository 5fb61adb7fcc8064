// The pattern maker's garment drawings in the real web view, whose engine is
// not chromium's: the tests-only program's page
// (tests/e2e-pages/garment-drawings.ts) draws three tops (the men's
// pullover, the women's varsity jacket, the zip hoodie), the women's dress,
// the adult lounge pants with their drawstring and the women's circular
// poncho in colour, plain, outlined and measured, and answers what it drew with the
// view's own picture, saved beside chromium's gallery screenshots.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { pageChecks } from "./support/page-checks.mjs";
import { ROOT, SCREENSHOTS, startSession } from "./support/program.mjs";

const PROGRAM = join(ROOT, "build", "marrowlace_e2e");

let session;
let program;
let drawn;

before(async () => {
  session = await startSession();
  program = session.launch(["marrowlace:e2e-garment-drawings"], { program: PROGRAM });
  const { value } = await pageChecks(program, "garment-drawings", 60000);
  drawn = value("drawn");
});

after(async () => {
  await program?.stop();
  session?.close();
});

test("the web view draws every drawing whole and finite, textured, its strokes unscaled", () => {
  const { png, ...report } = drawn;
  mkdirSync(SCREENSHOTS, { recursive: true });
  writeFileSync(join(SCREENSHOTS, "garment-drawings-webkit.png"), Buffer.from(png, "base64"));
  assert.equal(report.drawings, 24);
  assert.equal(report.notFinite, 0);
  assert.equal(report.outside, 0);
  // Each coloured and outlined drawing has its textures; the dress's show the rounded stitch.
  assert.ok(report.textures >= 12, JSON.stringify(report));
  assert.ok(report.roundedStitches >= 2, JSON.stringify(report));
  assert.ok(report.nonScaling > 50, JSON.stringify(report));
  // The six outlines and the six measured lines are dashed.
  assert.ok(report.dashed >= 12, JSON.stringify(report));
  assert.ok(Buffer.from(png, "base64").subarray(1, 4).toString() === "PNG");
});
