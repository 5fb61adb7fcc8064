// The serialize worker in Debian's chromium: a page built here from the
// serializer's own modules, so the worker is bundled and loaded the way the
// interface loads it.
import { test } from "node:test";
import assert from "node:assert/strict";
import { join, resolve } from "node:path";
import { scratchPageChecks } from "./support/browser.mjs";

const DOCUMENT = resolve(import.meta.dirname, "../document");

const PAGE_SCRIPT = `
import { createPattern } from ${JSON.stringify(join(DOCUMENT, "pattern/create.ts"))};
import { createSerializerClient } from ${JSON.stringify(join(DOCUMENT, "serializer/client.ts"))};

const pattern = createPattern({ craft: "c2c", cols: 300, rows: 200, id: "e2e", now: new Date(0) });
for (let i = 0; i < pattern.cells.length; i++) pattern.cells[i] = (i >> 3) % 3;
const request = { pattern, thumbnail: Uint8Array.of(9, 9), extraEntries: new Map([["notes.txt", Uint8Array.of(65)]]) };
const hex = (bytes) => Array.from(bytes, (b) => b.toString(16).padStart(2, "0")).join("");

window.runChecks = async () => {
  const worker = createSerializerClient();
  const here = createSerializerClient({ createWorker: undefined });
  const inWorker = await worker.serialize(request);
  const onThread = await here.serialize(request);
  const read = await worker.deserialize(inWorker.bytes);
  const refused = await worker.serialize({ pattern, extraEntries: new Map([["Pattern.json", new Uint8Array(0)]]) }).catch((e) => e);
  const missing = createSerializerClient({ createWorker: () => new Worker("/no-such-worker.js", { type: "module" }) });
  const fallback = await Promise.all([missing.serialize(request), missing.serialize(request)]);
  worker.dispose();
  // a worker idle for 20 ms is ended (its timer is set before this 200 ms one), and the next job starts another
  const idling = createSerializerClient({ idleMs: 20 });
  const beforeIdle = await idling.serialize(request);
  await new Promise((done) => setTimeout(done, 200));
  const afterIdle = await idling.serialize(request);
  idling.dispose();
  return {
    identical: hex(inWorker.bytes) === hex(onThread.bytes),
    size: inWorker.bytes.length,
    readCells: read.pattern.cells.length,
    readExtra: [...read.extraEntries.keys()],
    refused: { name: refused.name, code: refused.code, message: refused.message },
    fallbackIdentical: fallback.every((r) => hex(r.bytes) === hex(onThread.bytes)),
    afterIdleIdentical: hex(beforeIdle.bytes) === hex(onThread.bytes) && hex(afterIdle.bytes) === hex(onThread.bytes),
  };
};
`;

const page = scratchPageChecks(PAGE_SCRIPT);

test("the worker and the calling thread write the same bytes; failures keep their code; a worker that fails to load falls back; an idle worker is ended and the next job starts another", async () => {
  const { result, errors, workers } = await page.runChecks();
  assert.deepEqual(errors, []);
  assert.ok(
    workers.some((url) => /serialize\.worker/.test(url)),
    `a serialize worker ran: ${workers.join(", ")}`,
  );
  assert.equal(result.identical, true);
  assert.ok(result.size > 0);
  assert.equal(result.readCells, 60_000);
  assert.deepEqual(result.readExtra, ["notes.txt"]);
  assert.deepEqual(result.refused, {
    name: "SerializeError",
    code: "INVALID_ENTRY_NAME",
    message: 'Unsafe or reserved archive entry "Pattern.json".',
  });
  assert.equal(result.fallbackIdentical, true);
  assert.equal(result.afterIdleIdentical, true);
  // one for the first client, two for the one whose worker was ended while idle
  assert.equal(workers.filter((url) => /serialize\.worker/.test(url)).length, 3, workers.join(", "));
});
