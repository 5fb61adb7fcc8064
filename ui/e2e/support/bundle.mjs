// Builds one TypeScript entry of the interface into a single ES module file
// for a test page in chromium.
import { join, resolve } from "node:path";
import { build } from "vite";

const UI = resolve(import.meta.dirname, "../..");

/** Bundles `entry` (a path below ui/) into `folder` as `fileName`. */
export async function bundleEntry(entry, folder, fileName) {
  await build({
    configFile: false,
    logLevel: "silent",
    root: UI,
    build: {
      outDir: folder,
      emptyOutDir: false,
      minify: false,
      target: "es2022",
      lib: { entry: join(UI, entry), formats: ["es"], fileName: () => fileName },
    },
  });
}
