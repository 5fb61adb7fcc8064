// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { testCore } from "../../../shell/tabs/testing/core";
import { ColorsStep } from "./ColorsStep";
import { initialSettings, type PhotoSettings } from "../settings/state";
import { stashMode } from "./stash";
import { chosenLines, stashTicked } from "./yarn";
import { YARN_OFF } from "../settings/yarn-state";
import { LIBRARY, texts, own, rgb, Scene, PROJECT, viewOf } from "./testing";

vi.mock("../../../yarn", async (actual) => {
  const real = await actual<typeof import("../../../yarn")>();
  return { ...real, matchStash: vi.fn(real.matchStash) };
});

afterEach(cleanup);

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
