import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { checkBoundaries, describeReport } from "./boundaries";
import { boundaryTable } from "./levels";
import { readSourceTree } from "./tree";

describe("the interface's sources", () => {
  it("keep the import levels of checks/levels.ts and have no new import circles", () => {
    const sources = readSourceTree(fileURLToPath(new URL("..", import.meta.url)));
    expect(sources.size).toBeGreaterThan(100);
    // `npx tsx checks/print-boundaries.ts` prints the same report with the known violations.
    expect(describeReport(checkBoundaries(sources, boundaryTable))).toBe("");
  });
});

describe("the editor's subfolder order", () => {
  it("fails on an import from a lower editor subfolder up to a higher one", () => {
    const sources = readSourceTree(fileURLToPath(new URL("..", import.meta.url)));
    sources.set("editor/core/planted.ts", 'import { EditorController } from "../controller/controller";\nexport const planted = EditorController;');
    const report = checkBoundaries(sources, boundaryTable);
    expect(report.violations.map((v) => [v.rule, v.from, v.to])).toEqual([["runs-up", "editor/core/planted.ts", "editor/controller/controller.ts"]]);
    // Everything between the two now runs in one circle with them.
    expect(report.subfolderCircles).toHaveLength(1);
    expect(report.subfolderCircles[0]).toEqual(expect.arrayContaining(["editor/controller", "editor/core"]));
  });
});
