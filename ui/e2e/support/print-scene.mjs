// A print scene in chromium: one TypeScript entry below ui/ bundled with the
// four print font files beside it, served and opened in a browser page that
// waits for the scene's global object and loads its fonts.
import { after, before } from "node:test";
import { copyFileSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { serveFolder, startBrowser } from "./browser.mjs";
import { bundleEntry } from "./bundle.mjs";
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
  for (const [file, source] of Object.entries(FONTS)) copyFileSync(join(UI, "node_modules", source), join(folder, file));
  writeFileSync(join(folder, "index.html"), '<!doctype html><meta charset="utf-8"><script type="module" src="/scene.js"></script>\n');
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
