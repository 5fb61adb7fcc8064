// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, renderHook, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { Rgb } from "../../base/vocabulary";
import { DEFAULT_CLOSENESS } from "../../document";
import { createYarnCatalog } from "../../document/yarn-library";
import { FIXTURE_TABLE } from "../../document/yarn-library/testing/fixture-table";
import type { ConversionResult } from "../../photo";
import { testCore } from "../../shell/tabs/testing/core";
import * as yarnModels from "../../yarn";
import { TypicalYardage, type StashEntry } from "../../yarn";
import { START_TEXT_EN } from "../start";
import { ColorsStep } from "./ColorsStep";
import { initialSettings, type PhotoSettings } from "./state";
import { stashMatchView, stashPalette, stashUse, stashMode } from "./stash";
import { PHOTO_SCREEN_TEXT_EN } from "./text.en";
import { useStashMatch, useStashUse, type StashContext } from "./use-stash";
import { chosenLines, pickerClosed, stashTicked, yarnToggled, YARN_OFF } from "./yarn";

vi.mock("../../yarn", async (actual) => {
  const real = await actual<typeof import("../../yarn")>();
  return { ...real, matchStash: vi.fn(real.matchStash) };
});

afterEach(cleanup);

const LIBRARY = createYarnCatalog(FIXTURE_TABLE).defaultLibrary;
const texts = [PHOTO_SCREEN_TEXT_EN, START_TEXT_EN, { "action.close": "Close", "craft.c2c.short": "C2C" }];
const SETTINGS = { bitLeftPercent: 33, threadBeads: true };

const own = (id: string, name: string, hex: string, more: Partial<StashEntry> = {}): StashEntry =>
  ({
    id: `own:${id}`,
    kind: "own",
    name,
    rgb: { r: parseInt(hex.slice(1, 3), 16), g: parseInt(hex.slice(3, 5), 16), b: parseInt(hex.slice(5, 7), 16) },
    count: 1,
    ...more,
  }) as StashEntry;

/** A one-row preview: each colour's cells side by side. */
function preview(colors: readonly { rgb: Rgb; count: number }[]): ConversionResult {
  const cells = new Uint16Array(colors.reduce((n, c) => n + c.count, 0));
  let at = 0;
  colors.forEach((c, i) => cells.fill(i + 1, at, (at += c.count)));
  return {
    cols: cells.length,
    rows: 1,
    cells,
    colors,
    stats: { transparentCells: 0, backgroundCells: 0, confettiCells: 0, exactColors: false },
  };
}

const rgb = (hex: string): Rgb => ({
  r: parseInt(hex.slice(1, 3), 16),
  g: parseInt(hex.slice(3, 5), 16),
  b: parseInt(hex.slice(5, 7), 16),
});

interface Scene {
  readonly entries: readonly StashEntry[];
  readonly colors: readonly { rgb: Rgb; count: number }[];
  readonly yarn?: Partial<PhotoSettings["yarn"]>;
}

const PROJECT = { kindId: "c2c", weight: 4 } as const;

const viewOf = (settings: PhotoSettings, { entries, colors }: Scene) => {
  const craft = "c2c" as const;
  const use = stashUse(entries, SETTINGS, LIBRARY, craft, settings.project.weight, settings.yarn.anyWeight);
  return stashMatchView({
    chart: preview(colors),
    entries,
    use,
    lines: chosenLines(LIBRARY, settings.yarn.lineIds),
    closeness: DEFAULT_CLOSENESS,
    typical: TypicalYardage,
    craft,
    weight: settings.project.weight,
    anyWeight: settings.yarn.anyWeight,
    on: stashMode(true, settings.yarn),
  });
};

/** The colours step in stash mode, its view worked out again after each change. */
function colorsStep(scene: Scene) {
  let settings: PhotoSettings = {
    ...initialSettings(PROJECT),
    yarn: { ...YARN_OFF, on: true, stash: true, ...scene.yarn },
  };
  const { wrap } = testCore({ texts });
  const onSettings = (change: (s: PhotoSettings) => PhotoSettings) => {
    settings = change(settings);
    view.rerender(draw());
  };
  const draw = () => {
    const lines = chosenLines(LIBRARY, settings.yarn.lineIds);
    const stash = viewOf(settings, scene);
    return wrap(
      <ColorsStep
        settings={settings}
        onSettings={onSettings}
        chart={stash.chart}
        lines={null}
        yarn={{
          settings,
          onSettings,
          lines,
          catalog: null,
          chart: stash.chart,
          asked: 12,
          stash: { mode: stashMode(true, settings.yarn), view: stash, bitLeftPercent: 33, onManage: vi.fn() },
        }}
      />,
    );
  };
  const view = render(draw());
  return {
    get: () => settings,
    set: (change: (s: PhotoSettings) => PhotoSettings) => act(() => onSettings(change)),
    view: () => viewOf(settings, scene),
  };
}

const BLACK = own("black", "Coal", "#101010", { weight: 4 });
const WHITE = own("white", "Snow", "#F6F6F6", { weight: 4 });
const BRIGHT = ["#E02020", "#20C020", "#2040E0", "#E0E020", "#E020E0", "#20E0E0", "#F08020"];

describe("the stash on the colours step", () => {
  it("keeps the slider at 40 with one usable shade, and says there are too few", () => {
    colorsStep({ entries: [BLACK], colors: [{ rgb: rgb("#101010"), count: 4 }] });
    expect(screen.getByRole("slider").getAttribute("aria-valuemax")).toBe("40");
    expect(screen.getByText("You have 1 worsted shade. Add more in My yarn, or pick a yarn line.")).toBeTruthy();
    expect(screen.getByRole("button", { name: /^Only yarn I have\s*1 shade$/ })).toBeTruthy();
  });

  it("caps the slider at the usable shades, and says so at the top", () => {
    const entries = [BLACK, WHITE, own("grey", "Ash", "#808080")];
    const state = colorsStep({ entries, colors: [{ rgb: rgb("#101010"), count: 4 }] });
    const slider = screen.getByRole("slider");
    expect(slider.getAttribute("aria-valuemax")).toBe("3");
    expect(state.get().colors).toBeGreaterThan(3);
    expect(screen.getByText("You have 3 worsted shades, so that's the most you can pick.")).toBeTruthy();
  });

  it("shows six of seven colours it has nothing close to, then keeps the closest until Yarn I have is ticked again", () => {
    const colors = BRIGHT.map((hex, i) => ({ rgb: rgb(hex), count: 10 - i }));
    const state = colorsStep({ entries: [BLACK, WHITE], colors });
    const block = screen.getByText(/Your yarn has nothing close to 7 colors/).parentElement!;
    expect(within(block).getAllByRole("listitem")).toHaveLength(6);
    expect(within(block).getByText("and 1 more")).toBeTruthy();
    // Every colour is worked in the closest yarn all the same.
    const matched = state.view().chart!;
    expect(matched.colors.every((c) => c.catalog?.catalogId === "stash")).toBe(true);

    fireEvent.click(within(block).getByRole("button", { name: "Keep my closest" }));
    expect(screen.queryByText(/nothing close to/)).toBeNull();
    expect(state.get().yarn.closestKept).toBe(true);

    // Unticking and ticking "Yarn I have" again (in the picker's top slot) shows it again.
    state.set((s) => ({ ...s, yarn: stashTicked(stashTicked(s.yarn)) }));
    expect(screen.getByText(/Your yarn has nothing close to 7 colors/)).toBeTruthy();
  });

  it("leaves other weights out until Use them anyway brings them in", () => {
    const bulky = own("bulky", "Moss", "#20C020", { weight: 5 });
    const state = colorsStep({ entries: [BLACK, WHITE, bulky], colors: [{ rgb: rgb("#20C020"), count: 5 }] });
    expect(state.view().usable).toBe(2);
    expect(
      screen.getByText("1 shade you have is Bulky (5), so it was left out. Your chart is worked out for worsted (4)."),
    ).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Use them anyway" }));
    expect(state.get().yarn.anyWeight).toBe(true);
    expect(state.view().usable).toBe(3);
    expect(state.view().chart!.colors[0].catalog).toMatchObject({ catalogId: "stash", code: "own:bulky" });
    expect(screen.queryByText(/left out/)).toBeNull();
  });

  it("fills what the stash cannot match from a chosen line, marked to buy", () => {
    const colors = [
      { rgb: rgb("#121212"), count: 6 },
      { rgb: rgb("#EFEBE0"), count: 4 },
    ];
    const state = colorsStep({ entries: [BLACK], colors, yarn: { lineIds: ["drops-alaska"] } });
    const { match, chart } = state.view();
    expect(match!.shortfall).toEqual([]);
    expect(match!.assignments.map((a) => [a.shadeId, a.source])).toEqual([
      ["own:black", "stash"],
      ["lib:drops-alaska:1", "fallback"],
    ]);
    expect(chart!.colors.map((c) => c.catalog?.code)).toEqual(["own:black", "1"]);
    expect(
      screen.getByText("Your yarn is used first. Anything it can't match comes from DROPS Alaska, marked to buy."),
    ).toBeTruthy();
    expect(screen.queryByText(/Add more in My yarn/)).toBeNull();
  });

  it("is short only by more than the skeins owned, and tells what a bit left counts as", () => {
    // 100 cells of worsted C2C at 0.3502 yards, with 10 % for tails: exactly two 19.261-yard skeins.
    const exact = own("exact", "Coal", "#101010", { weight: 4, yardsPerSkein: 19.261, count: 2 });
    const bit = own("bit", "Snow", "#F6F6F6", { weight: 4, yardsPerSkein: 19.261, count: "bitLeft" });
    const colors = [
      { rgb: rgb("#101010"), count: 100 },
      { rgb: rgb("#F6F6F6"), count: 50 },
    ];
    const state = colorsStep({ entries: [exact, bit], colors });
    const short = state.view().short;
    expect(short.map((s) => [s.shade.id, s.have])).toEqual([["own:bit", "bitLeft"]]);
    expect(short[0].need).toBeCloseTo(1, 9);
    expect(screen.getByText("You may run short of 1 shade:")).toBeTruthy();
    expect(screen.getByText("need about 1 skein · you have a bit left")).toBeTruthy();
    expect(screen.getByText("“A bit left” counts as 33% of a skein.")).toBeTruthy();
    expect(screen.getByText(/typical worsted yarn in C2C/)).toBeTruthy();
  });
});

describe("the stash's yarn state", () => {
  it("turns matching off when the picker closes with no line and Yarn I have off, and keeps it with the stash", () => {
    const on = yarnToggled(YARN_OFF, true, 0);
    expect(on.pickerOpen).toBe(true);
    expect(pickerClosed(on, 0).on).toBe(false);
    const stash = { ...on, stash: true };
    expect(pickerClosed(stash, 0)).toMatchObject({ on: true, pickerOpen: false });
    // With "Yarn I have" ticked, turning matching on does not open the picker.
    expect(yarnToggled({ ...YARN_OFF, stash: true }, true, 0).pickerOpen).toBe(false);
  });

  it("makes the chart's palette from the stash: an own yarn's brand, weight and skein size, no code", () => {
    const entries = [own("navy", "Night", "#1A2040", { brand: "Homespun", weight: 4, yardsPerSkein: 200 })];
    const settings = { ...initialSettings(PROJECT), yarn: { ...YARN_OFF, on: true, stash: true } };
    const { chart } = viewOf(settings, { entries, colors: [{ rgb: rgb("#1B2141"), count: 3 }] });
    const { core } = testCore({ texts });
    const [entry] = stashPalette(chart!.colors, core.t, entries);
    expect(entry.name).toBe("Night");
    expect(entry.yarn).toEqual({ colorName: "Night", brand: "Homespun", weight: "4", yardsPerSkein: 200 });
  });

  it("re-keys a portrait's comparison to the matched colours", () => {
    const settings = { ...initialSettings(PROJECT), yarn: { ...YARN_OFF, on: true, stash: true } };
    const chart = preview([
      { rgb: rgb("#E02020"), count: 2 },
      { rgb: rgb("#121212"), count: 1 },
      { rgb: rgb("#141414"), count: 1 },
    ]);
    // The comparison has the preview's keys: key 3 where the preview has 1, and so on.
    const before = { ...chart, cells: Uint16Array.from([3, 3, 2, 1]) };
    const entries = [BLACK, own("poppy", "Poppy", "#E02020", { weight: 4 })];
    const { chart: matched } = viewOf(settings, { entries, colors: chart.colors });
    const view = stashMatchView({
      chart: { ...chart, portraitBefore: before },
      entries,
      use: stashUse(entries, SETTINGS, LIBRARY, "c2c", 4, false),
      lines: [],
      closeness: DEFAULT_CLOSENESS,
      typical: TypicalYardage,
      craft: "c2c",
      weight: 4,
      anyWeight: false,
      on: true,
    });
    // The two near-blacks became Coal (two cells), beside Poppy.
    expect(view.chart!.colors.map((c) => [c.catalog?.code, c.count])).toEqual(
      matched!.colors.map((c) => [c.catalog?.code, c.count]),
    );
    const coal = view.chart!.colors.findIndex((c) => c.catalog?.code === "own:black") + 1;
    const red = view.chart!.cells[0];
    expect(Array.from(view.chart!.portraitBefore!.cells)).toEqual([coal, coal, coal, red]);
    expect(view.chart!.portraitBefore!.colors.map((c) => c.count)).toEqual(
      view.chart!.colors.map((_, k) => (k + 1 === coal ? 3 : 1)),
    );
  });

  it("matches once per preview, not once per render", () => {
    const matchStash = vi.mocked(yarnModels.matchStash);
    matchStash.mockClear();
    const entries = [BLACK, WHITE];
    const context: StashContext = {
      snapshot: { loaded: true, entries },
      settings: SETTINGS,
      typical: TypicalYardage,
      closeness: DEFAULT_CLOSENESS,
      manage: () => undefined,
    };
    const lines = [] as const;
    const first = preview([{ rgb: rgb("#101010"), count: 3 }]);
    const { rerender } = renderHook(
      ({ chart }) => {
        const use = useStashUse(context, LIBRARY, "c2c", 4, false);
        return useStashMatch({ context, use, lines, craft: "c2c", weight: 4, anyWeight: false, on: true, chart });
      },
      { initialProps: { chart: first } },
    );
    act(() => rerender({ chart: first }));
    act(() => rerender({ chart: first }));
    expect(matchStash).toHaveBeenCalledTimes(1);
    act(() => rerender({ chart: preview([{ rgb: rgb("#F6F6F6"), count: 3 }]) }));
    expect(matchStash).toHaveBeenCalledTimes(2);
  });
});
