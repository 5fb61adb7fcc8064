// The vision worker in Debian's chromium: a page built here from the vision
// client, so the worker is bundled and loaded as a module the way the
// interface loads it; in the worker's build the dispatcher's table holds the
// tests' own operations beside the readers'.
import { test } from "node:test";
import assert from "node:assert/strict";
import { join, resolve } from "node:path";
import { scratchPageChecks } from "./support/browser.mjs";

const VISION = resolve(import.meta.dirname, "../vision");
const TABLE_ID = "\0vision-test-operations";

const testOperations = {
  name: "vision-test-operations",
  enforce: "pre",
  resolveId: (source, importer) =>
    source === "./operations" && importer?.endsWith("/vision/dispatcher.ts") ? TABLE_ID : null,
  load: (id) =>
    id === TABLE_ID
      ? `import { VISION_OPERATIONS as READERS } from ${JSON.stringify(join(VISION, "operations.ts"))};
import { TEST_OPERATIONS } from ${JSON.stringify(join(VISION, "testing/operations.ts"))};
export const VISION_OPERATIONS = { ...READERS, ...TEST_OPERATIONS };`
      : null,
};

const PAGE_SCRIPT = `
import { createVisionClient, VISION_OPERATIONS } from ${JSON.stringify(join(VISION, "index.ts"))};
import { TEST_OPERATIONS } from ${JSON.stringify(join(VISION, "testing/operations.ts"))};

const picture = (width, height) => ({
  width,
  height,
  data: Uint8ClampedArray.from({ length: width * height * 4 }, (_, i) => (i * 7) % 251),
});
const sumOf = (image) => image.data.reduce((sum, b) => sum + b, 0);
const failure = (error) => ({ name: error.name, code: error.code, message: error.message });

window.runChecks = async () => {
  const client = createVisionClient();
  const early = await client.call("skeinTap", { which: "yarn", x: 0.5, y: 0.5 }).catch(failure);
  const image = picture(640, 480);
  const sum = sumOf(image);
  const started = await client.call("gaugeStart", { image }, [image.data.buffer]);
  const handedOver = image.data.length;
  const before = await client.call("testSwatch", {});
  const crashed = await client.call("testCrash", {}).catch(failure);
  const after = await client.call("testSwatch", {});
  const mode = client.mode;
  client.dispose();
  const closed = await client.call("testSwatch", {}).catch(failure);

  const missing = createVisionClient({
    createWorker: () => new Worker("/no-such-worker.js", { type: "module" }),
    operations: { ...VISION_OPERATIONS, ...TEST_OPERATIONS },
  });
  const small = picture(8, 8);
  const smallSum = sumOf(small);
  const fallback = await Promise.all([
    missing.call("gaugeStart", { image: small }, [small.data.buffer]),
    missing.call("testSwatch", {}),
  ]);
  const fallbackMode = missing.mode;
  missing.dispose();
  return { early, sum, started, handedOver, before, crashed, after, mode, closed, smallSum, fallback, fallbackMode };
};
`;

const page = scratchPageChecks(PAGE_SCRIPT, { workerPlugins: [testOperations] });

test("the vision worker answers as a module worker; after a crash the next call's new worker gets the photo again and answers; a worker that never loads leaves the client on the page's thread", async () => {
  const { result, errors, workers } = await page.runChecks();
  assert.deepEqual(errors, []);
  const visionWorkers = workers.filter((url) => /vision\.worker/.test(url));
  assert.equal(visionWorkers.length, 2, `the first worker and the one after the crash: ${workers.join(", ")}`);
  assert.deepEqual(result.early, { name: "VisionError", code: "failed", message: "No skein photo loaded." });
  assert.equal(result.started, true);
  assert.equal(result.handedOver, 0, "the picture's buffer went to the worker");
  assert.deepEqual(result.before, { width: 640, height: 480, sum: result.sum });
  assert.deepEqual(result.crashed, { name: "VisionError", code: "stopped", message: "The vision worker stopped." });
  assert.deepEqual(result.after, result.before);
  assert.equal(result.mode, "worker");
  assert.deepEqual(result.closed, { name: "VisionError", code: "closed", message: "Closed." });
  assert.deepEqual(result.fallback, [true, { width: 8, height: 8, sum: result.smallSum }]);
  assert.equal(result.fallbackMode, "local");
});
