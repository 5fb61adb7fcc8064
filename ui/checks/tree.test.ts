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
