// @vitest-environment jsdom
import { act, cleanup, renderHook } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { DEFAULT_CLOSENESS } from "../../../document";
import { testCore } from "../../../shell/tabs/testing/core";
import * as yarnModels from "../../../yarn";
import { TypicalYardage } from "../../../yarn";
import { initialSettings } from "../settings/state";
import { stashMatchView, stashPalette, stashUse } from "./stash";
import { useStashMatch, useStashUse, type StashContext } from "./use-stash";
import { pickerClosed, yarnToggled } from "./yarn";
import { YARN_OFF } from "../settings/yarn-state";
import { LIBRARY, texts, SETTINGS, own, preview, rgb, PROJECT, viewOf } from "./testing";

vi.mock("../../../yarn", async (actual) => {
  const real = await actual<typeof import("../../../yarn")>();
  return { ...real, matchStash: vi.fn(real.matchStash) };
});

afterEach(cleanup);

const BLACK = own("black", "Coal", "#101010", { weight: 4 });
const WHITE = own("white", "Snow", "#F6F6F6", { weight: 4 });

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
