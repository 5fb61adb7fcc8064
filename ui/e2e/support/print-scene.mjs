// A print scene in chromium: one TypeScript entry below ui/ bundled with the
// four print font files beside it, served and opened in a browser page that
// waits for the scene's global object and loads its fonts.
import { after, before } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { serveFolder, startBrowser } from "./browser.mjs";
import { bundleEntry } from "./bundle.mjs";
import { comparePictures, readPpm } from "./ppm.mjs";
import { SCREENSHOTS } from "./program.mjs";

const UI = resolve(import.meta.dirname, "../..");
const FONTS = {
  "sans.ttf": "@expo-google-fonts/schibsted-grotesk/400Regular/SchibstedGrotesk_400Regular.ttf",
  "sans-bold.ttf": "@expo-google-fonts/schibsted-grotesk/600SemiBold/SchibstedGrotesk_600SemiBold.ttf",
  "mono.ttf": "@expo-google-fonts/ibm-plex-mono/400Regular/IBMPlexMono_400Regular.ttf",
  "mono-bold.ttf": "@expo-google-fonts/ibm-plex-mono/700Bold/IBMPlexMono_700Bold.ttf",
};

/**
 * Opens the scene `entry` whose module sets `globalThis[name]` with a
 * `loadFonts` function; gives the page, the page errors seen so far, a
 * temporary folder and `close`, which ends the browser and the server.
 */
export async function openPrintScene(entry, name) {
  const folder = mkdtempSync(join(tmpdir(), "vq-print-scene-"));
  await bundleEntry(entry, folder, "scene.js");
  for (const [file, source] of Object.entries(FONTS))
    copyFileSync(join(UI, "node_modules", source), join(folder, file));
  writeFileSync(
    join(folder, "index.html"),
    '<!doctype html><meta charset="utf-8"><script type="module" src="/scene.js"></script>\n',
  );
  const server = await serveFolder(folder);
  const chrome = await startBrowser();
  const page = await chrome.browser.newPage();
  const pageErrors = [];
  page.on("pageerror", (e) => pageErrors.push(e.message));
  await page.goto(server.url + "/index.html");
  await page.waitForFunction((n) => globalThis[n] !== undefined, name);
  await page.evaluate((n) => globalThis[n].loadFonts(), name);
  mkdirSync(SCREENSHOTS, { recursive: true });
  const close = async () => {
    await chrome.close();
    await server.close();
    rmSync(folder, { recursive: true, force: true });
  };
  return { page, pageErrors, folder, close };
}

/**
 * Opens the scene before the file's tests and closes it after them; the
 * returned object holds `page`, `pageErrors` and `folder` once it is open.
 */
export function openedPrintScene(entry, name) {
  const scene = {};
  before(async () => {
    Object.assign(scene, await openPrintScene(entry, name));
  });
  after(async () => {
    await scene.close?.();
  });
  return scene;
}

/**
 * Compares page `index` (0-based) of the PDF file with the scene's canvas
 * of it (`canvas`: width, height, RGBA and PNG in base64, drawn at `scale`):
 * pdftoppm renders the page at the canvas's resolution; both pictures are
 * kept as screenshots named `name`-canvas and `name`-pdf. Gives the
 * comparison's pixel counts and mean difference.
 */
export function comparePdfPage(scene, pdfPath, index, canvas, scale, name) {
  writeFileSync(join(SCREENSHOTS, `${name}-canvas.png`), Buffer.from(canvas.png, "base64"));
  const stem = join(scene.folder, name);
  const pageArgs = ["-r", String(72 * scale), "-f", String(index + 1), "-l", String(index + 1), "-singlefile"];
  execFileSync("pdftoppm", [...pageArgs, pdfPath, stem]);
  execFileSync("pdftoppm", [...pageArgs, "-png", pdfPath, join(SCREENSHOTS, `${name}-pdf`)]);
  const pdf = readPpm(readFileSync(stem + ".ppm"));
  assert.deepEqual([pdf.width, pdf.height], [canvas.width, canvas.height]);
  return comparePictures(Buffer.from(canvas.rgba, "base64"), pdf, 1);
}

/**
 * Draws every page of the scene `name` on a canvas at `scale` and holds it
 * against the PDF file's pdftoppm render: enough ink, fewer than 2 % of
 * the inked pixels differing by more than 96, a mean difference under 6.
 * Screenshots are named `prefix`-N-canvas and -pdf.
 */
export async function assertPagesMatchPdf(scene, name, pdfPath, count, prefix, scale = 2) {
  for (let index = 0; index < count; index++) {
    const canvas = await scene.page.evaluate(([n, s, i]) => globalThis[n].drawCanvas(s, i), [name, scale, index]);
    const { pixels, inked, differing, mean } = comparePdfPage(
      scene,
      pdfPath,
      index,
      canvas,
      scale,
      `${prefix}-${index + 1}`,
    );
    assert.ok(inked > pixels * 0.005, `page ${index + 1}: only ${inked} inked pixels`);
    assert.ok(
      differing < inked * 0.02,
      `page ${index + 1}: ${differing} of ${inked} inked pixels differ by more than 96`,
    );
    assert.ok(mean < 6, `page ${index + 1}: mean difference ${mean.toFixed(2)}`);
  }
}
