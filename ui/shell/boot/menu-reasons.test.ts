// @vitest-environment jsdom
// Every disabled command of the menus says why, and a reason that calls a
// feature missing names one this build truly lacks.
import { describe, expect, it } from "vitest";
import { APP_MENU, buildMenuItems, type MenuItemModel } from "../menus";
import { wholeCommandTable } from "./testing/whole-table";

/** What this build lacks, as the reasons name it. */
const LACKING = [
  "Reading a chart from a photo isn't in this build yet.",
  "Shop pictures aren't in this build yet.",
  "Time-lapse videos aren't in this build yet.",
  "Copies for buyers aren't in this build yet.",
  "Checking a leaked copy isn't in this build yet.",
  "Combining garment pieces isn't in this build yet.",
  "Sharing isn't in this build yet.",
  "The yarn library has no yarn lines in this build.",
  "Accounts aren't in this build yet.",
];

/** Each disabled entry of the menus, walked into their submenus, as "id: reason". */
function disabledEntries(selection: boolean): string[] {
  const { core } = wholeCommandTable({ selection });
  const walk = (items: readonly MenuItemModel[]): string[] =>
    items.flatMap((item) => {
      if (item.kind === "submenu")
        return [...(item.disabled ? [`${item.id}: ${item.reason}`] : []), ...walk(item.items)];
      return item.kind === "item" && item.disabled ? [`${item.id}: ${item.reason}`] : [];
    });
  return APP_MENU.flatMap((menu) => walk(buildMenuItems(core, menu, null)));
}

describe.each([
  ["a new cross-stitch chart", false],
  ["a new cross-stitch chart with a selection", true],
])("the menus over %s", (_name, selection) => {
  const entries = disabledEntries(selection);

  it("give every disabled command a reason", () => {
    expect(entries.filter((entry) => /: (null|undefined|)$/.test(entry))).toEqual([]);
  });

  it("call missing only what this build lacks", () => {
    const claims = entries.map((entry) => entry.slice(entry.indexOf(": ") + 2)).filter((r) => /in this build/.test(r));
    expect(claims.filter((reason) => !LACKING.includes(reason))).toEqual([]);
  });

  it.each([
    "file.newFromPhoto",
    "file.importChart",
    "edit.clipArt",
    "help.firstChartTips",
    "help.sendFeedback",
    "help.reportProblem",
  ])("leave %s enabled", (id) => {
    expect(entries.filter((entry) => entry.startsWith(`${id}:`))).toEqual([]);
  });
});

it("Delete row and Delete column wait for a selection and then work", () => {
  const reasons = (selection: boolean) =>
    disabledEntries(selection).filter((entry) => /^chart\.delete(Row|Col):/.test(entry));
  expect(reasons(false)).toEqual([
    "chart.deleteRow: Select a square in the row or column to delete first.",
    "chart.deleteCol: Select a square in the row or column to delete first.",
  ]);
  expect(reasons(true)).toEqual([]);
});
