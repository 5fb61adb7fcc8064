import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { dialogKindsOf, findUnused, readCheckedTree } from "./unused";

const ui = fileURLToPath(new URL("..", import.meta.url));
const files = readCheckedTree(ui, fileURLToPath(new URL("../../bench", import.meta.url)));
const kinds = dialogKindsOf(readFileSync(`${ui}/shell/boot/dialogs.tsx`, "utf8"));

describe("the interface's sources", () => {
  it("export nothing unused and keep no 'not in this build' text of a window the boot draws", () => {
    expect(kinds).toEqual(expect.arrayContaining(["print", "report", "settings", "account", "myYarn"]));
    expect(findUnused(files, kinds)).toEqual({ exports: [], staleTexts: [] });
  });

  it("find a planted unused export and a planted stale text, but not an export used elsewhere", () => {
    const planted = new Map([
      ...files,
      ["screens/photo/planted.ts", "export const plantedUnused = 1;\nexport const plantedUsed = 2;"],
      ["screens/photo/planted-user.ts", 'import { plantedUsed } from "./planted";\nvoid plantedUsed;'],
      ["shell/app-commands/planted.en.ts", 'export const PLANTED = {\n  "shell.missing.myYarn": "Not here yet.",\n};'],
    ]);
    const before = findUnused(files, kinds);
    const after = findUnused(planted, kinds);
    const added = (list: string[], base: string[]) => list.filter((entry) => !base.includes(entry));
    expect(added(after.exports, before.exports)).toEqual([
      "screens/photo/planted.ts: plantedUnused",
      "shell/app-commands/planted.en.ts: PLANTED",
    ]);
    expect(added(after.staleTexts, before.staleTexts).length + before.staleTexts.length).toBe(after.staleTexts.length);
    expect(after.staleTexts).toContain("shell.missing.myYarn");
  });
});
