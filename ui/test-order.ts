// The order Vitest starts the test files in. It starts the files it has
// timings for longest first, but on a machine without its cache (a fresh
// clone, a CI machine) it starts the largest files first, and the slowest
// files here are short tables over pictures: they started last and ran alone
// for minutes. A file the cache has no time for takes the time kept in
// tools/vitest-times.json (files of a second and a half or more, from a run
// of the whole suite), else none.
import { readFileSync } from "node:fs";
import { relative } from "node:path";
import { BaseSequencer, type TestSpecification } from "vitest/node";

const KEPT: Record<string, number> = JSON.parse(
  readFileSync(new URL("../tools/vitest-times.json", import.meta.url), "utf8"),
);

export class LongestFirst extends BaseSequencer {
  override async sort(files: TestSpecification[]): Promise<TestSpecification[]> {
    const root = this.ctx.config.root;
    const known = (spec: TestSpecification) => {
      const path = relative(root, spec.moduleId);
      const cached = this.ctx.cache.getFileTestResults(`${spec.project.name}:${path}`);
      return { failed: cached?.failed ?? false, time: cached?.duration ?? KEPT[path] ?? 0 };
    };
    const keys = new Map(files.map((spec) => [spec, known(spec)]));
    // Projects stay together, the isolated one first, as Vitest orders them;
    // within one, files that failed last time, then the longest.
    return [...files].sort((a, b) => {
      if (a.project.name !== b.project.name) return a.project.name < b.project.name ? -1 : 1;
      const ka = keys.get(a)!;
      const kb = keys.get(b)!;
      return Number(kb.failed) - Number(ka.failed) || kb.time - ka.time;
    });
  }
}
