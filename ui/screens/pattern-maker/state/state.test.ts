import { describe, expect, it } from "vitest";
import { findGarmentEngine, GARMENT_CARDS } from "../../../garments";
import { createYarnCatalog, defaultLibrary } from "../../../document/yarn-library";
import {
  changeSize,
  defaultColours,
  initialState,
  openingState,
  pickAudience,
  pickCard,
  pickStyle,
  switchGarment,
} from "./state";
import type { PatternMakerState } from "./types";

const engine = (id: string) => findGarmentEngine(id)!;
const library = defaultLibrary;

/** A made-up line under the default line's id, beside one of another weight. */
const testLibrary = createYarnCatalog([
  {
    id: "red-heart-super-saver",
    brand: "Test Brand",
    line: "Test Worsted",
    weight: 4,
    yards: 364,
    grams: 198,
    shades: [
      ["Test Ink", "1", "#1A1A40", ""],
      ["Test Cream", "2", "#E0DCD0", ""],
    ],
  },
  { id: "other-line", brand: "Other", line: "Bulky", weight: 6, shades: [["Test Navy", "9", "#181846", ""]] },
]).defaultLibrary;

describe("opening the pattern maker", () => {
  it("without a remembered state starts on the first card's preferred engine, with the section defaults", () => {
    expect(library.lines).toHaveLength(0);
    const opened = openingState(null, "imperial", library)!;
    expect(opened).toMatchObject({ step: "garment", cardId: null, engineId: "varsity-jacket-mens", size: "M" });
    expect(opened.unit).toBe("in");
    expect(opened.cup).toBeUndefined();
    expect(opened.colors.body).toEqual({ name: "Navy", hex: expect.stringMatching(/^#/) });
    expect(GARMENT_CARDS[0].id).toBe("varsity");
  });

  it("takes centimetres from metric units", () => {
    expect(openingState(null, "metric", library)!.unit).toBe("cm");
  });

  it.each([
    ["is restored on the garment step with nothing flagged", "varsity-jacket-womens", "varsity-jacket-womens"],
    ["whose engine is no longer offered gives way to the first card", "cardigan-womens", "varsity-jacket-mens"],
  ])("a remembered state %s", (_case, remembered, expected) => {
    const before: PatternMakerState = {
      ...initialState(engine("varsity-jacket-womens"), { step: "colors", flagged: ["bust"], cup: "C" }),
      engineId: remembered,
    };
    const opened = openingState(before, "imperial", library)!;
    expect(opened.engineId).toBe(expected);
    expect([opened.step, opened.flagged]).toEqual(["garment", []]);
    if (expected === remembered) expect(opened.cup).toBe("C");
  });
});

describe("default colours", () => {
  it("are the sections' own without the default line in the library", () => {
    const colours = defaultColours(engine("varsity-jacket-womens"), library);
    expect(colours.body).toEqual({ name: "Navy", hex: "#181846" });
    expect(colours.collar).toBeUndefined();
  });

  it("are the nearest shades of the default line, of its weight only, with their yarn", () => {
    const colours = defaultColours(engine("varsity-jacket-womens"), testLibrary);
    expect(colours.body).toEqual({
      name: "Test Ink",
      hex: "#1A1A40",
      yarn: {
        brand: "Test Brand",
        line: "Test Worsted",
        colorName: "Test Ink",
        colorCode: "1",
        weight: "4",
        lineId: "red-heart-super-saver",
        yardsPerSkein: 364,
        gramsPerSkein: 198,
      },
    });
    expect(colours.sleeves.name).toBe("Test Cream");
  });
});

describe("switching garments", () => {
  const typedWomens = (): PatternMakerState => ({
    ...initialState(engine("varsity-jacket-womens"), {
      cardId: "varsity",
      size: "XL",
      cup: "D",
      colors: { body: { name: "Red", hex: "#aa0000" }, hood: { name: "Grey", hex: "#888888" } },
      typed: { bust: "44" },
      exact: { bust: { unit: "in", text: "44", inches: 44 } },
      kept: ["w1"],
      flagged: ["bust"],
      selected: 2,
      lengthAdjust: 1,
      sleeveAdjust: -1,
      options: { smallPockets: true },
      separateRightSleeve: true,
      part: "sleeves",
      view: "back",
    }),
  });

  it("clears what belonged to the old garment and keeps what the new one offers", () => {
    const next = switchGarment(typedWomens(), engine("varsity-jacket-mens"), {
      hasCups: false,
      defaults: { body: { name: "Navy", hex: "#181846" } },
      keepColours: true,
    });
    expect(next).toMatchObject({
      engineId: "varsity-jacket-mens",
      cardId: "varsity",
      size: "XL",
      fit: "classic",
      typed: {},
      exact: {},
      kept: [],
      flagged: [],
      selected: null,
      lengthAdjust: 0,
      sleeveAdjust: 0,
      options: {},
      separateRightSleeve: false,
      part: "body",
      stripe: 0,
      view: "front",
    });
    expect(next.colors).toEqual({ body: { name: "Red", hex: "#aa0000" } });
    expect("cup" in next).toBe(false);
  });

  it.each([
    ["a size the new engine lacks falls back to M", "4X", "skirt-womens", "M"],
    ["without M, to the first size", "XL", "pullover-sweater-kids", "3M"],
  ])("%s", (_case, size, to, expected) => {
    const next = switchGarment({ ...typedWomens(), size }, engine(to), {
      hasCups: false,
      defaults: {},
      keepColours: false,
    });
    expect(next.size).toBe(expected);
    expect(next.colors).toEqual({});
  });

  it("keeps the cup on a garment with cups, and starts it at B", () => {
    const cups = { hasCups: true, defaults: {}, keepColours: false };
    expect(switchGarment(typedWomens(), engine("varsity-jacket-womens"), cups).cup).toBe("D");
    const mens = initialState(engine("varsity-jacket-mens"));
    expect(switchGarment(mens, engine("varsity-jacket-womens"), cups).cup).toBe("B");
  });

  it("picking another card starts its colours again on its preferred engine", () => {
    const next = pickCard(typedWomens(), "poncho", library);
    expect([next.cardId, next.engineId]).toEqual(["poncho", "poncho-two-rectangle-mens"]);
    expect(next.colors.body).not.toEqual({ name: "Red", hex: "#aa0000" });
  });

  it.each([
    ["with typed values", { typed: { bust: "44" } }, true],
    ["with a length adjusted", { typed: {}, exact: {}, lengthAdjust: 0.5, sleeveAdjust: 0 }, true],
    ["with nothing typed or adjusted", { typed: {}, exact: {}, lengthAdjust: 0, sleeveAdjust: 0 }, false],
  ])("another audience %s keeps the colours and offers Undo only when something was reset", (_case, extra, told) => {
    const before = { ...typedWomens(), ...extra };
    const { state, reset } = pickAudience(before, "varsity-jacket-kids", "Children's", library);
    expect(state.engineId).toBe("varsity-jacket-kids");
    expect(state.colors.body).toEqual({ name: "Red", hex: "#aa0000" });
    expect(state.typed).toEqual({});
    expect(reset).toEqual(
      told ? { key: "pm.reset.audience", vars: { audience: "Children's" }, undo: before } : undefined,
    );
  });

  it.each([
    ["the same measurements at the same size keep what was typed", "beanie-hat", "M", "slouchy-hat", true],
    ["a size the new style lacks does not", "beanie-hat", "NB", "earflap-hat", false],
    ["other measurements do not", "scarf", "adult-m", "infinity", false],
  ])("another style: %s", (_case, from, size, to, kept) => {
    const before = initialState(engine(from), {
      size,
      typed: { width: "8", headCircumference: "22" },
      kept: ["k"],
      colors: { body: { name: "Red", hex: "#aa0000" } },
    });
    const next = pickStyle(before, to, library);
    expect(next.engineId).toBe(to);
    expect(next.colors.body).toEqual({ name: "Red", hex: "#aa0000" });
    expect([next.typed, next.kept]).toEqual(kept ? [before.typed, ["k"]] : [{}, []]);
  });
});

describe("changing the size", () => {
  const pullover = (typed: Record<string, string>) =>
    initialState(engine("pullover-sweater-mens"), { typed, kept: ["k"], selected: 3 });

  it("from M to L with typed values resets them and offers Undo", () => {
    const before = pullover({ chest: "40" });
    const { state, reset } = changeSize(before, "L", "L");
    expect(state).toMatchObject({ size: "L", typed: {}, exact: {}, kept: [], selected: null });
    expect(reset).toEqual({ key: "pm.reset.size", vars: { size: "L" }, undo: before });
  });

  it("without typed values says nothing", () => {
    const { state, reset } = changeSize(pullover({}), "L", "L");
    expect([state.size, reset]).toEqual(["L", undefined]);
  });

  it.each([["M"], ["size the engine lacks"]])("to %s changes nothing", (size) => {
    const before = pullover({ chest: "40" });
    expect(changeSize(before, size, size)).toEqual({ state: before });
  });
});
