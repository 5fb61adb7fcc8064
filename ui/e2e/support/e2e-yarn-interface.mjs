// The real interface with the yarn library's test table, for the tests-only
// program build/marrowlace_e2e_yarn: the product's build (ui/vite.config.ts)
// with one module swapped, the built-in yarn table (document/yarn-library/
// table.ts, empty in the product) answered by the library's test table
// (testing/fixture-table.ts). Nothing else differs, so the end-to-end tests
// can show the library's rows, search and line picker in the real program
// while the product carries no made-up shade. The native build runs this
// before it packs the folder into that program:
//
//   node ui/e2e/support/e2e-yarn-interface.mjs <out folder> <depfile>
//
// The depfile lists every interface source, so any change to the interface
// rebuilds this one as it rebuilds the product's.
import { readdirSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { build } from "vite";

const UI = resolve(import.meta.dirname, "../..");
const TABLE = join(UI, "document/yarn-library/table.ts");

/** Answers the built-in yarn table's module with the test table; fails the build if it never came by. */
export function yarnFixtureTable() {
  let swapped = false;
  return {
    name: "yarn-fixture-table",
    enforce: "pre",
    load(id) {
      if (id !== TABLE) return null;
      swapped = true;
      return 'export { FIXTURE_TABLE as YARN_TABLE } from "./testing/fixture-table.ts";\n';
    },
    buildEnd(error) {
      if (!error && !swapped) this.error(`${TABLE} was not part of the build: the test table was not swapped in`);
    },
  };
}

/** The interface's own sources (what the build may read), tests and end-to-end files left out. */
function interfaceSources() {
  return readdirSync(UI, { recursive: true, encoding: "utf8" })
    .filter((file) => !/^(node_modules|dist|e2e)\//.test(file) && !/\.test\.tsx?$/.test(file))
    .filter((file) => /\.(tsx?|css|json|html|svg|png|woff2?|wasm)$/.test(file))
    .map((file) => join(UI, file));
}

if (process.argv[1] && resolve(process.argv[1]) === resolve(import.meta.filename)) {
  const [out, depfile] = process.argv.slice(2).map((p) => resolve(p));
  await build({
    root: UI,
    logLevel: "warn",
    plugins: [yarnFixtureTable()],
    build: { outDir: out, emptyOutDir: true },
  });
  if (depfile) {
    const escape = (path) => path.replaceAll(" ", "\\ ");
    writeFileSync(depfile, `${escape(join(out, "index.html"))}: ${interfaceSources().map(escape).join(" ")}\n`);
  }
}
