// Bundles the render package's test scenes for chromium: a temporary folder
// with the scenes module, the ruler and label fonts and a page that loads them.
import { copyFileSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { build } from "vite";

const UI = resolve(import.meta.dirname, "../..");
const PLEX = join(UI, "node_modules/@expo-google-fonts/ibm-plex-mono");

export async function bundleRenderScenes() {
  const folder = mkdtempSync(join(tmpdir(), "vq-render-"));
  await build({
    configFile: false,
    logLevel: "silent",
    root: UI,
    build: {
      outDir: folder,
      emptyOutDir: false,
      minify: false,
      target: "es2022",
      lib: { entry: join(UI, "render/testing/golden-scenes.ts"), formats: ["es"], fileName: () => "scenes.js" },
    },
  });
  copyFileSync(join(PLEX, "500Medium/IBMPlexMono_500Medium.ttf"), join(folder, "plex-500.ttf"));
  copyFileSync(join(PLEX, "600SemiBold/IBMPlexMono_600SemiBold.ttf"), join(folder, "plex-600.ttf"));
  writeFileSync(join(folder, "index.html"), '<!doctype html><meta charset="utf-8"><script type="module" src="/scenes.js"></script>\n');
  return { folder, remove: () => rmSync(folder, { recursive: true, force: true }) };
}
