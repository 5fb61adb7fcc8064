// Bundles the render package's test scenes for chromium: a temporary folder
// with the scenes module, the ruler and label fonts and a page that loads them.
import { copyFileSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { bundleEntry } from "./bundle.mjs";
import { serveFolder, startBrowser } from "./browser.mjs";

const UI = resolve(import.meta.dirname, "../..");
const PLEX = join(UI, "node_modules/@expo-google-fonts/ibm-plex-mono");

/** The scenes page, plus `extra` entries ([path below ui/, file name]) such as workers it starts. */
export async function bundleRenderScenes(extra = []) {
  const folder = mkdtempSync(join(tmpdir(), "vq-render-"));
  await bundleEntry("render/testing/golden-scenes.ts", folder, "scenes.js");
  for (const [entry, fileName] of extra) await bundleEntry(entry, folder, fileName);
  copyFileSync(join(PLEX, "500Medium/IBMPlexMono_500Medium.ttf"), join(folder, "plex-500.ttf"));
  copyFileSync(join(PLEX, "600SemiBold/IBMPlexMono_600SemiBold.ttf"), join(folder, "plex-600.ttf"));
  writeFileSync(
    join(folder, "index.html"),
    '<!doctype html><meta charset="utf-8"><script type="module" src="/scenes.js"></script>\n',
  );
  return { folder, remove: () => rmSync(folder, { recursive: true, force: true }) };
}

/**
 * The render scenes loaded in chromium with their fonts (and the `extra`
 * bundles of `bundleRenderScenes`): the page, the page errors seen so far,
 * and `close` to end browser, server and bundle.
 */
export async function openRenderPage(extra = []) {
  const bundle = await bundleRenderScenes(extra);
  const server = await serveFolder(bundle.folder);
  const chrome = await startBrowser();
  const page = await chrome.browser.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await page.goto(server.url + "/index.html");
  await page.waitForFunction(() => window.renderTest !== undefined);
  await page.evaluate(() => window.renderTest.loadFonts());
  return {
    page,
    errors,
    close: async () => {
      await chrome.close();
      await server.close();
      bundle.remove();
    },
  };
}
