import { describe, expect, it } from "vitest";
import type { Pattern } from "../../document";
import { findGarmentEngine, garmentEngines } from "../../garments";
import { editRecord, markOneMoreNoStitch, pieceIdOf, recolourStitches, savedGarment } from "../testing/saved-garment";
import { translatePrintEnglish } from "../wording/default-wording";
import { garmentChecks } from "./cache";
import { checkOtherSizes, type SizeIssue } from "./other-sizes";
import { pieceQuantity } from "./pieces";
import { checkSavedGarment } from "./saved-check";
import { sameStable, stableJson } from "./stable-form";

const JACKET = "varsity-jacket-mens";
const jacket = () => savedGarment(JACKET, { size: "M" });
const byId = (charts: readonly Pattern[], id: string) => charts.find((chart) => pieceIdOf(chart) === id)!;
const withBack = (edit: (back: Pattern) => Pattern | void) => () => {
  const charts = jacket();
  const index = charts.findIndex((chart) => pieceIdOf(chart) === "back");
  charts[index] = edit(charts[index]) ?? charts[index];
  return charts;
};
const everyRecord = (changes: Record<string, unknown>) => () => {
  const charts = jacket();
  for (const chart of charts) editRecord(chart, changes);
  return charts;
};
const issue = (code: SizeIssue["code"], message: string, pieceId?: string) => ({
  code,
  message,
  ...(pieceId && { pieceId }),
});

describe("the stable comparison form", () => {
  it("sorts the keys of plain objects at every depth and keeps arrays in order", () => {
    const a = { b: 1, a: { d: 2, c: [{ z: 1, y: 2 }] } };
    const b = { a: { c: [{ y: 2, z: 1 }], d: 2 }, b: 1 };
    expect(sameStable(a, b)).toBe(true);
    expect(stableJson(a)).toBe('{"a":{"c":[{"y":2,"z":1}],"d":2},"b":1}');
    expect(sameStable([1, 2], [2, 1])).toBe(false);
    expect(stableJson(JSON.parse('{"__proto__":{"x":1},"a":0}'))).toBe('{"__proto__":{"x":1},"a":0}');
  });
});

describe("the saved garment checks on a men's varsity jacket in M", () => {
  it("passes the jacket as saved, with every size of the engine for grading", () => {
    const charts = jacket();
    const check = checkSavedGarment(charts)!;
    expect(check).toMatchObject({ standardBasis: false, editedGauge: false });
    expect(check.made.draft).toMatchObject({ size: "M", pieceCount: 15 });
    const other = checkOtherSizes(charts);
    expect(other).toMatchObject({
      available: true,
      garmentId: JACKET,
      currentSize: "M",
      sizes: findGarmentEngine(JACKET)!.sizes,
      removedPieceIds: [],
      input: { size: "M", chartOrientation: "asWorn" },
      colors: { body: { name: "Navy", hex: "#181846" }, sleeves: { name: "Oat", hex: "#dddbd0" } },
    });
    if (other.available) expect([...other.saved.keys()]).toEqual(charts.map(pieceIdOf));
  });

  it("redrafts a garment saved without its input from the size alone", () => {
    const charts = everyRecord({ input: undefined })();
    expect(checkSavedGarment(charts)).toMatchObject({ standardBasis: true, editedGauge: false });
    expect(checkOtherSizes(charts)).toEqual({
      available: false,
      sizes: [],
      reason: issue("missingInput", "This garment has no saved drafting measurements. Print this size instead."),
    });
  });

  const editedGauge = withBack((back) => ({ ...back, gauge: { ...back.gauge!, stitchesPer4in: 15 } }));
  const shaping = "This piece has edited shaping or missing stitches. Print this size instead.";
  const badQty = "The piece quantity is invalid.";
  const notOneDraft = "The pieces do not share one saved garment draft. Print this size instead.";
  const noDefinition = "Other sizes are unavailable for this garment definition.";
  it.each<[string, () => (Pattern | null)[], { editedGauge: boolean } | null, object | null]>([
    ["recoloured stitches", withBack(recolourStitches), { editedGauge: false }, null],
    ["one more no-stitch cell", withBack(markOneMoreNoStitch), null, issue("editedShape", shaping, "back")],
    [
      "an edited gauge",
      editedGauge,
      { editedGauge: true },
      issue("editedShape", "This piece has edited dimensions or gauge. Print this size instead.", "back"),
    ],
    ["a quantity of 0", withBack((back) => editRecord(back, { qty: 0 })), null, issue("editedShape", badQty, "back")],
    [
      "a quantity of 10001",
      withBack((back) => editRecord(back, { qty: 10001 })),
      null,
      issue("editedShape", badQty, "back"),
    ],
    [
      "a quantity that is text",
      withBack((back) => editRecord(back, { qty: "1" })),
      null,
      issue("editedShape", badQty, "back"),
    ],
    [
      "edited shaping metadata",
      withBack((back) => editRecord(back, { landmarks: [] })),
      null,
      issue("editedShape", "This piece has edited shaping metadata. Print this size instead.", "back"),
    ],
    ["an unknown garment", everyRecord({ garmentId: "sock" }), null, issue("unavailableDefinition", noDefinition)],
    [
      "a garment that is coming soon",
      everyRecord({ garmentId: "pullover-sweater-kids-newborn", size: "NB", input: { size: "NB" } }),
      null,
      issue("unavailableDefinition", noDefinition),
    ],
    [
      "records of two sizes",
      () => {
        const charts = jacket();
        editRecord(byId(charts, "collar"), { size: "L", input: { size: "L", chartOrientation: "asWorn" } });
        return charts;
      },
      null,
      issue("conflictingInput", notOneDraft),
    ],
    [
      "a saved size its input disagrees with",
      everyRecord({ input: { size: "L", chartOrientation: "asWorn" } }),
      null,
      issue("conflictingInput", "The saved size and drafting measurements disagree. Print this size instead."),
    ],
    [
      "two inputs",
      withBack((back) => editRecord(back, { input: { size: "M", lengthAdjust: 1 } })),
      null,
      issue("conflictingInput", notOneDraft),
    ],
    [
      "a piece id twice",
      withBack((back) => editRecord(back, { pieceId: "collar" })),
      null,
      issue("conflictingInput", notOneDraft),
    ],
    [
      "a piece that could not be read",
      () => [...jacket().slice(1), null],
      null,
      issue("damagedPiece", "Other sizes need every garment piece to be readable."),
    ],
    [
      "lost section colours",
      withBack((back) => editRecord(back, { sectionByColumn: ["body"] })),
      { editedGauge: false },
      issue("missingInput", "Saved section colours are missing. Print this size instead.", "back"),
    ],
    [
      "a piece the draft does not make",
      withBack((back) => editRecord(back, { pieceId: "hood" })),
      null,
      issue("damagedPiece", "A saved piece has no matching construction data."),
    ],
    [
      "an input that cannot be drafted",
      everyRecord({ input: { size: "M", chartOrientation: "asWorn", lengthAdjust: 7 } }),
      null,
      issue("draftFailed", "The saved measurements cannot be drafted safely. Print this size instead."),
    ],
  ])("%s", (_, charts, saved, reason) => {
    const pieces = charts();
    const check = checkSavedGarment(pieces);
    if (saved) expect(check).toMatchObject({ standardBasis: false, ...saved });
    else expect(check).toBeNull();
    const other = checkOtherSizes(pieces);
    if (reason) expect(other).toEqual({ available: false, sizes: [], reason });
    else expect(other.available).toBe(true);
  });

  it("has a catalogue text for every issue code, which is what users read", () => {
    const codes: SizeIssue["code"][] = [
      "damagedPiece",
      "missingInput",
      "conflictingInput",
      "unavailableDefinition",
      "editedShape",
      "draftFailed",
    ];
    for (const code of codes)
      expect(translatePrintEnglish(`print.sizes.issue.${code}`)).toMatch(/ instead\.$|excluded\.$/);
  });

  it("reads a piece's quantity: 1 without one, 0 to 10000, and refuses anything else", () => {
    const [back] = jacket();
    expect(pieceQuantity(back)).toBe(1);
    for (const qty of [0, 10000]) {
      editRecord(back, { qty });
      expect(pieceQuantity(back)).toBe(qty);
    }
    editRecord(back, { qty: undefined });
    expect(pieceQuantity(back)).toBe(1);
    for (const qty of [10001, -1, 1.5, "2", null]) {
      editRecord(back, { qty });
      expect(() => pieceQuantity(back)).toThrow(new RangeError("invalid garment piece quantity"));
    }
    expect(pieceQuantity({ ...back, extensions: {} })).toBe(1);
  });

  it("takes edited quantities and names only when asked, 1 to 10000", () => {
    const charts = jacket();
    editRecord(byId(charts, "sleeve"), { qty: 3, pieceName: "Long sleeve" });
    expect(checkSavedGarment(charts)).toBeNull();
    const { made } = checkSavedGarment(charts, { allowQuantityEdits: true })!;
    expect(made.draft.pieces.find((piece) => piece.id === "sleeve")!.qty).toBe(3);
    expect(made.draft.pieceCount).toBe(16);
    expect(made.patterns.assembly.pieces.find((row) => row.pieceId === "sleeve")).toEqual({
      name: "Long sleeve",
      qty: 3,
      pieceId: "sleeve",
    });
    for (const qty of [0, 10001]) {
      editRecord(byId(charts, "sleeve"), { qty });
      expect(checkSavedGarment(charts, { allowQuantityEdits: true })).toBeNull();
    }
  });

  it("drops a deleted optional piece from the redraft with allowRemovedPieces and lists it for grading", () => {
    const charts = jacket().filter((chart) => pieceIdOf(chart) !== "pocket_welt");
    expect(checkSavedGarment(charts)).toBeNull();
    const partial = checkSavedGarment(charts, { allowPartial: true })!;
    expect(partial.made.patterns.pieces.map(({ piece }) => piece.id)).toContain("pocket_welt");
    const { made } = checkSavedGarment(charts, { allowRemovedPieces: true })!;
    expect(made.patterns.pieces.map(({ piece }) => piece.id)).not.toContain("pocket_welt");
    expect(made.draft.pieces.map((piece) => piece.id)).not.toContain("pocket_welt");
    expect(made.draft.pieceCount).toBe(13);
    const { assembly } = made.patterns;
    expect(assembly.pieces.map((row) => row.pieceId)).not.toContain("pocket_welt");
    expect(assembly.steps.map((step) => step.key)).not.toContain("assembly.pockets");
    expect(assembly.sewnPieceIds).toEqual([
      "back",
      "front_left",
      "front_right",
      "sleeve",
      "cuff",
      "waistband",
      "collar",
      "snap_band",
    ]);
    expect(checkOtherSizes(charts)).toMatchObject({ available: true, removedPieceIds: ["pocket_welt"] });
  });

  it("refuses a bust companion saved without its main piece", () => {
    const womens = savedGarment("varsity-jacket-womens", { size: "M", cup: "D" });
    expect(womens.map(pieceIdOf)).toContain("front_left_bust");
    expect(checkSavedGarment(womens)).not.toBeNull();
    const options = { allowRemovedPieces: true };
    const withoutFront = womens.filter((chart) => pieceIdOf(chart) !== "front_left");
    expect(checkSavedGarment(withoutFront, options)).toBeNull();
    const withoutBoth = withoutFront.filter((chart) => pieceIdOf(chart) !== "front_left_bust");
    expect(checkSavedGarment(withoutBoth, options)).not.toBeNull();
    expect(checkOtherSizes(withoutBoth)).toMatchObject({
      available: true,
      removedPieceIds: ["front_left", "front_left_bust"],
    });
  });

  it("never changes the saved records it reads", () => {
    const charts = jacket();
    const before = charts.map((chart) => stableJson(chart.extensions));
    checkSavedGarment(charts, { allowRemovedPieces: true });
    checkOtherSizes(charts);
    expect(charts.map((chart) => stableJson(chart.extensions))).toEqual(before);
  });

  it("checks again only when a piece or its revision changes", () => {
    const charts = jacket();
    const checks = garmentChecks();
    const pieces = charts.map((chart) => ({ chart, revision: 1 }));
    const first = checks.savedGarment(pieces);
    expect(first).not.toBeNull();
    expect(checks.savedGarment(charts.map((chart) => ({ chart, revision: 1 })))).toBe(first);
    expect(checks.otherSizes(pieces)).toBe(checks.otherSizes(pieces));
    markOneMoreNoStitch(charts[0]);
    expect(checks.savedGarment(pieces)).toBe(first);
    expect(checks.savedGarment(charts.map((chart, i) => ({ chart, revision: i === 0 ? 2 : 1 })))).toBeNull();
    expect(checks.savedGarment(pieces, { allowPartial: true })).toBeNull();
  });
});

describe("every garment the pattern maker drafts", () => {
  it.each(garmentEngines.filter((engine) => engine.status !== "comingSoon").map((engine) => [engine.id, engine]))(
    "%s passes both checks as saved, at its smallest and largest size",
    (_, engine) => {
      for (const size of [engine.sizes[0], engine.sizes[engine.sizes.length - 1]]) {
        const charts = savedGarment(engine.id, { size });
        expect(checkSavedGarment(charts)).toMatchObject({ standardBasis: false, editedGauge: false });
        expect(checkOtherSizes(charts)).toMatchObject({ available: true, currentSize: size, removedPieceIds: [] });
      }
    },
  );
});
