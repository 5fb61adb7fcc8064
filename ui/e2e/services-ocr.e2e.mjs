// Text recognition in the real program: the test page tests/e2e-pages/ocr.ts
// draws "Navy blue 12" and "Color 4" in 24-pixel type in the web view and
// reads them through `services.ocr.readTextCrop` beside build/e2e-models,
// which holds the product's detector and recogniser and the fetched
// runtime. A picture wider than 3,000 pixels is refused and answered as
// nothing; the release answers nothing.
import { test } from "node:test";
import assert from "node:assert/strict";
import { join } from "node:path";
import { pageChecks } from "./support/page-checks.mjs";
import { ROOT, startSession } from "./support/program.mjs";

const WITH_MODELS = join(ROOT, "build", "e2e-models", "marrowlace_e2e");

test("the product's models read labels the web view drew, spaces aside, and a refused picture answers nothing", async () => {
  const session = await startSession();
  const program = session.launch(["marrowlace:e2e-ocr"], { program: WITH_MODELS });
  try {
    const { checks, value } = await pageChecks(program, "ocr");
    for (const [name, text] of [
      ["read", "Navyblue12"],
      ["again", "Color4"],
    ]) {
      const read = value(name);
      assert.ok(read, JSON.stringify(checks));
      assert.equal(read.text.replace(/\s/g, ""), text, JSON.stringify(read));
      assert.ok(read.confidence >= 0.9, JSON.stringify(read));
    }
    assert.equal(value("tooWide"), null);
    assert.equal(value("release"), null);
  } finally {
    await program.stop();
    session.close();
  }
});
