import { describe, expect, it } from "vitest";
import { contrastRatio, inkFor, isNearAnyColour, lightnessOf, packRgba, parseCssColor, toCssHex } from "./color";
import { buildPaletteLut, buildSpotlightLut, lutCss, lutRgb, lutWord } from "./palette-lut";
import { DISPLAY_SETTINGS_DEFAULTS, finishedEdgesEqual, mergeDisplaySettings } from "./settings";
import { deriveThemePaints, RENDER_THEME_DEFAULTS } from "./theme";
import type { RenderPaletteEntry } from "./types";

const entry = (
  key: number,
  r: number,
  g: number,
  b: number,
  extra: Partial<RenderPaletteEntry> = {},
): RenderPaletteEntry => ({
  key,
  rgb: { r, g, b },
  symbolId: "",
  abbrev: "",
  ...extra,
});

describe("parseCssColor", () => {
  it.each([
    ["#abc", { r: 170, g: 187, b: 204, a: 1 }],
    ["#abcd", { r: 170, g: 187, b: 204, a: 221 / 255 }],
    ["  #FF000080 ", { r: 255, g: 0, b: 0, a: 128 / 255 }],
    ["rgb(100% 0% 0% / 50%)", { r: 255, g: 0, b: 0, a: 0.5 }],
    ["rgba(10, 20, 30, 0.25)", { r: 10, g: 20, b: 30, a: 0.25 }],
    ["rgb(300,0,0)", { r: 255, g: 0, b: 0, a: 1 }],
    ["rgb(12.5,0,-4)", { r: 12.5, g: 0, b: 0, a: 1 }],
    ["Transparent", { r: 0, g: 0, b: 0, a: 0 }],
    ["white", { r: 255, g: 255, b: 255, a: 1 }],
  ])("reads %s", (text, want) => {
    expect(parseCssColor(text)).toEqual(want);
  });

  it.each(["#abcde", "#ggg", "hsl(0,0%,0%)", "rgb(1,2)", "rgb(1,2,x)", "rgb(1,2,3,4,5)", "navy", ""])(
    "refuses %s",
    (text) => {
      expect(parseCssColor(text)).toBeNull();
    },
  );
});

describe("contrast and ink", () => {
  it("chooses black on mid grey (5.32 against 3.95)", () => {
    const grey = { r: 128, g: 128, b: 128 };
    expect(contrastRatio(grey, { r: 0, g: 0, b: 0 })).toBeCloseTo(5.32, 2);
    expect(contrastRatio(grey, { r: 255, g: 255, b: 255 })).toBeCloseTo(3.95, 2);
    expect(inkFor(grey)).toBe("#000000");
    expect(inkFor({ r: 0, g: 0, b: 128 })).toBe("#ffffff");
  });

  it("writes hex with rounded, clamped channels", () => {
    expect(toCssHex({ r: 300, g: 15.6, b: -2 })).toBe("#ff1000");
  });

  it("measures nearness and lightness in L*a*b*", () => {
    const red = { r: 255, g: 0, b: 0 };
    expect(isNearAnyColour({ r: 250, g: 10, b: 5 }, [{ r: 0, g: 0, b: 255 }, red])).toBe(true);
    expect(isNearAnyColour({ r: 200, g: 0, b: 0 }, [red], 5)).toBe(false);
    expect(isNearAnyColour(red, [])).toBe(false);
    expect(lightnessOf({ r: 255, g: 255, b: 255 })).toBeCloseTo(100, 3);
    expect(lightnessOf({ r: 0, g: 0, b: 0 })).toBe(0);
  });

  it("packs words that land as R, G, B, A bytes", () => {
    const bytes = new Uint8Array(new Uint32Array([packRgba(1, 2, 3, 4)]).buffer);
    expect([...bytes]).toEqual([1, 2, 3, 4]);
  });
});

describe("palette lookup", () => {
  const lut = buildPaletteLut([
    entry(1, 255, 0, 0),
    entry(7, 0, 0, 255, {
      variegated: [
        { r: 1, g: 2, b: 3 },
        { r: 4, g: 5, b: 6 },
      ],
    }),
  ]);

  it("sizes to the largest key and greys missing keys", () => {
    expect(lut.size).toBe(8);
    expect(lutCss(lut, 3)).toBe("#9e9e9e");
    expect(lutCss(lut, 9)).toBe("#9e9e9e");
    expect(lutRgb(lut, 9)).toEqual({ r: 158, g: 158, b: 158 });
    expect(lutWord(lut, 0)).toBe(0);
    expect(lutWord(lut, 9)).toBe(packRgba(158, 158, 158));
    expect(lut.ink[1]).toBe("#000000");
  });

  it("keeps band lists only for more than one variegated colour", () => {
    expect(lut.variegatedCss[7]).toEqual(["#010203", "#040506"]);
    const single = buildPaletteLut([entry(2, 9, 9, 9, { variegated: [{ r: 1, g: 1, b: 1 }] })]);
    expect(single.variegatedCss[2]).toBeUndefined();
    expect(single.css[2]).toBe("#090909");
  });

  it("fades every colour but the spotlit one 85 % toward the backdrop", () => {
    const white = { r: 255, g: 255, b: 255 };
    const spot = buildSpotlightLut([entry(1, 255, 0, 0), entry(2, 0, 0, 0)], 1, null, white);
    expect(spot.css[1]).toBe("#ff0000");
    expect(spot.rgb[2]).toEqual({ r: 217, g: 217, b: 217 });
    expect(lutRgb(spot, 5)).toEqual({ r: 240, g: 240, b: 240 });
    expect(spot.packed[0]).toBe(0);
    const override = buildSpotlightLut(
      [entry(1, 255, 0, 0, { variegated: [white, white] })],
      1,
      { r: 0, g: 255, b: 0 },
      white,
    );
    expect(override.variegatedCss[1]).toEqual(["#00ff00", "#00ff00"]);
  });
});

describe("display settings and theme", () => {
  it("merges nested records field by field", () => {
    const a = mergeDisplaySettings(DISPLAY_SETTINGS_DEFAULTS, { numbering: { rows: "bottomUp" } });
    expect(a.numbering).toEqual({ rows: "bottomUp", cols: "leftToRight" });
    const b = mergeDisplaySettings(a, { rulers: { show: true }, majorEvery: undefined });
    expect(b.rulers).toEqual({ show: true, units: "stitches", size: 20 });
    expect(b.majorEvery).toBe(10);
  });

  it("compares finished edges by their kind's fields", () => {
    const red = { r: 255, g: 0, b: 0 };
    expect(finishedEdgesEqual({ kind: "fringe", length: "short" }, { kind: "fringe", length: "short" })).toBe(true);
    expect(
      finishedEdgesEqual({ kind: "fringe", length: "short", colour: red }, { kind: "fringe", length: "short" }),
    ).toBe(false);
    expect(
      finishedEdgesEqual({ kind: "border", rounds: 2, colour: red }, { kind: "border", rounds: 2, colour: { ...red } }),
    ).toBe(true);
    expect(finishedEdgesEqual({ kind: "plain" }, { kind: "hoop" })).toBe(false);
  });

  it("derives paints from the theme, falling back where colours do not parse", () => {
    const p = deriveThemePaints(RENDER_THEME_DEFAULTS);
    expect(p.symbolInk).toBe("#000000");
    expect(p.dimWord).toBe(packRgba(255, 255, 255, 0.7 * 255));
    expect(p.selectionWord).toBe(0);
    expect(p.noStitch).toMatchObject({ wash: "rgba(255,255,255,0.65)", hatch: "#444444", edge: "#000000" });
    const odd = deriveThemePaints({
      ...RENDER_THEME_DEFAULTS,
      chartBackdrop: "#202020",
      dimOverlay: "bogus",
      selectionFill: "bogus",
    });
    expect(odd.symbolInk).toBe("#ffffff");
    expect(odd.dimWord).toBe(packRgba(32, 32, 32, 0.72 * 255));
    expect(odd.selectionWord).toBe(packRgba(0, 0, 0, 0.2 * 255));
  });
});
