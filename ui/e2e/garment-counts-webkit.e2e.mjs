// The same garment counts in the real web view, whose JavaScript engine is
// not chromium's: the tests-only program's page
// (tests/e2e-pages/garment-counts.ts) drafts every case of every registered
// engine (garments/checks) and compares each with the golden record that
// node's unit test and chromium's page are held to.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { join } from "node:path";
import { goldenDigests } from "./support/garment-counts.mjs";
import { pageChecks } from "./support/page-checks.mjs";
import { ROOT, startSession } from "./support/program.mjs";

const PROGRAM = join(ROOT, "build", "marrowlace_e2e");

let session;
let program;
let counts;

before(async () => {
  session = await startSession();
  program = session.launch(["marrowlace:e2e-garment-counts"], { program: PROGRAM });
  ({ value: counts } = await pageChecks(program, "garment-counts", 120000));
});

after(async () => {
  await program?.stop();
  session?.close();
});

test("the web view drafts every engine's cases to the golden digests", () => {
  const { digests, mismatches } = counts("counts");
  assert.deepEqual(mismatches, [], mismatches.join("\n"));
  assert.deepEqual(digests, goldenDigests());
});
