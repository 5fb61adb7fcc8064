import { describe, expect, it } from "vitest";
import type { GarmentInput } from "../framework";
import { findGarmentEngine } from "../registry";
import {
  dressLayers,
  hatLayers,
  isRibbedLayer,
  loungePantsLayers,
  marksOf,
  overallsLayers,
  pantsMarks,
  ponchoLayers,
  ridgeLines,
  scarfLayers,
  skirtLayers,
  dressMarks,
  skirtMarks,
  type LayersGeometry,
} from "./index";

type Adapter = (engineId: string, input: GarmentInput, view?: "front" | "back") => LayersGeometry;
const layerOf = (geometry: LayersGeometry, id: string) => geometry.layers.find((layer) => layer.id === id)!;

const PANTS = ["waist", "hip", "rise", "inseam", "thigh", "knee", "ankle"];
const PONCHO = ["headCircumference", "crossBack", "neckToWrist", "backWaistLength", "chest"];
const DRESS = ["bust", "waist", "hips", "crossBack", "armholeDepth", "backWaistLength", "skirtLength", "hipDepth"];

/** Each family's engines, their adapter, views and the numbered measurements their marks give. */
const FAMILIES: readonly [string, Adapter, readonly ("front" | "back")[], readonly string[]][] = [
  ["beanie-hat", hatLayers, ["front"], ["headCircumference"]],
  ["slouchy-hat", hatLayers, ["front"], ["headCircumference"]],
  ["earflap-hat", hatLayers, ["front"], ["headCircumference"]],
  ["scarf", scarfLayers, ["front"], ["width", "length"]],
  ["infinity", scarfLayers, ["front"], ["width", "length"]],
  ["wrap", scarfLayers, ["front"], ["width", "length"]],
  ...["kids", "womens", "mens"].flatMap((shape): [string, Adapter, ("front" | "back")[], string[]][] => [
    [`poncho-two-rectangle-${shape}`, ponchoLayers, ["front"], PONCHO],
    [`poncho-circular-${shape}`, ponchoLayers, ["front"], PONCHO],
  ]),
  ["lounge-pants-adult", loungePantsLayers, ["front"], PANTS],
  ["lounge-pants-kids", loungePantsLayers, ["front"], PANTS],
  ["skirt-womens", skirtLayers, ["front", "back"], ["waist", "hip", "hipDepth"]],
  ["skirt-girls", skirtLayers, ["front", "back"], ["waist", "hip", "hipDepth"]],
  ["fit-flare-dress-womens", dressLayers, ["front", "back"], DRESS],
  ["fit-flare-dress-girls", dressLayers, ["front", "back"], DRESS],
  ["overalls-adult", overallsLayers, ["front", "back"], PANTS],
  ["overalls-kids", overallsLayers, ["front", "back"], PANTS],
];

describe("the family marks", () => {
  const cases = FAMILIES.flatMap(([id, adapter, views, fields]) => {
    const { sizes } = findGarmentEngine(id)!;
    return [sizes[0], sizes[sizes.length - 1]].flatMap((size) =>
      views.map((view) => [`${id} ${size} ${view}`, adapter(id, { size }, view), fields] as const),
    );
  });

  it.each(cases)("%s: a mark for every number, its points within the bounds", (_, geometry, fields) => {
    const marks = marksOf(geometry);
    expect(Object.keys(marks).sort()).toEqual([...fields].sort());
    const { minX, minY, maxX, maxY } = geometry.bounds;
    const outside = Object.entries(marks).flatMap(([field, mark]) =>
      mark.pts
        .filter(([x, y]) => !(x >= minX - 1e-9 && x <= maxX + 1e-9 && y >= minY - 1e-9 && y <= maxY + 1e-9))
        .map(() => field),
    );
    expect(outside).toEqual([]);
    const chips = Object.values(marks).map((mark) => mark.chip);
    expect(chips.every(([x, y]) => x >= minX - 0.3 && x <= maxX + 0.3 && y >= minY - 0.3 && y <= maxY + 0.3)).toBe(
      true,
    );
  });

  it("draws none from a geometry without its landmarks", () => {
    const strip = (geometry: LayersGeometry) => ({ ...geometry, pants: undefined, dress: undefined, skirt: undefined });
    expect(pantsMarks(strip(loungePantsLayers("lounge-pants-kids", { size: "6" })))).toEqual({});
    expect(pantsMarks(strip(overallsLayers("overalls-kids", { size: "6" })))).toEqual({});
    expect(dressMarks(strip(dressLayers("fit-flare-dress-girls", { size: "8" })))).toEqual({});
    expect(skirtMarks(strip(skirtLayers("skirt-girls", { size: "8" })))).toEqual({});
  });

  it("keeps the legs' landmarks on the geometry for the marks", () => {
    const pants = loungePantsLayers("lounge-pants-adult", { size: "M", drawstring: true });
    expect(pants.pants!.cordBottomY).toBeLessThan(pants.pants!.waistY);
    expect(marksOf(pants).rise.pts).toEqual([
      [0, pants.pants!.topY],
      [0, pants.pants!.forkY],
    ]);
  });
});

describe("the family rules", () => {
  const ribbed = (geometry: LayersGeometry) => geometry.layers.filter(isRibbedLayer).map((layer) => layer.id);
  /** Whether every ridge of a band runs up and down: across a band lying along the x axis. */
  const upright = (geometry: LayersGeometry, id: string) =>
    ridgeLines(layerOf(geometry, id)).every(([[x0], [x1]]) => Math.abs(x0 - x1) < 1e-9);

  it("ribs the hat brim across it, never the edging", () => {
    const beanie = hatLayers("beanie-hat", { size: "M" });
    expect(ribbed(beanie)).toEqual(["hat_brim"]);
    expect(upright(beanie, "hat_brim")).toBe(true);
    expect(ribbed(hatLayers("earflap-hat", { size: "M" }))).toEqual([]);
  });

  it("draws the scarf's fringe unoutlined and shades the part behind the neck", () => {
    const scarf = scarfLayers("scarf", { size: "adult-m" });
    expect(scarf.layers.filter((layer) => layer.outline === false).map((layer) => layer.id)).toEqual([
      "fringe_-1",
      "fringe_1",
    ]);
    expect(layerOf(scarf, "worn-back").shade).toBe(0.78);
    expect(ribbed(scarf)).toEqual([]);
  });

  it("ribs the poncho's neck only round the circle", () => {
    expect(ribbed(ponchoLayers("poncho-circular-kids", { size: "6" }))).toEqual(["neck_band"]);
    expect(ribbed(ponchoLayers("poncho-two-rectangle-kids", { size: "6" }))).toEqual([]);
  });

  it("ribs the pants' cuffs across them, not the casing or the drawstring", () => {
    const pants = loungePantsLayers("lounge-pants-adult", { size: "M", drawstring: true });
    expect(ribbed(pants)).toEqual(["cuff_-1", "cuff_1"]);
    expect(upright(pants, "cuff_1") && upright(pants, "cuff_-1")).toBe(true);
  });

  it("ribs the skirt's waistband and nothing of a dress", () => {
    expect(ribbed(skirtLayers("skirt-womens", { size: "M" }, "back"))).toEqual(["skirt_waistband"]);
    expect(ribbed(dressLayers("fit-flare-dress-womens", { size: "M" }))).toEqual([]);
    expect(dressLayers("fit-flare-dress-womens", { size: "M" }).dress!.topY).toBeGreaterThan(0);
  });

  it("ribs the overalls' waistband and cuffs across them and draws the buttons as snaps", () => {
    const front = overallsLayers("overalls-adult", { size: "M" });
    expect(ribbed(front)).toEqual(["cuff_-1", "cuff_1", "waistband_front"]);
    expect(["cuff_1", "waistband_front"].every((id) => upright(front, id))).toBe(true);
    expect(front.snaps).toHaveLength(2);
    expect(ribbed(overallsLayers("overalls-adult", { size: "M" }, "back"))).toEqual([
      "cuff_-1",
      "cuff_1",
      "waistband_back",
    ]);
  });

  it("refuses an engine of another family", () => {
    expect(() => hatLayers("scarf", { size: "M" })).toThrow("Not a hat: scarf");
    expect(() => dressLayers("skirt-womens", { size: "M" })).toThrow("Not a dress: skirt-womens");
  });
});
