import { readFileSync } from "node:fs";
import path from "node:path";
import { ESLint } from "eslint";
import { describe, expect, it } from "vitest";

const ui = path.resolve(import.meta.dirname, "..");
const planted = readFileSync(path.join(import.meta.dirname, "testing/platform-maths.txt"), "utf8");

async function refusedLines(filePath: string): Promise<number[]> {
  const [result] = await new ESLint({ cwd: ui }).lintText(planted, { filePath: path.join(ui, filePath) });
  return result.messages
    .filter((m) => m.ruleId === "no-restricted-properties" || m.ruleId === "no-restricted-syntax")
    .map((m) => m.line);
}

describe("the same counts on every machine", () => {
  it("refuses the platform's maths in drafting code, and only there", async () => {
    const marked = planted.split("\n").flatMap((line, i) => (line.endsWith("// refused") ? [i + 1] : []));
    expect(marked).toHaveLength(4);
    expect(await refusedLines("garments/maths/planted.ts")).toEqual(marked);
    expect(await refusedLines("print/planted.ts")).toEqual([]);
  }, 60_000);
});
