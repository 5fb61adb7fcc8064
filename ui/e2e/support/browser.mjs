// Debian's chromium driven by playwright-core (never a downloaded browser),
// against the built interface served from ui/dist on loopback.
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { build } from "vite";
import { dirname, extname, join, normalize, resolve, sep } from "node:path";
import { chromium } from "playwright-core";
import { after, before } from "node:test";
import { SCREENSHOTS } from "./program.mjs";

export const DIST = resolve(import.meta.dirname, "../../dist");

const TYPES = {
  ".html": "text/html",
  ".js": "text/javascript",
  ".css": "text/css",
  ".json": "application/json",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".woff2": "font/woff2",
  ".ttf": "font/ttf",
};

/** Serves `root` on 127.0.0.1; unknown paths get index.html, as the shell does. */
export async function serveFolder(root = DIST) {
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://x").pathname);
    const file = normalize(join(root, path));
    const inside = file === root || file.startsWith(root + sep);
    for (const candidate of inside ? [file, join(root, "index.html")] : [join(root, "index.html")]) {
      try {
        const body = await readFile(candidate);
        response.writeHead(200, { "content-type": TYPES[extname(candidate)] ?? "application/octet-stream" });
        response.end(body);
        return;
      } catch {
        // try the next candidate
      }
    }
    response.writeHead(404).end();
  });
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  const { port } = server.address();
  return { url: `http://127.0.0.1:${port}`, close: () => new Promise((done) => server.close(done)) };
}

/** Starts headless chromium (playwright gives it a fresh profile) with no background traffic. */
export async function startBrowser() {
  const browser = await chromium.launch({
    executablePath: "/usr/bin/chromium",
    headless: true,
    args: [
      "--no-sandbox",
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
    ],
  });
  return {
    browser,
    close: () => browser.close(),
  };
}

const YARN_FIXTURE = resolve(import.meta.dirname, "../../document/yarn-library/testing/fixture-table.ts");

/**
 * A plugin for `serveScratchPage` that puts the yarn library's test table in
 * place of the built-in table (which has no lines yet).
 */
export const yarnFixtureTable = {
  name: "fixture-yarn-table",
  enforce: "pre",
  resolveId: (source, importer) =>
    source === "./table" && importer?.endsWith("yarn-library/built-in.ts") ? "\0fixture-yarn-table" : null,
  load: (id) =>
    id === "\0fixture-yarn-table"
      ? `export { FIXTURE_TABLE as YARN_TABLE } from ${JSON.stringify(YARN_FIXTURE)};`
      : null,
};

/**
 * Builds a scratch page around one module script (with Vite, so workers and
 * TypeScript imports are bundled as the interface bundles them) and serves
 * it; `close` stops the server and removes the folder. `plugins` are added
 * to that build (to put a test module in place of one of the interface's),
 * `workerPlugins` to the build of its workers.
 */
export async function serveScratchPage(pageScript, { plugins = [], workerPlugins = [] } = {}) {
  const folder = mkdtempSync(join(tmpdir(), "marrowlace-page-e2e-"));
  writeFileSync(join(folder, "index.html"), '<!doctype html><script type="module" src="./page.js"></script>\n');
  writeFileSync(join(folder, "page.js"), pageScript);
  await build({
    configFile: false,
    logLevel: "error",
    root: folder,
    base: "/",
    worker: { format: "es", plugins: () => workerPlugins },
    plugins,
    build: { outDir: join(folder, "dist"), target: "es2022", modulePreload: { polyfill: false } },
  });
  const server = await serveFolder(join(folder, "dist"));
  return {
    url: server.url,
    async close() {
      await server.close();
      rmSync(folder, { recursive: true, force: true });
    },
  };
}

/**
 * Opens a scratch page in a new tab and runs its `window.runChecks`; answers
 * what it returned, the page's uncaught errors and the worker scripts it
 * started. `viewport` sizes the tab; `screenshot` saves the page there after
 * the checks.
 */
export async function runScratchChecks(chrome, server, { viewport, screenshot } = {}) {
  const page = await chrome.browser.newPage(viewport ? { viewport } : {});
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  const workers = [];
  page.on("worker", (worker) => workers.push(worker.url()));
  await page.goto(server.url + "/");
  await page.waitForFunction(() => typeof window.runChecks === "function");
  const result = await page.evaluate(() => window.runChecks());
  if (screenshot) {
    mkdirSync(dirname(screenshot), { recursive: true });
    await page.screenshot({ path: screenshot });
  }
  return { result, errors, workers };
}

/**
 * For a test file of page checks: builds and serves the scratch page (with
 * `serveScratchPage`'s options) and starts chromium before its tests, closes
 * both after them. `runChecks` runs the page's checks in a new tab (see
 * `runScratchChecks`).
 */
export function scratchPageChecks(pageScript, options = {}) {
  let server;
  let chrome;
  before(async () => {
    server = await serveScratchPage(pageScript, options);
    chrome = await startBrowser();
  });
  after(async () => {
    await chrome?.close();
    await server?.close();
  });
  return { runChecks: (options) => runScratchChecks(chrome, server, options) };
}

const YARN_PAGE = resolve(import.meta.dirname, "photo-yarn-page.tsx");

/**
 * For a test file on the whole interface bundled with the yarn library's
 * test table (`photo-yarn-page.tsx`): builds and serves it and starts
 * chromium before its tests, closes both after them. `open` gives a new tab
 * of `viewport` on the page, `shot` saves a tab as
 * build/screenshots/<prefix>-<name>.png with the pointer out of the way.
 */
export function yarnTablePage(prefix) {
  let server;
  let chrome;
  before(async () => {
    server = await serveScratchPage(`import ${JSON.stringify(YARN_PAGE)};\n`, { plugins: [yarnFixtureTable] });
    chrome = await startBrowser();
  });
  after(async () => {
    await chrome?.close();
    await server?.close();
  });
  return {
    async open(viewport = { width: 1280, height: 800 }) {
      const page = await chrome.browser.newPage({ viewport });
      await page.goto(server.url + "/");
      return page;
    },
    async shot(page, name) {
      mkdirSync(SCREENSHOTS, { recursive: true });
      await page.mouse.move(0, 0);
      await page.screenshot({ path: join(SCREENSHOTS, `${prefix}-${name}.png`) });
    },
  };
}
