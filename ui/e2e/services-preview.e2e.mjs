// The browser-preview services in Debian's chromium, driven through the
// query switches of the page address. The harness page is built here into a
// scratch folder, once with the service-address switch (as the harness
// build asks for it) and once as a release build, which must ignore it.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { createServer } from "node:http";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { build } from "vite";
import { serveFolder, startBrowser } from "./support/browser.mjs";

const HARNESS = resolve(import.meta.dirname, "../shell/services/preview-harness");
const scratch = mkdtempSync(join(tmpdir(), "vq-preview-harness-"));
let withSwitch;
let release;
let service;
let chrome;

async function buildHarness(outDir, apiSwitch) {
  await build({
    root: HARNESS,
    configFile: false,
    logLevel: "error",
    mode: "production",
    define: apiSwitch ? { "import.meta.env.VITE_PREVIEW_API_SWITCH": JSON.stringify("1") } : {},
    build: { outDir, emptyOutDir: true, target: "es2022" },
  });
  return serveFolder(outDir);
}

/** A stand-in for the maker's service on loopback, with CORS for the harness origin. */
function startService() {
  const server = createServer((request, response) => {
    const cors = {
      "access-control-allow-origin": "*",
      "access-control-allow-headers": "authorization, content-type, if-none-match",
      "access-control-expose-headers": "etag, retry-after",
    };
    if (request.method === "OPTIONS") return response.writeHead(204, cors).end();
    let body = "";
    request.on("data", (chunk) => (body += chunk));
    request.on("end", () => {
      response.writeHead(200, { ...cors, "content-type": "application/json", etag: '"e1"', "retry-after": "30" });
      response.end(
        JSON.stringify({
          path: request.url,
          method: request.method,
          auth: request.headers.authorization ?? null,
          body,
        }),
      );
    });
  });
  return new Promise((done) => server.listen(0, "127.0.0.1", () => done(server)));
}

before(async () => {
  withSwitch = await buildHarness(join(scratch, "harness"), true);
  release = await buildHarness(join(scratch, "release"), false);
  service = await startService();
  chrome = await startBrowser();
});

after(async () => {
  await chrome?.close();
  await withSwitch?.close();
  await release?.close();
  await new Promise((done) => (service ? service.close(done) : done()));
  rmSync(scratch, { recursive: true, force: true });
});

async function open(server, query = "", context) {
  const page = await (context ?? chrome.browser).newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(`${server.url}/${query}`);
  await page.locator("body[data-ready=true]").waitFor({ state: "attached" });
  return { page, errors };
}

/** Runs `fn(services, arg)` in the page; a rejection comes back as {failed: {name, kind, message}}. */
function run(page, fn, arg) {
  return page.evaluate(
    async ([source, value]) => {
      try {
        return { value: await (0, eval)(source)(globalThis.previewServices, value) };
      } catch (error) {
        return { failed: { name: error.name, kind: error.kind ?? null, message: error.message } };
      }
    },
    [fn.toString(), arg],
  );
}

test("platform follows ?platform, else the browser's own system", async () => {
  const plain = await open(withSwitch);
  assert.deepEqual((await run(plain.page, (s) => s.platform)).value, { os: "linux", runtime: "browser" });
  const mac = await open(withSwitch, "?platform=macos");
  assert.equal((await run(mac.page, (s) => s.platform.os)).value, "macos");
  assert.deepEqual([...plain.errors, ...mac.errors], []);
  await plain.page.close();
  await mac.page.close();
});

test("?folder=blocked refuses the charts folder until another one is picked; ?folder=refuses refuses writes", async () => {
  const { page } = await open(withSwitch, "?folder=blocked");
  const write = (s, path) => s.files.write(path, new Uint8Array([1]));
  assert.deepEqual((await run(page, (s) => s.files.chartsFolderInfo())).value, {
    path: "preview:Marrowlace",
    chosen: false,
    writable: false,
    problem: "noPermission",
  });
  assert.deepEqual((await run(page, write, "preview:Marrowlace/a.marrowlace")).failed, {
    name: "FileServiceError",
    kind: "noPermission",
    message: "preview: the charts folder is blocked",
  });
  await run(page, (s) => s.files.pickChartsFolder("Pick"));
  assert.equal((await run(page, write, "preview:Patterns/a.marrowlace")).failed, undefined);
  await page.close();

  const refusing = await open(withSwitch, "?folder=refuses");
  assert.equal(
    (await run(refusing.page, write, "preview:Marrowlace/a.marrowlace")).failed.message,
    "preview: path is not in the allowed scope",
  );
  await refusing.page.close();
});

test("?api sends requests to a loopback service; other hosts and ?auth=fake get no server", async () => {
  const origin = `http://127.0.0.1:${service.address().port}`;
  const { page } = await open(withSwitch, `?api=${encodeURIComponent(origin)}`);
  const answer = await run(page, (s) =>
    s.api.request({ method: "POST", path: "/api/v1/ping", body: '{"a":1}', bearer: "tok" }),
  );
  assert.deepEqual(answer.value.etag, '"e1"');
  assert.equal(answer.value.retryAfter, 30);
  assert.deepEqual(JSON.parse(answer.value.body), {
    path: "/api/v1/ping",
    method: "POST",
    auth: "Bearer tok",
    body: '{"a":1}',
  });
  await page.close();

  const foreign = await open(withSwitch, "?api=http://example.com");
  assert.equal((await run(foreign.page, (s) => s.api.available)).value, false);
  assert.deepEqual((await run(foreign.page, (s) => s.api.request({ method: "GET", path: "/" }))).failed, {
    name: "ApiOfflineError",
    kind: null,
    message: "the browser preview has no server (add ?api=… to use one)",
  });
  await foreign.page.close();

  const fake = await open(withSwitch, `?auth=fake&api=${encodeURIComponent(origin)}`);
  assert.equal((await run(fake.page, (s) => s.api.available)).value, true);
  assert.equal(
    (await run(fake.page, (s) => s.api.request({ method: "GET", path: "/" }))).failed.message,
    "the browser preview has no server",
  );
  await fake.page.close();
});

test("a release build has no service-address switch", async () => {
  const origin = `http://127.0.0.1:${service.address().port}`;
  const { page } = await open(release, `?api=${encodeURIComponent(origin)}`);
  assert.equal((await run(page, (s) => s.api.available)).value, false);
  await page.close();
});

test("a save into the downloads folder is stored and downloaded; storage outlives a reload", async () => {
  const context = await chrome.browser.newContext({ acceptDownloads: true });
  const { page } = await open(withSwitch, "", context);
  const [download] = await Promise.all([
    page.waitForEvent("download"),
    run(page, (s) => s.files.write("preview:downloads/chart.png", new Uint8Array([137, 80, 78, 71]))),
  ]);
  assert.equal(download.suggestedFilename(), "chart.png");
  const saved = join(scratch, "chart.png");
  await download.saveAs(saved);
  const { readFileSync } = await import("node:fs");
  assert.deepEqual([...readFileSync(saved)], [137, 80, 78, 71]);
  assert.deepEqual(
    (await run(page, async (s) => [...(await s.files.read("preview:downloads/chart.png"))])).value,
    [137, 80, 78, 71],
  );

  await run(page, async (s) => {
    await s.storage.writeText("config", "settings.json", '{"theme":"dark"}');
    await s.storage.writeBytes("local", "fonts/a.bin", new Uint8Array([0, 255, 7]));
  });
  await page.reload();
  await page.locator("body[data-ready=true]").waitFor({ state: "attached" });
  const back = await run(page, async (s) => [
    await s.storage.readText("config", "settings.json"),
    [...(await s.storage.readBytes("local", "fonts/a.bin"))],
    await s.storage.list("local", "fonts"),
  ]);
  assert.deepEqual(back.value, ['{"theme":"dark"}', [0, 255, 7], ["a.bin"]]);
  const refused = await run(page, (s) => s.storage.writeText("config", "../escape.json", "x"));
  assert.equal(refused.failed.name, "StorageError");
  await context.close();
});
