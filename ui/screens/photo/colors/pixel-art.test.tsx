// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it } from "vitest";
import { testCore } from "../../../shell/tabs/testing/core";
import { PixelArtColors, PixelArtSuggestion } from "./PixelArt";
import { fitApplies, withMatchShape } from "../crop/shape";
import { WHOLE_CROP } from "../settings/crop";
import {
  initialSettings,
  planFor,
  withColors,
  withPixelArt,
  withRecommendation,
  type PhotoSettings,
} from "../settings/state";
import { recommendKey, runSettings } from "../settings/run";
import { PHOTO_SCREEN_TEXT_EN } from "../text.en";

afterEach(cleanup);

const c2c = { kindId: "c2c", weight: 4 };
const shaped = withMatchShape(
  { ...initialSettings(c2c), size: { kind: "preset", id: "queen" }, dither: true },
  true,
  64,
  32,
);

describe("matching every pixel", () => {
  it("uses the whole picture, drops the kept shape and blending, and sizes the chart one cell a block", () => {
    const s = withPixelArt(shaped, true);
    expect(s).toMatchObject({ pixelArt: true, matchShape: false, dither: false, crop: WHOLE_CROP });
    expect(planFor(s, 64, 32, 4)).toMatchObject({ cols: 16, rows: 8 });
    expect(fitApplies({ ...s, size: { kind: "custom", cols: 10, rows: 10, free: true } })).toBe(false);
  });

  it.each([
    ["200 colours are all kept", 200, 256],
    ["256 colours are all kept", 256, 256],
    ["300 colours are reduced to the count chosen", 300, 12],
  ])("%s", (_case, distinctColors, maxColors) => {
    const s = withPixelArt(initialSettings(c2c), true);
    const run = runSettings(s, planFor(s, 64, 32), { distinctColors, preEnlarge: true });
    expect(run).toMatchObject({ mode: "pixelArt", maxColors, dither: false, cleanup: 0, preEnlarge: false });
  });

  it("keeps its count through a recommendation, and a new recommendation is due once it is turned off", () => {
    const s = withPixelArt(initialSettings(c2c), true);
    expect(withRecommendation(s, 7).colors).toBe(12);
    const off = withPixelArt(s, false);
    expect(off.pixelArt).toBe(false);
    expect(recommendKey(runSettings(s, planFor(s, 64, 32)))).not.toBe(
      recommendKey(runSettings(off, planFor(off, 64, 32))),
    );
  });
});

/** The component under test with the settings it changes. */
function Holder({
  start,
  children,
}: {
  readonly start: PhotoSettings;
  readonly children: (s: PhotoSettings, set: (c: (s: PhotoSettings) => PhotoSettings) => void) => React.ReactNode;
}) {
  const [s, set] = useState(start);
  return (
    <>
      {children(s, (change) => set(change))}
      <output data-testid="state">
        {JSON.stringify({ pixelArt: s.pixelArt, dismissed: s.pixelArtDismissed, colors: s.colors })}
      </output>
    </>
  );
}
const state = () => JSON.parse(screen.getByTestId("state").textContent ?? "{}");

describe("on screen", () => {
  const texts = [PHOTO_SCREEN_TEXT_EN, { "noun.cell.c2c": "block", "action.close": "Close" }];

  it.each([
    ["Yes, match exactly", { pixelArt: true, dismissed: false }],
    ["Close", { pixelArt: false, dismissed: true }],
  ])("the suggestion's %s button", (name, expected) => {
    const { wrap } = testCore({ texts });
    render(
      wrap(
        <Holder start={initialSettings(c2c)}>
          {(s, set) => <PixelArtSuggestion settings={s} onSettings={set} />}
        </Holder>,
      ),
    );
    expect(screen.getByRole("note").textContent).toContain("This looks like pixel art. Use each pixel as one block?");
    fireEvent.click(screen.getByRole("button", { name }));
    expect(state()).toMatchObject(expected);
  });

  it.each([
    [200, 9, "9 colors, every pixel matched exactly."],
    [200, undefined, "200 colors, every pixel matched exactly."],
    [300, 9, null],
  ])("the colour step of pixel art with %i colours (preview: %s)", (distinctColors, colors, line) => {
    const { wrap } = testCore({ texts });
    render(
      wrap(
        <Holder start={withPixelArt(withColors(initialSettings(c2c), 20), true)}>
          {(s, set) => <PixelArtColors settings={s} onSettings={set} distinctColors={distinctColors} colors={colors} />}
        </Holder>,
      ),
    );
    if (line) expect(screen.getByText(line)).toBeTruthy();
    expect(screen.queryAllByRole("slider").length).toBe(line ? 0 : 1);
    fireEvent.click(screen.getByRole("switch", { name: "Match every pixel exactly" }));
    expect(state()).toMatchObject({ pixelArt: false, colors: 20 });
  });
});
