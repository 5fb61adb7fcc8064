import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { checkBoundaries, describeReport } from "./boundaries";
import { boundaryTable } from "./levels";
import { LOAD_PURE_FOLDERS } from "./load-pure";
import { readSourceTree } from "./tree";

const sources = readSourceTree(fileURLToPath(new URL("..", import.meta.url)));

describe("the interface's sources", () => {
  it("keep the import levels of checks/levels.ts and have no new import circles", () => {
    expect(sources.size).toBeGreaterThan(100);
    // `npx tsx checks/print-boundaries.ts` prints the same report with the known violations.
    expect(describeReport(checkBoundaries(sources, boundaryTable))).toBe("");
  });

  it("import nothing for its effect alone in the folders the bundler takes as free of load-time effects", () => {
    const shipped = (file: string) => !/\.test\.tsx?$|\/(testing|bench)\//.test(file);
    const inPure = (file: string) => LOAD_PURE_FOLDERS.some((folder) => file.startsWith(`${folder}/`));
    const effectImports = [...sources]
      .filter(([file]) => inPure(file) && shipped(file))
      // A style sheet is the bundler's own kind of module, kept with the module that imports it.
      .flatMap(([file, text]) =>
        [...text.matchAll(/^import\s+["'][^"']+(?<!\.css)["']/gm)].map((m) => `${file}: ${m[0]}`),
      );
    expect(effectImports).toEqual([]);
  });

  // Each case plants one file in the real tree; the real table must refuse it.
  it.each([
    [
      "a screen reaching past another screen's index",
      "screens/start/planted.ts",
      'import { PhotoScreen } from "../photo/PhotoScreen";',
      "past-index",
      "screens/photo/PhotoScreen.tsx",
    ],
    [
      "the shell's core importing boot",
      "shell/core/planted.ts",
      'import { bootApp } from "../boot";',
      "runs-up",
      "shell/boot/index.ts",
    ],
    [
      "a shell part other than boot drawing a screen",
      "shell/frame/planted.ts",
      'import { StartScreen } from "../../screens/start";',
      "reserved",
      "screens/start/index.ts",
    ],
    [
      "a shell part importing the frame above it",
      "shell/menus/planted.ts",
      'import { AppChrome } from "../frame";',
      "runs-up",
      "shell/frame/index.ts",
    ],
    [
      "the editor's core importing its controller",
      "editor/core/planted.ts",
      'import { EditorController } from "../controller/controller";',
      "runs-up",
      "editor/controller/controller.ts",
    ],
    [
      "an editor tool importing the command table",
      "editor/tools/planted.ts",
      'import { EDITOR_COMMANDS } from "../commands/descriptors";',
      "runs-up",
      "editor/commands/descriptors.ts",
    ],
    [
      "a photo screen's pane importing one of its steps",
      "screens/photo/preview/planted.ts",
      'import { CropStep } from "../crop/CropStep";',
      "runs-up",
      "screens/photo/crop/CropStep.tsx",
    ],
    [
      "a photo step in a room the order leaves out",
      "screens/photo/planted/step.ts",
      "export const step = 1;",
      "unplaced",
      "screens/photo/planted",
    ],
  ])("fail on %s", (_, file, text, rule, to) => {
    const planted = new Map([...sources, [file, text]]);
    const report = checkBoundaries(planted, boundaryTable);
    expect(report.violations).toEqual([expect.objectContaining({ rule, from: file, to })]);
  });

  it("find screens importing each other in a circle, even through their indexes", () => {
    const planted = new Map([
      ...sources,
      ["screens/photo/planted.ts", 'import { StartScreen } from "../start";\nexport const start = StartScreen;'],
    ]);
    const report = checkBoundaries(planted, boundaryTable);
    expect(report.violations).toEqual([]);
    expect(report.subfolderCircles).toEqual([["screens/photo", "screens/start"]]);
  });
});
