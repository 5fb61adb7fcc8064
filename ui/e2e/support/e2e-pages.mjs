// The tests-only program's pages (build/marrowlace_e2e): the folder
// tests/e2e-pages as it is, except that each TypeScript entry directly in
// it is bundled, with everything it imports from ui/, into one module script of
// the same name ("services.ts" becomes "services.js"). The native build runs
// this before it packs the pages into the program:
//
//   node ui/e2e/support/e2e-pages.mjs <pages folder> <out folder> <depfile>
//
// The depfile lists every source a bundle read, so a change anywhere in the
// interface code a page uses rebuilds the program's pages.
//
// A new page for a test of the real program: add "<name>.ts" to
// tests/e2e-pages (import the interface's modules by relative path), load
// "/<name>.js" from index.html, and have it run only when its launch asks
// (a "marrowlace:e2e-..." link, see services.ts) and report on the console
// with `runWhenAsked` of tests/e2e-pages/support/report.ts.
import { copyFileSync, mkdirSync, readdirSync, writeFileSync } from "node:fs";
import { basename, join, relative, resolve } from "node:path";
import { build } from "vite";

const UI = resolve(import.meta.dirname, "../..");

/** Bundles one TypeScript entry into `outFile` (an ES module); answers the source files it read. */
export async function bundlePage(entry, outFile) {
  const result = await build({
    configFile: false,
    logLevel: "warn",
    root: UI,
    build: {
      outDir: resolve(outFile, ".."),
      emptyOutDir: false,
      minify: false,
      target: "es2022",
      copyPublicDir: false,
      lib: { entry, formats: ["es"], fileName: () => basename(outFile) },
    },
  });
  const outputs = (Array.isArray(result) ? result : [result]).flatMap((r) => r.output);
  return [...new Set(outputs.flatMap((chunk) => chunk.moduleIds ?? Object.keys(chunk.modules ?? {})))].filter(
    (id) => !id.startsWith("\0") && !id.includes("?"),
  );
}

/** Copies `pages` into `out`, bundling each "*.ts"; answers the sources read and the files written. */
export async function buildPages(pages, out) {
  mkdirSync(out, { recursive: true });
  const sources = [];
  const written = [];
  // Subfolders hold modules the entries import; they are not pages.
  for (const entry of readdirSync(pages, { withFileTypes: true }).filter((e) => e.isFile())) {
    const name = entry.name;
    const from = join(pages, name);
    if (name.endsWith(".ts")) {
      const to = join(out, name.slice(0, -3) + ".js");
      sources.push(...(await bundlePage(from, to)));
      written.push(to);
    } else {
      copyFileSync(from, join(out, name));
      written.push(join(out, name));
    }
  }
  return { sources, written };
}

if (process.argv[1] && resolve(process.argv[1]) === resolve(import.meta.filename)) {
  const [pages, out, depfile] = process.argv.slice(2).map((p) => resolve(p));
  const { sources, written } = await buildPages(pages, out);
  if (depfile) {
    const escape = (path) => path.replaceAll(" ", "\\ ");
    const inputs = sources.filter((s) => !relative(UI, s).startsWith("node_modules"));
    writeFileSync(depfile, `${written.map(escape).join(" ")}: ${inputs.map(escape).join(" ")}\n`);
  }
}
