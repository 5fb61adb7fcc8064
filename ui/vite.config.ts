import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";
import react from "@vitejs/plugin-react";
import { LOAD_PURE_FOLDERS } from "./checks/load-pure.ts";

const UI = fileURLToPath(new URL(".", import.meta.url));
const TESTS = ["**/*.test.ts", "**/*.test.tsx"];
const NOT_TESTS = ["node_modules/**", "dist/**", "e2e/**"];

// Test files share their workers' modules (importing the interface's modules
// again for each of 325 files took most of the suite's time), except those
// that replace modules, globals or the clock: they run each in a fresh
// module graph, as every file did before.
const REPLACES_SHARED_STATE = /vi\.(mock|doMock|stubGlobal|stubEnv|useFakeTimers)|globalThis\.\w+\s*=[^=]/;
const isolatedTests = readdirSync(UI, { recursive: true, encoding: "utf8" })
  .filter((file) => /\.test\.tsx?$/.test(file) && !/^(node_modules|dist|e2e)\//.test(file))
  .filter((file) => REPLACES_SHARED_STATE.test(readFileSync(join(UI, file), "utf8")))
  .sort();

// Modules of these folders that nothing uses are left out of every chunk,
// except those that bring a style sheet: the sheet is their effect, kept
// whenever they are reached (an index that imports one included).
const PURE_PACKAGES = new RegExp(`^${UI}(${LOAD_PURE_FOLDERS.join("|")})/[^?]*\\.tsx?$`);
const STYLE_IMPORT = /^import\s+["'][^"']+\.css["']/m;
const styledModules = new Set(
  LOAD_PURE_FOLDERS.flatMap((folder) =>
    readdirSync(join(UI, folder), { recursive: true, encoding: "utf8" })
      .filter((file) => /\.tsx?$/.test(file) && STYLE_IMPORT.test(readFileSync(join(UI, folder, file), "utf8")))
      .map((file) => join(UI, folder, file)),
  ),
);
const loadFree = (id: string) => PURE_PACKAGES.test(id) && !styledModules.has(id);

// The built interface is packed into the native program's asset table, so
// the output must be self-contained: no inline scripts or styles in the page
// (the content policy gives scripts digests only), hashed names under assets/.
export default defineConfig({
  plugins: [react()],
  base: "/",
  build: {
    outDir: "dist",
    emptyOutDir: true,
    assetsDir: "assets",
    modulePreload: { polyfill: false },
    cssCodeSplit: true,
    assetsInlineLimit: 0,
    sourcemap: false,
    target: "es2022",
    rolldownOptions: { treeshake: { moduleSideEffects: (id: string) => !loadFree(id) } },
  },
  worker: { format: "es" },
  server: { port: 1420, strictPort: true, host: "127.0.0.1" },
  test: {
    environment: "node",
    // CI machines may have two busy cores; a slow test is not a failed one.
    // A hook that loads a screen's modules (transformed on first import)
    // takes longer still on a loaded machine.
    testTimeout: 20000,
    hookTimeout: 60000,
    projects: [
      {
        extends: true,
        test: { name: "shared", isolate: false, include: TESTS, exclude: [...NOT_TESTS, ...isolatedTests] },
      },
      { extends: true, test: { name: "isolated", include: isolatedTests, exclude: NOT_TESTS } },
    ],
  },
});
