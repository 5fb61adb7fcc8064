// The same garment counts in Debian's chromium: a page built here from the
// garments' same-counts check drafts every case of every registered engine
// (garments/checks) and compares each with the golden record that node's
// unit test holds them to.
import { test } from "node:test";
import assert from "node:assert/strict";
import { resolve } from "node:path";
import { scratchPageChecks } from "./support/browser.mjs";
import { goldenDigests } from "./support/garment-counts.mjs";

const CHECK = resolve(import.meta.dirname, "../garments/checks/testing/check.ts");

const page = scratchPageChecks(`
import { checkSameCounts } from ${JSON.stringify(CHECK)};
window.runChecks = () => checkSameCounts();
`);

test("chromium drafts every engine's cases to the golden digests", async () => {
  const { result, errors } = await page.runChecks();
  assert.deepEqual(errors, []);
  assert.deepEqual(result.mismatches, [], result.mismatches.join("\n"));
  assert.deepEqual(result.digests, goldenDigests());
});
