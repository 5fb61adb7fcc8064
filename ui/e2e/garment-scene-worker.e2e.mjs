// The garment scene painter in Debian's chromium: the test garments painted
// on the page and in a module worker give the same bytes as in Node (read
// through tsx).
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { join, resolve } from "node:path";
import { scratchPageChecks } from "./support/browser.mjs";

const TESTING = resolve(import.meta.dirname, "../video/garment/testing");

const PAGE_SCRIPT = `
import SceneWorker from ${JSON.stringify(join(TESTING, "scene-worker.ts") + "?worker")};
import { determinismPictures } from ${JSON.stringify(join(TESTING, "determinism.ts"))};

const hex = async (data) =>
  Array.from(new Uint8Array(await crypto.subtle.digest("SHA-256", data)), (b) => b.toString(16).padStart(2, "0")).join("");
const digests = async (list) => Promise.all(list.map(async ({ name, data }) => [name, await hex(data)]));

window.runChecks = async () => {
  const worker = new SceneWorker();
  const fromWorker = await new Promise((done, failed) => {
    worker.onmessage = (event) => done(event.data);
    worker.onerror = (event) => failed(new Error(event.message));
  });
  worker.terminate();
  const here = determinismPictures().map(({ name, picture }) => ({ name, data: picture.data }));
  return { worker: await digests(fromWorker), page: await digests(here) };
};
`;

const page = scratchPageChecks(PAGE_SCRIPT);

/** The same pictures painted by Node, the modules read through tsx. */
function nodeDigests() {
  const script = `
    import { createHash } from "node:crypto";
    const { determinismPictures } = await import(${JSON.stringify(join(TESTING, "determinism.ts"))});
    const digests = determinismPictures().map(({ name, picture }) => [name, createHash("sha256").update(picture.data).digest("hex")]);
    process.stdout.write(JSON.stringify(digests));
  `;
  const out = execFileSync(process.execPath, ["--import", "tsx", "--input-type=module", "-e", script], {
    cwd: resolve(import.meta.dirname, ".."),
    encoding: "utf8",
  });
  return JSON.parse(out);
}

test("the garment scenes paint the same bytes in Node, on the page and in a module worker", async () => {
  const { result, errors, workers } = await page.runChecks();
  assert.deepEqual(errors, []);
  assert.ok(
    workers.some((url) => /scene-worker/.test(url)),
    `a scene worker ran: ${workers.join(", ")}`,
  );
  const inNode = nodeDigests();
  assert.equal(inNode.length, 5);
  assert.deepEqual(result.worker, inNode);
  assert.deepEqual(result.page, inNode);
});
