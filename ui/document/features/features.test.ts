import { describe, expect, it } from "vitest";
import fc from "fast-check";
import { ChartDocument } from "../chart-document/document";
import { reorderPalette, updatePaletteEntry } from "../commands/palette-commands";
import { chart, errorCode, key } from "../testing/fixtures";
import {
  COLOR_CHECK_KEY,
  colorPairKey,
  dismissColorPair,
  dismissedPairs,
  liveDismissedPairs,
  restoreColorPair,
} from "./color-check";
import { FILET_YARN_KEY, filetYarn, setFiletYarnAmount } from "./filet";
import { decodeRle1, encodeRle1 } from "./rle1";

describe("Rle1 arrays", () => {
  it("round-trip any array in maximal runs", () => {
    fc.assert(
      fc.property(fc.array(fc.integer({ min: 0, max: 3 }), { maxLength: 40 }), (values) => {
        const encoded = encodeRle1(values);
        expect(Array.from(decodeRle1(encoded, values.length)!)).toEqual(values);
        for (let k = 2; k < encoded.d.length; k += 2) expect(encoded.d[k]).not.toBe(encoded.d[k - 2]);
      }),
    );
  });

  it.each([
    [{ e: "rle1", d: [5, 3, 6, 9, "x", "y"] }, 65535, [5, 5, 5, 6]],
    [{ e: "rle1", d: [7, 2] }, 65535, [7, 7, 0, 0]],
    [{ e: "rle1", d: [7, 0] }, 65535, undefined],
    [{ e: "rle1", d: [2, 1] }, 1, undefined],
    [{ e: "rle2", d: [] }, 65535, undefined],
    [{ e: "rle1", d: "1,1" }, 65535, undefined],
  ])("decodes %j into 4 values of at most %i as %j", (record, largest, expected) => {
    const got = decodeRle1(record, 4, largest);
    expect(got && Array.from(got)).toEqual(expected);
  });
});

describe("filet yarn", () => {
  it("takes the lowest-ordered entry until a reorder stores its key, so the yarn stays the same entry", () => {
    const doc = new ChartDocument(chart({ craft: "filet" }));
    expect(filetYarn(doc.pattern)?.key).toBe(1);
    doc.execute(reorderPalette([key(3)]));
    expect([doc.pattern.extensions[FILET_YARN_KEY], filetYarn(doc.pattern)?.key]).toEqual([1, 1]);
    doc.undo();
    expect(FILET_YARN_KEY in doc.pattern.extensions).toBe(false);
  });

  it("sets the yarn amount on the yarn entry and pins its key", () => {
    const doc = new ChartDocument(chart({ craft: "filet" }));
    doc.execute(setFiletYarnAmount(4));
    expect(doc.pattern.palette[0].yarn).toEqual({ skeinsNeeded: 4, skeinsNeededOverride: true });
    expect(doc.pattern.extensions[FILET_YARN_KEY]).toBe(1);
    expect(doc.execute(setFiletYarnAmount(4))).toBe(false);
  });

  it.each([2.5, -1, Number.NaN])("refuses the amount %d", (amount) => {
    const doc = new ChartDocument(chart({ craft: "filet" }));
    expect(() => doc.execute(setFiletYarnAmount(amount))).toThrow("Invalid skein amount.");
  });

  it("does nothing on a chart that is not filet", () => {
    expect(new ChartDocument(chart({ craft: "crossStitch" })).execute(setFiletYarnAmount(3))).toBe(false);
  });
});

describe("colour-check dismissals", () => {
  it("stores the pair low key first with its colours", () => {
    const doc = new ChartDocument(chart());
    doc.execute(dismissColorPair(3, 1));
    const [pair] = dismissedPairs(doc.pattern);
    expect(pair).toMatchObject({ a: 1, b: 3 });
    expect(liveDismissedPairs(doc.pattern)).toEqual(new Set([colorPairKey(3, 1)]));
  });

  it("flags a pair again once a colour changes, and drops the stale entry on the next dismissal", () => {
    const doc = new ChartDocument(chart());
    doc.execute(dismissColorPair(1, 3));
    doc.execute(updatePaletteEntry(key(3), { rgb: { r: 250, g: 0, b: 0 } }));
    expect(liveDismissedPairs(doc.pattern).size).toBe(0);
    doc.execute(dismissColorPair(1, 2));
    expect(dismissedPairs(doc.pattern).map((p) => [p.a, p.b])).toEqual([[1, 2]]);
  });

  it("refuses a key that is not in the palette", () => {
    const doc = new ChartDocument(chart());
    expect(errorCode(() => doc.execute(dismissColorPair(1, 9)))).toBe("UNKNOWN_PALETTE_KEY");
    expect(() => doc.execute(dismissColorPair(2, 2))).toThrow("Cannot dismiss pair 2/2: not two palette colours.");
  });

  it("restoring the last pair removes the record; restoring an absent pair changes nothing", () => {
    const doc = new ChartDocument(chart());
    doc.execute(dismissColorPair(1, 2));
    expect(doc.execute(restoreColorPair(1, 3))).toBe(false);
    doc.execute(restoreColorPair(2, 1));
    expect(COLOR_CHECK_KEY in doc.pattern.extensions).toBe(false);
  });
});
