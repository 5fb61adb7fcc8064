// The finished look in chromium: the same chart, seed and size give tiles
// byte for byte the same on the page's thread, in a module worker and on a
// second run (the live renderer draws on the thread, the video and seller
// pictures in workers).
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { openRenderPage } from "./support/render-bundle.mjs";

let opened;
let page;

before(async () => {
  opened = await openRenderPage([["render/testing/finished-worker.ts", "finished-worker.js"]]);
  page = opened.page;
  assert.deepEqual(opened.errors, []);
});

after(async () => {
  await opened?.close();
});

test("finished-look tiles are byte-identical on the thread, in a worker and on every run", async (t) => {
  const cases = await page.evaluate(() => window.finishedTest.cases());
  assert.ok(cases.length >= 5);
  for (const name of cases) {
    await t.test(name, async () => {
      const thread = await page.evaluate((n) => window.finishedTest.threadDigests(n), name);
      const again = await page.evaluate((n) => window.finishedTest.threadDigests(n), name);
      const worker = await page.evaluate((n) => window.finishedTest.workerDigests(n), name);
      assert.ok(thread.length > 1, `${name}: ${thread.length} tiles`);
      assert.deepEqual(again, thread);
      assert.deepEqual(worker, thread);
    });
  }
  assert.deepEqual(opened.errors, []);
});
