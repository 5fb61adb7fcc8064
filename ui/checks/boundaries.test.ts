import { describe, expect, it } from "vitest";
import { checkBoundaries, describeReport, findCircles, type BoundaryTable } from "./boundaries";

const table: BoundaryTable = {
  units: [
    { folder: "base", level: 1 },
    { folder: "model", level: 2, mayImport: [], surface: ["index.ts"] },
    { folder: "engine", level: 2, mayImport: ["model"], surface: ["index.ts"] },
    { folder: "app", level: 3 },
    { folder: "view", level: 4, surface: ["index.ts"], inside: { order: [["core"], ["tools", "chart"], ["panels"]] } },
    { folder: "frame", level: 4, surface: ["*/index.ts"], inside: { throughIndex: true } },
    { folder: "pages", level: 4, surface: ["*/index.ts"], mayBeImportedBy: ["frame/start"] },
    { folder: "workers", level: "worker" },
  ],
  viewPackages: ["react"],
  circlesAllowedIn: ["engine"],
  testCodeMayImport: ["frame/doubles/"],
  known: [],
};

// A small tree that keeps every rule; each case adds one file to it.
const clean: Record<string, string> = {
  "base/errors.ts": "export class Failure extends Error {}",
  "model/index.ts": 'export * from "./cells";',
  "model/cells.ts": 'import { Failure } from "../base/errors";\nexport const cells = [Failure];',
  "engine/index.ts": 'import { cells } from "../model";\nexport const draw = cells;',
  "app/store.ts": 'import { draw } from "../engine/index";\nexport const store = draw;',
  "view/index.ts":
    'import { store } from "../app/store";\nimport { useState } from "react";\nexport const View = [store, useState];',
  "frame/menus/index.ts": 'export { View } from "../../view";',
  "frame/menus/model.ts": "export const model = 1;",
  "frame/start/index.ts": 'import { View } from "../menus";\nexport const Start = View;',
  "frame/start/home.ts": 'import { Home } from "../../pages/home";\nexport const home = Home;',
  "pages/home/index.ts": 'import { View } from "../../view";\nexport const Home = View;',
  "view/core/state.ts": "export const state = 1;",
  "view/panels/list.ts": 'import { state } from "../core/state";\nexport const list = state;',
  "workers/save.worker.ts": 'import { store } from "../app/store";\nvoid store;',
};

function check(added: Record<string, string>, known: BoundaryTable["known"] = []) {
  return checkBoundaries(new Map(Object.entries({ ...clean, ...added })), { ...table, known });
}

describe("import boundaries", () => {
  it("accepts a tree that keeps its levels", () => {
    const report = check({});
    expect(describeReport(report)).toBe("");
  });

  it.each([
    ["an upward import", "model/bad.ts", 'import { store } from "../app/store";', "upward", "app/store.ts"],
    ["a type-only upward import", "app/bad.ts", 'import type { View } from "../view";', "upward", "view/index.ts"],
    ["a dynamic upward import", "app/bad.ts", 'const v = import("../view/index");', "upward", "view/index.ts"],
    ["an upward re-export", "engine/bad.ts", 'export { store } from "../app/store";', "upward", "app/store.ts"],
    [
      "a level-2 folder outside its list",
      "model/bad.ts",
      'import { draw } from "../engine";',
      "not-allowed",
      "engine/index.ts",
    ],
    [
      "a view's internals",
      "view/bad.ts",
      'import { model } from "../frame/menus/model";',
      "internals",
      "frame/menus/model.ts",
    ],
    ["a model's internals", "app/bad.ts", 'import { cells } from "../model/cells";', "internals", "model/cells.ts"],
    ["React below the views", "app/bad.tsx", 'import { useState } from "react";', "view-package", "package:react"],
    ["a worker loading a view", "workers/bad.worker.ts", 'import "../view";', "upward", "view/index.ts"],
    [
      "a subfolder importing one ranked above it",
      "view/core/bad.ts",
      'import { list } from "../panels/list";',
      "runs-up",
      "view/panels/list.ts",
    ],
    ["a subfolder importing the folder's index", "view/core/bad.ts", 'import "..";', "runs-up", "view/index.ts"],
    [
      "a folder kept for one importer, from another subfolder",
      "frame/menus/bad.ts",
      'import { Home } from "../../pages/home";',
      "reserved",
      "pages/home/index.ts",
    ],
    [
      "a folder kept for one importer, from a test elsewhere",
      "view/view.test.ts",
      'import { Home } from "../pages/home";',
      "reserved",
      "pages/home/index.ts",
    ],
    [
      "a sibling's file past its index",
      "frame/start/bad.ts",
      'import { model } from "../menus/model";',
      "past-index",
      "frame/menus/model.ts",
    ],
    ["a subfolder the order leaves out", "view/extra/thing.ts", "export const thing = 1;", "unplaced", "view/extra"],
  ])("fails on %s", (_, file, text, rule, to) => {
    const report = check({ [file]: text });
    expect(report.violations).toEqual([expect.objectContaining({ rule, from: file, to })]);
    expect(describeReport(report)).toContain(`${rule}: ${file} -> ${to}`);
  });

  it("lets test code cross the subfolder order, and finds subfolders importing each other in a circle", () => {
    expect(check({ "view/core/state.test.ts": 'import { list } from "../panels/list";' }).violations).toEqual([]);
    const report = check({
      "view/tools/a.ts": 'import { b } from "../chart/b";\nexport const a = b;',
      "view/chart/b.ts": "export const b = 1;",
      "view/chart/c.ts": 'import { a } from "../tools/a";\nexport const c = a;',
    });
    expect(report.violations).toEqual([]);
    expect(report.circles).toEqual([]);
    expect(report.subfolderCircles).toEqual([["view/chart", "view/tools"]]);
    expect(describeReport(report)).toContain("circle of 2 subfolders: view/chart, view/tools");
  });

  it("lets a view reach another view's part through that part's index", () => {
    expect(check({ "view/ok.ts": 'import { View } from "../frame/menus";' }).violations).toEqual([]);
  });

  it("reaches test helpers of any folder", () => {
    const report = check({
      "model/testing/fixture.ts": "export const fixture = 1;",
      "view/view.test.ts": 'import { fixture } from "../model/testing/fixture";',
    });
    expect(report.violations).toEqual([]);
  });

  it("lets lower levels' test code, and only their test code, use the views' doubles", () => {
    const doubles = { "frame/doubles/storage.ts": "export const storage = 1;" };
    const fromTests = check({
      ...doubles,
      "app/store.test.ts": 'import { storage } from "../frame/doubles/storage";',
      "app/testing.ts": 'import { storage } from "../frame/doubles/storage";',
    });
    expect(fromTests.violations).toEqual([]);
    const fromProgram = check({ ...doubles, "app/bad.ts": 'import { storage } from "../frame/doubles/storage";' });
    expect(fromProgram.violations.map((v) => v.rule)).toEqual(["upward"]);
  });

  it("fails on a new circle and lists its files", () => {
    const report = check({
      "app/a.ts": 'import { b } from "./b";\nexport const a = b;',
      "app/b.ts": 'import type { a } from "./a";\nexport const b = 1 as unknown as typeof a;',
    });
    expect(report.circles).toEqual([["app/a.ts", "app/b.ts"]]);
    expect(describeReport(report)).toContain("circle of 2 files: app/a.ts, app/b.ts");
  });

  it("accepts circles inside the folders that keep them, not across them", () => {
    const inside = { "engine/a.ts": 'import "./b";', "engine/b.ts": 'import "./a";' };
    expect(check(inside).circles).toEqual([]);
    const across = { "engine/a.ts": 'import "../model";', "model/cells.ts": 'import "../engine/a";' };
    expect(check(across).circles).not.toEqual([]);
  });

  it("accepts known violations and circles, and reports known entries no longer found", () => {
    const added = {
      "model/bad.ts": 'import "../app/store";',
      "app/a.ts": 'import "./b";',
      "app/b.ts": 'import "./a";',
    };
    const known = [
      { from: "model/", to: "app/", removedBy: "the model's move" },
      { circle: "app/a.ts", removedBy: "the store's split" },
      { from: "view/", to: "frame/", removedBy: "already done" },
    ];
    const report = check(added, known);
    expect(report.violations).toEqual([]);
    expect(report.circles).toEqual([]);
    expect(report.accepted.violations.map((v) => v.from)).toEqual(["model/bad.ts"]);
    expect(report.accepted.circles).toEqual([["app/a.ts", "app/b.ts"]]);
    expect(report.stale).toEqual([known[2]]);
  });
});

describe("findCircles", () => {
  it("finds a self-import and a long chain, and nothing in a diamond", () => {
    const chain = Array.from({ length: 5000 }, (_, i) => ({ from: `c/${i}.ts`, to: `c/${(i + 1) % 5000}.ts` }));
    expect(findCircles([{ from: "s.ts", to: "s.ts" }])).toEqual([["s.ts"]]);
    expect(findCircles(chain)).toHaveLength(1);
    const diamond = [
      { from: "a.ts", to: "b.ts" },
      { from: "a.ts", to: "c.ts" },
      { from: "b.ts", to: "d.ts" },
      { from: "c.ts", to: "d.ts" },
    ];
    expect(findCircles(diamond)).toEqual([]);
  });
});
