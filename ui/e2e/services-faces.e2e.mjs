// Face detection in the real program: the test page tests/e2e-pages/faces.ts
// builds the tensors of a black picture with a white 75-pixel square at
// (150, 100) in the photo engine's worker and sends them through
// `services.face.find`. Beside the stand-ins of build/e2e-models (a bright
// square a quarter of the input's side is a face) the square comes back as
// one face around it; the product program, with the real detectors and
// the runtime beside it, finds no face in it.
import { test } from "node:test";
import assert from "node:assert/strict";
import { join } from "node:path";
import { pageChecks } from "./support/page-checks.mjs";
import { ROOT, startSession } from "./support/program.mjs";

const WITH_STAND_INS = join(ROOT, "build", "e2e-models", "marrowlace_e2e");
const PRODUCT = join(ROOT, "build", "marrowlace_e2e");
const SQUARE = [150, 100, 225, 175];

/** The page's checks in `programFile`. */
async function facesPage(programFile) {
  const session = await startSession();
  const program = session.launch(["marrowlace:e2e-faces"], { program: programFile });
  try {
    return await pageChecks(program, "faces");
  } finally {
    await program.stop();
    session.close();
  }
}

test("the stand-ins find the bright square as one face around it, its tensors built in the worker", async () => {
  const { value } = await facesPage(WITH_STAND_INS);
  const { mode, plan, faces } = value("find");
  assert.equal(mode, "worker");
  assert.deepEqual(plan, ["full", "short"]);
  assert.equal(faces.length, 1, JSON.stringify(faces));
  const [face] = faces;
  assert.ok(face.score > 0.9, `score ${face.score}`);
  face.box.forEach((v, i) => assert.ok(Math.abs(v - SQUARE[i]) < 6, `box ${face.box} around ${SQUARE}`));
  assert.equal(value("release"), null);
});

test("the product's own detectors run beside the runtime and take the plain square for no face", async () => {
  const { value } = await facesPage(PRODUCT);
  const { mode, plan, faces } = value("find");
  assert.equal(mode, "worker");
  assert.deepEqual(plan, ["full", "short"]);
  assert.deepEqual(faces, []);
  assert.equal(value("release"), null);
});
