// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { createYarnCatalog } from "../../../document/yarn-library";
import { FIXTURE_TABLE } from "../../../document/yarn-library/testing/fixture-table";
import { madeYarnTable } from "../../../document/yarn-library/testing/made-table";
import { ranSettings, type ConversionResult } from "../../../photo";
import { START_TEXT_EN } from "../../start";
import { testCore } from "../../../shell/tabs/testing/core";
import { ColorsStep } from "./ColorsStep";
import { initialSettings, planFor, type PhotoSettings } from "../settings/state";
import { previewKey, runSettings } from "../settings/run";
import {
  chosenLines,
  lineToggled,
  pickerClosed,
  pickerPlacement,
  yarnCatalog,
  yarnNotes,
  yarnOffered,
  yarnToggled,
} from "./yarn";
import { YARN_OFF } from "../settings/yarn-state";
import { PHOTO_SCREEN_TEXT_EN } from "../text.en";

afterEach(cleanup);

const FIXTURE = createYarnCatalog(FIXTURE_TABLE).defaultLibrary;
const texts = [PHOTO_SCREEN_TEXT_EN, START_TEXT_EN, { "action.close": "Close" }];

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
