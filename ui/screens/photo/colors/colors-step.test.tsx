// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, expect, it } from "vitest";
import { BUILT_IN_PORTRAIT_COLORS, PORTRAIT_ENTRY, type ConversionResult } from "../../../photo";
import { testCore } from "../../../shell/tabs/testing/core";
import { ColorsStep } from "./ColorsStep";
import { initialSettings, withChartKind, type PhotoSettings } from "../settings/state";
import { PHOTO_SCREEN_TEXT_EN } from "../text.en";

afterEach(cleanup);

it("More options shows the names of the blend strength and the tidy size above their controls", () => {
  const { wrap } = testCore({ texts: [PHOTO_SCREEN_TEXT_EN, { "noun.cellsPlural.c2c": "blocks" }] });
  const settings = { ...initialSettings({ kindId: "c2c", weight: 4 }), dither: true, tidy: true };
  render(wrap(<ColorsStep settings={settings} onSettings={() => undefined} chart={null} lines={null} />));
  fireEvent.click(screen.getByRole("button", { name: "More options" }));
  for (const [name, role] of [
    ["Blend strength", "slider"],
    ["Tidy groups up to", "radiogroup"],
  ] as const) {
    // Shown for the eye; the control itself carries the name for assistive technology.
    expect(screen.getByText(name, { exact: true }).getAttribute("aria-hidden")).toBe("true");
    expect(screen.getByRole(role, { name })).toBeTruthy();
  }
});

it("offers a line drawing whose options replace the colour count, with More colours, a custom colour and the read-out", () => {
  const { wrap } = testCore({ texts: [PHOTO_SCREEN_TEXT_EN, { "noun.cellsPlural.c2c": "blocks" }] });
  let settings = withChartKind(initialSettings({ kindId: "c2c", weight: 4 }), "full");
  const onSettings = (change: (s: PhotoSettings) => PhotoSettings) => {
    settings = change(settings);
  };
  const chart: ConversionResult = {
    cols: 4,
    rows: 1,
    cells: new Uint16Array([1, 2, 2, 1]),
    colors: [
      { rgb: { r: 166, g: 66, b: 40 }, count: 2 },
      { rgb: { r: 241, g: 233, b: 214 }, count: 2, background: true },
    ],
    stats: { transparentCells: 0, backgroundCells: 2, confettiCells: 0, exactColors: false, lineCells: 2 },
  };
  const progress = { picked: false, onPick: null, finding: false, onStop: () => undefined };
  const draw = () =>
    render(wrap(<ColorsStep settings={settings} onSettings={onSettings} chart={chart} lines={progress} />));
  const { rerender } = draw();
  expect(screen.getByRole("slider", { name: /colors/i })).toBeTruthy();
  fireEvent.click(screen.getByRole("radio", { name: /Line drawing/ }));
  expect(settings.chartKind).toBe("lines");
  rerender(wrap(<ColorsStep settings={settings} onSettings={onSettings} chart={chart} lines={progress} />));
  expect(screen.queryByRole("slider", { name: /colors/i })).toBeNull();
  expect(screen.queryByRole("button", { name: "Rose" })).toBeNull();
  fireEvent.click(screen.getByRole("button", { name: "More" }));
  rerender(wrap(<ColorsStep settings={settings} onSettings={onSettings} chart={chart} lines={progress} />));
  fireEvent.click(screen.getByRole("button", { name: "Rose" }));
  expect(settings.lines.color).toBe("rose");
  rerender(wrap(<ColorsStep settings={settings} onSettings={onSettings} chart={chart} lines={progress} />));
  fireEvent.click(screen.getAllByRole("button", { name: "Use Hex or RGB…" })[0]);
  const hex = screen.getAllByRole("textbox", { name: /Hex color/ })[0];
  fireEvent.change(hex, { target: { value: "zz" } });
  fireEvent.blur(hex);
  expect(settings.lines.color).toBe("rose");
  fireEvent.change(hex, { target: { value: "1a2b3c" } });
  fireEvent.blur(hex);
  expect(settings.lines.color).toBe("#1A2B3C");
  expect(screen.getByText("2 colors · 2 blocks of line")).toBeTruthy();
  expect(screen.getByText(/Line drawings work best/)).toBeTruthy();
});

it("shows a portrait's colours and its tidying one at a time, without matching every pixel", () => {
  const { wrap } = testCore({ texts: [PHOTO_SCREEN_TEXT_EN, { "noun.cellsPlural.graphghan": "stitches" }] });
  let settings = initialSettings(
    PORTRAIT_ENTRY.project,
    PORTRAIT_ENTRY.size,
    undefined,
    true,
    BUILT_IN_PORTRAIT_COLORS,
  );
  const onSettings = (change: (s: PhotoSettings) => PhotoSettings) => {
    settings = change(settings);
  };
  const draw = () => wrap(<ColorsStep settings={settings} onSettings={onSettings} chart={null} lines={null} />);
  const { rerender } = render(draw());
  // Without yarn to match, Yarn is no choice.
  expect(screen.getAllByRole("radio").map((r) => r.textContent)).toEqual(["Colors", "Tidy up"]);
  expect(screen.getByRole("slider", { name: /colors/i })).toBeTruthy();
  expect(screen.queryByRole("switch", { name: /Tidy/ })).toBeNull();
  fireEvent.click(screen.getByRole("radio", { name: "Tidy up" }));
  rerender(draw());
  expect(screen.queryByRole("slider", { name: /colors/i })).toBeNull();
  expect(screen.getByRole("switch", { name: /Tidy up stray stitches/ })).toBeTruthy();
  fireEvent.click(screen.getByRole("button", { name: "More options" }));
  expect(screen.getByRole("switch", { name: /Blend/ })).toBeTruthy();
  expect(screen.queryByRole("switch", { name: /Match every pixel/ })).toBeNull();
});
