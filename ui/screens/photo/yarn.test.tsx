// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { createYarnCatalog, type YarnLibrary } from "../../document/yarn-library";
import { FIXTURE_TABLE } from "../../document/yarn-library/testing/fixture-table";
import { madeYarnTable } from "../../document/yarn-library/testing/made-table";
import { ranSettings, type ConversionResult } from "../../photo";
import { START_TEXT_EN } from "../start";
import { testCore } from "../../shell/tabs/testing/core";
import { ColorsStep } from "./ColorsStep";
import { initialSettings, planFor, previewKey, runSettings, type PhotoSettings } from "./state";
import { PHOTO_SCREEN_TEXT_EN } from "./text.en";
import {
  chosenLines,
  lineToggled,
  pickerClosed,
  pickerPlacement,
  yarnCatalog,
  yarnNotes,
  yarnOffered,
  yarnToggled,
  YARN_OFF,
} from "./yarn";
import { MAX_SHADE_ROWS, moveActive, pickerGroups } from "./yarn-picker";
import { YarnLinePicker } from "./YarnLinePicker";

afterEach(cleanup);

const FIXTURE = createYarnCatalog(FIXTURE_TABLE).defaultLibrary;
const MADE = createYarnCatalog(madeYarnTable(40, 150)).defaultLibrary;
const names = (library: YarnLibrary, weight: number, query: string) =>
  pickerGroups(library, weight, query).map((g) => [
    g.key,
    g.rows.map((r) => (r.kind === "line" ? r.line.fullName : `${r.shade.name} (${r.line.id})`)),
  ]);

describe("the picker's list", () => {
  it("groups the lines of the project's weight by name, then the others heaviest first", () => {
    expect(names(FIXTURE, 4, "")).toEqual([
      ["project", ["DROPS Alaska", "Hobby Lobby I Love This Yarn Print"]],
      ["other", ["Yarn Bee Eternal Bliss", "Bernat Blanket", "Baby Bee Sweet Delight"]],
    ]);
    // No line of the project's weight: one group.
    expect(names(FIXTURE, 0, "").map(([key]) => key)).toEqual(["other"]);
  });

  it.each([
    ["a code typed with #", "#13", ["Soft Licorice (baby-bee-sweet-delight)"]],
    ["a four-digit code with a leading 0", "0311", ["Shade 0-211 (made-00)"]],
    [
      "a name in any case, current shades before retired ones",
      "TEST RETIRED",
      ["Test Retired (bernat-blanket)", "Test Retired Print (bernat-blanket)"],
    ],
  ])("finds %s", (_, query, shades) => {
    const library = query === "0311" ? createYarnCatalog(madeYarnTable(1, 250)).defaultLibrary : FIXTURE;
    const groups = pickerGroups(library, 4, query);
    expect(
      groups
        .find((g) => g.key === "shades")
        ?.rows.map((r) => (r.kind === "shade" ? `${r.shade.name} (${r.line.id})` : "")),
    ).toEqual(shades);
  });

  it("shows at most 40 shades of 6,000, no longer made ones last, and the lines whose name holds the query", () => {
    const groups = pickerGroups(MADE, 4, "shade 1");
    const shades = groups.find((g) => g.key === "shades")!.rows;
    expect(shades).toHaveLength(MAX_SHADE_ROWS);
    expect(shades.every((r) => r.kind === "shade" && !r.shade.discontinued)).toBe(true);
    // A query that matches only a few current shades still lists the retired ones after them.
    const few = pickerGroups(MADE, 4, "shade 3-9").find((g) => g.key === "shades")!.rows;
    const retired = few.map((r) => r.kind === "shade" && r.shade.discontinued);
    expect(retired.indexOf(true)).toBeGreaterThan(0);
    expect(retired.slice(retired.indexOf(true)).every(Boolean)).toBe(true);
    expect(names(MADE, 4, "line 07")).toEqual([["lines", ["Made Line 07"]]]);
  });

  it("moves the active row round: Down from none to the first, Up from none to the last", () => {
    const rows = pickerGroups(FIXTURE, 4, "").flatMap((g) => g.rows);
    const first = rows[0].id;
    const last = rows[rows.length - 1].id;
    expect(moveActive(rows, null, 1)).toBe(first);
    expect(moveActive(rows, null, -1)).toBe(last);
    expect(moveActive(rows, last, 1)).toBe(first);
    expect(moveActive(rows, first, -1)).toBe(last);
    expect(moveActive([], null, 1)).toBeNull();
  });
});

describe("yarn state and the catalogue", () => {
  const lines = (...ids: string[]) => chosenLines(FIXTURE, ids);

  it("is offered for crafts worked in yarn when a line has a shade to match", () => {
    const empty = createYarnCatalog([]).defaultLibrary;
    expect(yarnOffered(FIXTURE, { kindId: "c2c", weight: 4 })).toBe(true);
    expect(yarnOffered(FIXTURE, { kindId: "diamondPainting", weight: 4 })).toBe(false);
    expect(yarnOffered(empty, { kindId: "c2c", weight: 4 })).toBe(false);
    const printOnly = createYarnCatalog(FIXTURE_TABLE.filter((l) => l.id.endsWith("print"))).defaultLibrary;
    expect(yarnOffered(printOnly, { kindId: "c2c", weight: 4 })).toBe(false);
  });

  it("names the catalogue after its lines and holds only their matchable shades", () => {
    const catalog = yarnCatalog(lines("drops-alaska", "baby-bee-sweet-delight"))!;
    expect(catalog.id).toBe("yarn:drops-alaska+baby-bee-sweet-delight");
    expect(catalog.colors.map((c) => `${c.source?.catalogId}:${c.code}`)).toEqual([
      "drops-alaska:1",
      "drops-alaska:B5200",
      "baby-bee-sweet-delight:13",
      "baby-bee-sweet-delight:2",
    ]);
    const run = runSettings(
      initialSettings({ kindId: "c2c", weight: 4 }),
      planFor(initialSettings({ kindId: "c2c", weight: 4 }), 400, 300),
      { catalog },
    );
    expect(ranSettings(run)).toMatchObject({
      catalogId: catalog.id,
      yarnLineIds: ["drops-alaska", "baby-bee-sweet-delight"],
    });
    // The key names the catalogue, not its shades.
    expect(previewKey(run)).toContain('"catalog":"yarn:drops-alaska+baby-bee-sweet-delight"');
  });

  it("gives no catalogue for lines without a solid shade, and says so", () => {
    const print = lines("hobby-lobby-i-love-this-yarn-print", "gone-line");
    expect(print.map((l) => l.id)).toEqual(["hobby-lobby-i-love-this-yarn-print"]);
    expect(yarnCatalog(print)).toBeNull();
    expect(yarnNotes(print, null, null, 12, false)).toEqual([
      { key: "photo.yarn.noneMatchable", line: "Hobby Lobby I Love This Yarn Print" },
      { key: "photo.yarn.approx" },
    ]);
  });

  it.each([
    ["one colour merged", 1, 11, false, [{ key: "photo.yarn.fewer.one" }]],
    ["three merged", 3, 9, false, [{ key: "photo.yarn.fewer.many", got: 9, asked: 12 }]],
    ["merged in pixel art", 3, 9, true, []],
    ["nothing merged", 0, 12, false, []],
  ])("notes colours merged onto one shade: %s", (_, merged, got, pixelArt, fewer) => {
    const catalog = yarnCatalog(lines("drops-alaska"));
    const chart = {
      colors: Array.from({ length: got }, () => ({ rgb: { r: 0, g: 0, b: 0 }, count: 1 })),
      stats: { catalogMerged: merged },
    } as unknown as ConversionResult;
    expect(yarnNotes(lines("drops-alaska"), catalog, chart, 12, pixelArt)).toEqual([
      ...fewer,
      { key: "photo.yarn.approx" },
    ]);
  });

  it("opens the picker when turned on with no line, and turns off when it closes with none", () => {
    const on = yarnToggled(YARN_OFF, true, 0);
    expect(on).toEqual({ ...YARN_OFF, on: true, lineIds: [], pickerOpen: true });
    expect(pickerClosed(on, 0)).toEqual(YARN_OFF);
    const chosen = lineToggled(on, "drops-alaska");
    expect(pickerClosed(chosen, 1)).toEqual({ ...YARN_OFF, on: true, lineIds: ["drops-alaska"], pickerOpen: false });
    expect(yarnToggled(pickerClosed(chosen, 1), true, 1).pickerOpen).toBe(false);
    expect(lineToggled(chosen, "drops-alaska").lineIds).toEqual([]);
  });

  it("stands beside the panel, 280 to 460 px wide in the regular layout", () => {
    const panel = { right: 400, top: 60, bottom: 760 };
    expect(pickerPlacement(panel, 1600, true)).toEqual({ left: 424, top: 60, width: 460, maxHeight: 700 });
    expect(pickerPlacement(panel, 800, true).width).toBe(352);
    expect(pickerPlacement(panel, 600, true).width).toBe(280);
    expect(pickerPlacement(panel, 800, false)).toMatchObject({ left: 416, width: 368 });
  });
});

const texts = [PHOTO_SCREEN_TEXT_EN, START_TEXT_EN, { "action.close": "Close" }];

describe("YarnLinePicker", () => {
  function picker(selected: string[] = [], library = FIXTURE) {
    const onToggle = vi.fn();
    const onClose = vi.fn();
    const outer = vi.fn();
    const { wrap, core } = testCore({ texts });
    render(
      wrap(
        <div onKeyDown={outer}>
          <YarnLinePicker
            t={core.t}
            library={library}
            projectWeight={4}
            selected={selected}
            onToggle={onToggle}
            onClose={onClose}
          />
        </div>,
      ),
    );
    return { onToggle, onClose, outer, search: screen.getByRole("combobox", { name: /Search yarn/ }) };
  }

  it("chooses lines by keys: the search field is focused, Down and Space choose, Enter closes", () => {
    const { onToggle, onClose, search } = picker(["drops-alaska"]);
    expect(document.activeElement).toBe(search);
    expect(screen.getByRole("option", { name: /DROPS Alaska/ }).getAttribute("aria-selected")).toBe("true");
    fireEvent.keyDown(search, { key: "ArrowDown" });
    fireEvent.keyDown(search, { key: "ArrowDown" });
    fireEvent.keyDown(search, { key: " " });
    expect(onToggle).toHaveBeenCalledWith("hobby-lobby-i-love-this-yarn-print");
    // Up past the first row wraps round to the last.
    fireEvent.keyDown(search, { key: "ArrowUp" });
    fireEvent.keyDown(search, { key: "ArrowUp" });
    expect(search.getAttribute("aria-activedescendant")).toContain("baby-bee-sweet-delight");
    fireEvent.keyDown(search, { key: "Enter" });
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it("stops Escape at the picker", () => {
    const { onClose, outer, search } = picker();
    fireEvent.keyDown(search, { key: "Escape" });
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(outer).not.toHaveBeenCalled();
  });

  it("does nothing for a shade whose line is chosen, and chooses the line of another's shade", () => {
    const { onToggle, search } = picker(["baby-bee-sweet-delight"]);
    fireEvent.change(search, { target: { value: "test" } });
    const shades = within(screen.getByRole("group", { name: "Shades" }));
    fireEvent.click(shades.getByRole("option", { name: /Test Cream/ }));
    expect(onToggle).not.toHaveBeenCalled();
    fireEvent.click(shades.getByRole("option", { name: /Test Teal/ }));
    expect(onToggle).toHaveBeenCalledWith("bernat-blanket");
    // An item code reads as one; a shade without colour says so; a retired one is marked.
    expect(shades.getByRole("option", { name: /Test Item/ }).textContent).toContain("Item # 16110100001");
    expect(shades.getByTitle("No on-screen color yet")).toBeTruthy();
    expect(shades.getByRole("option", { name: /Test Retired in/ }).textContent).toContain("no longer made");
  });

  it("says when nothing matches and clears the search back to the field", () => {
    const { search } = picker();
    fireEvent.change(search, { target: { value: "zzz" } });
    expect(screen.getByText("Nothing matches “zzz”. Try a shade name, or its shade or item number.")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Clear search" }));
    expect((search as HTMLInputElement).value).toBe("");
    expect(document.activeElement).toBe(search);
    expect(screen.getByRole("group", { name: "Medium (4) · your project's weight" })).toBeTruthy();
  });
});

describe("Match to real yarn on the colours step", () => {
  const WEIGHTS = createYarnCatalog(madeYarnTable(16, 3)).defaultLibrary;

  function colorsStep(start: PhotoSettings, library = WEIGHTS) {
    let settings = start;
    const { wrap } = testCore({ texts });
    const draw = () => {
      const lines = chosenLines(library, settings.yarn.lineIds);
      return wrap(
        <ColorsStep
          settings={settings}
          onSettings={(change) => {
            settings = change(settings);
            view.rerender(draw());
          }}
          chart={null}
          lines={null}
          yarn={{
            settings,
            onSettings: (change) => {
              settings = change(settings);
              view.rerender(draw());
            },
            lines,
            catalog: yarnCatalog(lines),
            chart: null,
            asked: 12,
          }}
        />,
      );
    };
    const view = render(draw());
    return { get: () => settings };
  }

  it("a bulky line on a medium project offers to size the chart for it, which changes the plan", () => {
    const start = {
      ...initialSettings({ kindId: "c2c", weight: 4 }),
      yarn: { ...YARN_OFF, on: true, lineIds: ["made-05"], pickerOpen: false },
    };
    const state = colorsStep(start);
    expect(screen.getByRole("note").querySelector("p")?.textContent).toBe(
      "Made Line 05 is Bulky (5). Your chart's size is worked out for worsted (4).",
    );
    const before = planFor(state.get(), 1200, 900);
    fireEvent.click(screen.getByRole("button", { name: "Size it for Bulky (5)" }));
    expect(state.get().project.weight).toBe(5);
    expect(screen.queryByRole("note")).toBeNull();
    expect(planFor(state.get(), 1200, 900)).not.toEqual(before);
  });

  it("shows one field per line with Remove, and Add another line opens the picker", () => {
    const start = {
      ...initialSettings({ kindId: "c2c", weight: 4 }),
      yarn: { ...YARN_OFF, on: true, lineIds: ["made-04", "made-12"], pickerOpen: false },
    };
    const state = colorsStep(start);
    fireEvent.click(screen.getByRole("button", { name: "Remove Made Line 04" }));
    expect(state.get().yarn.lineIds).toEqual(["made-12"]);
    expect(screen.getByTitle("Made Line 12 · 3 shades")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Add another line" }));
    expect(state.get().yarn.pickerOpen).toBe(true);
    fireEvent.click(screen.getByRole("switch", { name: "Match to real yarn" }));
    expect(state.get().yarn).toEqual({ ...YARN_OFF, on: false, lineIds: ["made-12"], pickerOpen: false });
  });
});
