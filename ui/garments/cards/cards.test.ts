import { describe, expect, it } from "vitest";
import { DraftError, type GarmentInput } from "../framework";
import { findGarmentEngine, GARMENT_ENGINE_TABLE, garmentEngines } from "../registry";
import {
  cardOfEngine,
  clampLengthAdjust,
  defaultEngine,
  engineFor,
  engineInput,
  enginesForAudience,
  GARMENT_CARDS,
  highlightOf,
  initialOptions,
  isEngineOffered,
  optionChoices,
  partsShown,
  RIGHT_SLEEVE,
  SCREEN_RECORDS,
  SCREEN_WORDING_KEYS,
  screenRecord,
  stepLengthAdjust,
  stylesOffered,
  withRightSleeve,
  type GarmentScreenRecord,
  type OptionValue,
} from "./index";

const record = (engineId: string) => screenRecord(engineId)!;
const built = SCREEN_RECORDS.filter((entry) => findGarmentEngine(entry.engineId));
const engineOf = (entry: GarmentScreenRecord) => findGarmentEngine(entry.engineId)!;
/** A size the record offers: the middle one of its engine's, leaving out those another engine drafts. */
const middleSize = (entry: GarmentScreenRecord) => {
  const sizes = engineOf(entry).sizes.filter((size) => !entry.soon?.[size]);
  return sizes[Math.floor(sizes.length / 2)];
};
/** The engine input at a size with the options at their initial values. */
const initialInput = (entry: GarmentScreenRecord, size: string) =>
  engineInput(entry, size, initialOptions(entry, size));
/** The same, and with every toggle switched on. */
const inputSets = (entry: GarmentScreenRecord, size: string): GarmentInput[] => {
  const initial = initialOptions(entry, size);
  const toggles = (entry.options ?? []).filter((option) => option.kind === "toggle");
  const on: Record<string, OptionValue> = Object.fromEntries(toggles.map((option) => [option.id, true]));
  return [engineInput(entry, size, initial), engineInput(entry, size, { ...initial, ...on })];
};

describe("the picker's lookups", () => {
  const audiencesWithEngines = (cardId: string) =>
    GARMENT_CARDS.find((card) => card.id === cardId)!.audiences.filter(
      (audience) => enginesForAudience(cardId, audience).length > 0,
    );

  it("the pullover card offers men's and children's only, the cardigan card men's V-neck only", () => {
    expect(audiencesWithEngines("pullover")).toEqual(["mens", "childrens"]);
    expect(audiencesWithEngines("cardigan")).toEqual(["mens"]);
    expect(enginesForAudience("cardigan", "mens")).toEqual(["cardigan-mens"]);
  });

  it.each([
    ["poncho", "mens", "circular", "poncho-circular-mens"],
    ["poncho", "mens", undefined, "poncho-two-rectangle-mens"],
    ["poncho", "childrens", "circular", "poncho-circular-kids"],
    ["hat", "everyone", "earflap", "earflap-hat"],
    ["hat", "everyone", undefined, "beanie-hat"],
    ["scarf", "everyone", "wrap", "wrap"],
    // The hooded cardigan is coming soon: the V-neck stands in for it.
    ["cardigan", "mens", "hood", "cardigan-mens"],
    ["cardigan", "womens", "vNeck", undefined],
    ["pants", "childrens", undefined, "lounge-pants-kids"],
    ["pullover", "womens", undefined, undefined],
  ] as const)("%s for %s, style %s → %s", (cardId, audience, style, engineId) => {
    expect(engineFor(cardId, audience, style)).toBe(engineId);
  });

  it.each([
    ["varsity", "varsity-jacket-mens"],
    ["pullover", "pullover-sweater-mens"],
    ["cardigan", "cardigan-mens"],
    ["hat", "beanie-hat"],
    ["scarf", "scarf"],
    ["poncho", "poncho-two-rectangle-mens"],
    ["pants", "lounge-pants-adult"],
    ["skirt", "skirt-womens"],
    ["dress", "fit-flare-dress-womens"],
    ["overalls", "overalls-adult"],
    ["zipHoodHoodie", "zip-hood-hoodie"],
  ])("the %s card starts on %s, whose card it is", (cardId, engineId) => {
    expect(defaultEngine(cardId)).toBe(engineId);
    expect(cardOfEngine(engineId)?.id).toBe(cardId);
  });

  it.each([
    ["hat", "everyone", ["beanie", "slouchy", "earflap"]],
    ["scarf", "everyone", ["scarf", "infinity", "wrap"]],
    ["poncho", "mens", ["twoRectangle", "circular"]],
    ["poncho", "womens", ["twoRectangle", "circular"]],
    ["poncho", "childrens", ["twoRectangle", "circular"]],
    ["cardigan", "mens", ["vNeck"]],
    ["cardigan", "womens", []],
    ["cardigan", "childrens", []],
  ] as const)("the %s card offers %s the styles %j", (cardId, audience, styles) => {
    expect(stylesOffered(cardId, audience)).toEqual(styles);
  });

  it("an unknown card or engine finds nothing", () => {
    expect(defaultEngine("kilt")).toBeUndefined();
    expect(engineFor("kilt", "mens")).toBeUndefined();
    expect(cardOfEngine("kilt-mens")).toBeUndefined();
    expect(isEngineOffered("kilt-mens")).toBe(false);
  });
});

describe("the screen records against the engines", () => {
  it("the newborn pullover has no record; the children's pullover sends size NB to it", () => {
    expect(screenRecord("pullover-sweater-kids-newborn")).toBeUndefined();
    expect(record("pullover-sweater-kids").soon).toEqual({ NB: "pullover-sweater-kids-newborn" });
    expect(findGarmentEngine("pullover-sweater-kids-newborn")?.sizes).toEqual(["NB"]);
  });

  it("every record is of an engine of the table, once each, in the registry's order, and names a card", () => {
    const order = GARMENT_ENGINE_TABLE.map((row) => row.id);
    const ids = SCREEN_RECORDS.map((entry) => entry.engineId);
    expect(ids).toHaveLength(29);
    expect(ids).toEqual(order.filter((id) => ids.includes(id)));
    expect(SCREEN_RECORDS.every((entry) => GARMENT_CARDS.some((card) => card.id === entry.cardId))).toBe(true);
    // Only the women's cardigan is not built; it is coming soon, like every engine never offered.
    expect(SCREEN_RECORDS.filter((entry) => !findGarmentEngine(entry.engineId)).map((entry) => entry.engineId)).toEqual(
      ["cardigan-womens"],
    );
    const offered = (id: string) => isEngineOffered(id);
    for (const row of GARMENT_ENGINE_TABLE) {
      expect(offered(row.id), row.id).toBe(row.status === "available" && screenRecord(row.id) !== undefined);
      if (row.status === "comingSoon") expect(offered(row.id), row.id).toBe(false);
    }
    expect(garmentEngines.filter((engine) => engine.status === "available" && !offered(engine.id))).toEqual([]);
  });

  it.each(built.map((entry) => [entry.engineId, entry] as const))(
    "%s: its numbers, parts and finished rows name what its engine has",
    (_id, entry) => {
      const engine = engineOf(entry);
      const size = middleSize(entry);
      const reads = Object.keys(engine.prefill(size));
      expect(entry.numbers.map((number) => number.field).filter((field) => !reads.includes(field))).toEqual([]);
      expect(reads).toContain(entry.placeField);
      expect(entry.numbers.map((number) => number.n)).toEqual(entry.numbers.map((_, i) => i + 1));
      const sections = engine.sections.map((section) => section.id);
      expect(entry.parts.flatMap((part) => part.sections).filter((id) => !sections.includes(id))).toEqual([]);
      const finished = engine.finishedMeasurements(initialInput(entry, size));
      // An adjuster's total is shown where the engine gives one.
      const fields = [
        ...entry.finRows.flatMap((row) => [row.field, ...(row.sub ? [row.sub.field] : [])]),
        ...entry.adjusts.map((adjust) => adjust.field),
      ];
      expect(fields.filter((field) => !Number.isFinite(finished[field]))).toEqual([]);
    },
  );

  it.each(
    built.filter((entry) => Object.keys(entry.pieceTags).length > 0).map((entry) => [entry.engineId, entry] as const),
  )("%s: every piece tag names a piece its engine drafts at an offered size", (_id, entry) => {
    const engine = engineOf(entry);
    const missing = new Set(Object.keys(entry.pieceTags));
    for (const size of engine.sizes.filter((each) => !entry.soon?.[each])) {
      for (const input of inputSets(entry, size)) {
        for (const piece of engine.draft(input).pieces) missing.delete(piece.id);
      }
      if (missing.size === 0) break;
    }
    expect([...missing]).toEqual([]);
  });

  it.each([
    ["varsity-jacket-kids", "3M", {}, false],
    ["varsity-jacket-kids", "3M", { smallPockets: true }, true],
    ["varsity-jacket-kids", "6", {}, true],
    ["cardigan-mens", "M", { pockets: true }, true],
    ["cardigan-mens", "M", { pockets: false }, false],
  ])("%s at %s with %j shows pockets: %s", (engineId, size, values, shown) => {
    expect(partsShown(record(engineId), size, values).some((part) => part.id === "pockets")).toBe(shown);
  });

  it.each([
    ["cardigan-womens", { hood: false }, ["body", "sleeves", "hem", "cuffs", "frontBand", "pockets"]],
    ["cardigan-womens", { hood: true }, ["body", "sleeves", "hem", "cuffs", "frontBand", "pockets", "hood", "hoodRim"]],
    ["lounge-pants-adult", { drawstring: false }, ["body", "casing", "cuffs"]],
    ["lounge-pants-adult", { drawstring: true }, ["body", "casing", "cuffs", "drawstring"]],
    ["poncho-circular-womens", { neckBand: false }, ["body"]],
    ["poncho-circular-womens", { neckBand: true }, ["body", "neck"]],
    ["poncho-two-rectangle-womens", {}, ["body", "neck"]],
  ])("%s with %j offers the parts %j", (engineId, values, ids) => {
    expect(partsShown(record(engineId), "M", values).map((part) => part.id)).toEqual(ids);
  });

  it("options start where the table says, a scarf's fringe at its size's own", () => {
    expect(initialOptions(record("beanie-hat"), "M")).toEqual({ brim: "ribbed", crown: "flat" });
    expect(initialOptions(record("cardigan-womens"), "M")).toEqual({ pockets: true, hood: false });
    expect(initialOptions(record("scarf"), "child")).toEqual({ fringe: 3 });
    expect(optionChoices(record("scarf"), "fringe", "child")).toEqual([0, 3]);
    expect(optionChoices(record("wrap"), "fringe", "adult-m")).toEqual([0, 5, 8, 10]);
    // The style's own length is asked for by saying none.
    expect(engineInput(record("skirt-girls"), "8", initialOptions(record("skirt-girls"), "8"))).toEqual({
      size: "8",
      skirtStyle: "aLine",
    });
    expect(optionChoices(record("skirt-girls"), "skirtLength", "8")).toEqual([
      "styleDefault",
      "mini",
      "knee",
      "midi",
      "maxi",
    ]);
    expect(initialOptions(record("zip-hood-hoodie"), "M")).toEqual({
      hoodUp: false,
      letterChest: "",
      letterHood: "",
      letterHoodBack: "",
      letterSleeve: "",
    });
    expect(
      record("zip-hood-hoodie")
        .options?.filter((o) => o.kind === "text")
        .map((o) => o.maxLength),
    ).toEqual([32, 32, 32, 32]);
  });

  it("the varsity jacket's subs: the length 0.75 in less, the sleeve from the centre back neck", () => {
    const [, long, , sleeve] = record("varsity-jacket-mens").finRows;
    expect(long.sub).toEqual({ key: "longSub", field: "J", offset: -0.75 });
    expect(sleeve.sub).toEqual({ key: "sleeveSub", field: "cbnToCuff" });
  });
});

describe("the drawings", () => {
  const drawn = SCREEN_RECORDS.filter((entry) => entry.geometry);

  it.each(drawn.map((entry) => [entry.engineId, entry] as const))(
    "%s: every view draws finite layers of the engine's sections",
    (_id, entry) => {
      const size = middleSize(entry);
      const sections = engineOf(entry).sections.map((section) => section.id);
      for (const view of entry.views) {
        const geometry = entry.geometry!(initialInput(entry, size), view);
        expect(geometry.view).toBe(view);
        expect(Object.values(geometry.bounds).every(Number.isFinite)).toBe(true);
        expect(geometry.layers.map((layer) => layer.section).filter((id) => !sections.includes(id))).toEqual([]);
      }
    },
  );

  it("a drawing of an input the engine refuses throws the engine's error", () => {
    for (const engineId of ["varsity-jacket-mens", "pullover-sweater-mens"]) {
      expect(() => record(engineId).geometry!({ size: "M", measurements: { chest: 4 } }, "front")).toThrow(DraftError);
    }
  });

  it("a right sleeve colour takes the wearer's right sleeve: left of the centre in front, right of it at the back", () => {
    const jacket = record("varsity-jacket-womens");
    for (const [view, sign] of [
      ["front", -1],
      ["back", 1],
    ] as const) {
      const geometry = jacket.geometry!({ size: "M" }, view);
      expect(withRightSleeve(geometry, { sleeves: "#dddbd0" })).toBe(geometry);
      const coloured = withRightSleeve(geometry, { sleeves: "#dddbd0", [RIGHT_SLEEVE]: "#aa1233" });
      const sleeves = coloured.layers.filter((layer) => layer.section === "sleeves" || layer.section === RIGHT_SLEEVE);
      expect(sleeves.length).toBeGreaterThanOrEqual(2);
      for (const layer of sleeves) {
        const x = layer.polygon.reduce((sum, [px]) => sum + px, 0) / layer.polygon.length;
        expect(layer.section, `${view} ${layer.id}`).toBe(Math.sign(x) === sign ? RIGHT_SLEEVE : "sleeves");
      }
    }
  });

  it("a part lights up its sections; the right sleeve's part that section alone", () => {
    const jacket = record("varsity-jacket-kids");
    expect(highlightOf(jacket, "stripes")).toEqual(["stripeA", "stripeB"]);
    expect(highlightOf(jacket, RIGHT_SLEEVE)).toEqual([RIGHT_SLEEVE]);
    expect(highlightOf(jacket, "hood")).toEqual([]);
  });
});

describe("the shared constants and wording", () => {
  it.each([
    [-6.25, -6],
    [6.5, 6],
    [1.234, 1.23],
    [0.254, 0.25],
    [Number.NaN, 0],
  ])("a length adjustment of %s is kept as %s", (value, kept) => {
    expect(clampLengthAdjust(value)).toBe(kept);
  });

  it("length adjusters step by half an inch and stop at the limits", () => {
    expect(stepLengthAdjust(0, 1)).toBe(0.5);
    expect(stepLengthAdjust(-1.25, -1)).toBe(-1.75);
    expect(stepLengthAdjust(5.75, 1)).toBe(6);
    expect(stepLengthAdjust(-6, -1)).toBe(-6);
  });

  it("the wording keys are every key the records name, under the screens' stems", () => {
    expect(
      SCREEN_WORDING_KEYS.filter((key) => !/^pm\.(garment|part|shapes|finish|length|hat\.fit)\./.test(key)),
    ).toEqual([]);
    for (const key of [
      "pm.garment.varsity.name",
      "pm.garment.zipHoodHoodie.buyToo",
      "pm.part.stripes",
      "pm.part.sleeves_right",
      "pm.shapes.chestClear",
      "pm.finish.scarfLong",
      "pm.length.poncho",
      "pm.hat.fit.slouchy",
    ])
      expect(SCREEN_WORDING_KEYS).toContain(key);
    const stems = new Set(SCREEN_RECORDS.map((entry) => entry.key));
    expect(stems.size).toBe(21);
    expect(SCREEN_WORDING_KEYS.filter((key) => key.startsWith("pm.garment."))).toHaveLength(21 * 11);
  });
});
