import { defineConfig } from "vitest/config";
import react from "@vitejs/plugin-react";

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
  },
  worker: { format: "es" },
  server: { port: 1420, strictPort: true, host: "127.0.0.1" },
  test: {
    include: ["**/*.test.ts", "**/*.test.tsx"],
    exclude: ["node_modules/**", "dist/**", "e2e/**"],
    environment: "node",
    // CI machines may have two busy cores; a slow test is not a failed one.
    testTimeout: 20000,
  },
});
