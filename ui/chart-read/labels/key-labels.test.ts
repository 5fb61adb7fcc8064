import { describe, expect, it } from "vitest";
import type { OcrText, RgbaPicture } from "../../base/services/types";
import type { ChartKeyEntry, ChartRead, Quad } from "../types";
import { applyOcrLabels, cropLabel, createKeyLabelReader, withoutKeyLetter, type KeyLabelRow } from "./key-labels";

const entry = (labelQuad?: Quad): ChartKeyEntry => ({
  symbolBitmap: null,
  color: { r: 0, g: 0, b: 0 },
  fromKey: true,
  count: 1,
  labelQuad,
});

const rect = (x0: number, y0: number, x1: number, y1: number): Quad => [
  { x: x0, y: y0 },
  { x: x1, y: y0 },
  { x: x1, y: y1 },
  { x: x0, y: y1 },
];

/** A 10 × 8 frame whose pixel (x, y) has red x and green y. */
function frame(): RgbaPicture {
  const data = new Uint8Array(10 * 8 * 4);
  for (let y = 0; y < 8; y++) for (let x = 0; x < 10; x++) data.set([x, y, 0, 255], (y * 10 + x) * 4);
  return { width: 10, height: 8, data };
}

describe("applyOcrLabels", () => {
  it.each([
    [
      "a read of 0.5 names the entry, trimmed",
      [{ index: 1, text: "  Navy blue 12 ", confidence: 0.5 }],
      [undefined, "Navy blue 12"],
    ],
    ["a read of 0.49 names nothing", [{ index: 0, text: "Navy", confidence: 0.49 }], [undefined, undefined]],
    ["text of only spaces names nothing", [{ index: 0, text: "   ", confidence: 0.99 }], [undefined, undefined]],
    ["an index past the list is passed over", [{ index: 2, text: "Red", confidence: 0.9 }], [undefined, undefined]],
    [
      "a confidence that is not a number names nothing",
      [{ index: 0, text: "Red", confidence: NaN }],
      [undefined, undefined],
    ],
    [
      "a later result for the same index wins",
      [
        { index: 0, text: "Red", confidence: 0.9 },
        { index: 0, text: "Rose", confidence: 0.8 },
      ],
      ["Rose", undefined],
    ],
  ])("%s", (_name, results, labels) => {
    const entries = [entry(), entry()];
    const labelled = applyOcrLabels(entries, results);
    expect(labelled.map((e) => e.label)).toEqual(labels);
    expect(entries.every((e) => e.label === undefined)).toBe(true);
  });

  it("takes another threshold", () => {
    expect(
      applyOcrLabels([entry()], [{ index: 0, text: "Red", confidence: 0.3 }], { minConfidence: 0.2 })[0].label,
    ).toBe("Red");
  });
});

describe("withoutKeyLetter", () => {
  it.each([
    ["ATan", "A", "Tan"],
    ["BTan2", "B", "Tan2"],
    ["C 310 Black", "C", "310 Black"],
    ["AA Rose", "AA", "Rose"],
    ["D3", "D", "3"],
    ["Amber", "A", "Amber"],
    ["A", "A", "A"],
    ["Tan", "B", "Tan"],
  ])("%s after the key's %s reads %s", (label, letter, name) => {
    expect(withoutKeyLetter(label, letter)).toBe(name);
  });
});

describe("cropLabel", () => {
  it("copies the whole pixels the area spans", () => {
    const crop = cropLabel(frame(), rect(2.5, 1.2, 4.1, 3))!;
    expect([crop.width, crop.height]).toEqual([3, 2]);
    expect(Array.from(crop.data.subarray(0, 4))).toEqual([2, 1, 0, 255]);
    expect(Array.from(crop.data.subarray(20, 24))).toEqual([4, 2, 0, 255]);
  });

  it("cuts an area to the frame and has nothing for one wholly outside", () => {
    const cut = cropLabel(frame(), rect(8, -3, 14, 2))!;
    expect([cut.width, cut.height]).toEqual([2, 2]);
    expect(cropLabel(frame(), rect(10, 0, 16, 4))).toBeNull();
    expect(cropLabel(frame(), rect(-6, -4, 0, 0))).toBeNull();
  });
});

describe("createKeyLabelReader", () => {
  /** A reader over rows the test changes, answering each crop when told. */
  function setUp(rows: KeyLabelRow[]) {
    const pending: { crop: RgbaPicture; answer: (read: OcrText | null) => void }[] = [];
    const names: [number, string][] = [];
    const reader = createKeyLabelReader({
      ocr: {
        readTextCrop: (crop) => new Promise<OcrText | null>((answer) => pending.push({ crop, answer })),
      },
      currentRow: (index) => rows[index],
      setName: (index, name) => {
        names.push([index, name]);
        rows[index] = { ...rows[index], name };
      },
    });
    return { reader, pending, names, rows };
  }

  const untouched = (n: number): KeyLabelRow => ({ name: `Color ${n}`, nameTouched: false });
  const read = (key: ChartKeyEntry[]) => ({ key }) as unknown as ChartRead;
  const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

  it("sends each labelled row once per result, all at once, and again after a new result", async () => {
    const { reader, pending, names, rows } = setUp([
      untouched(1),
      untouched(2),
      { name: "Mine", nameTouched: true },
      { name: "Color 4", nameTouched: false, empty: true },
      untouched(5),
      untouched(6),
    ]);
    const first = read([
      entry(rect(1, 1, 5, 3)),
      entry(),
      entry(rect(1, 1, 5, 3)),
      entry(rect(1, 1, 5, 3)),
      entry(rect(20, 0, 30, 4)),
      entry(rect(0, 4, 9, 8)),
    ]);
    reader.read(first, rows, frame());
    // Rows 1 and 6: row 2 has no label area, 3 a typed name, 4 is empty, 5 lies outside the frame.
    expect(pending.map((p) => [p.crop.width, p.crop.height])).toEqual([
      [4, 2],
      [9, 4],
    ]);
    reader.read(first, rows, frame());
    expect(pending).toHaveLength(2);

    pending[0].answer({ text: "ANavy blue 12", confidence: 0.96 });
    pending[1].answer(null);
    await settle();
    // The key letter printed before the name (A for the first row) is not part of it.
    expect(names).toEqual([[0, "Navy blue 12"]]);

    // A failed row is not tried again for the same result; a new result sends it.
    reader.read(first, rows, frame());
    expect(pending).toHaveLength(2);
    reader.read(read([...first.key]), rows, frame());
    expect(pending).toHaveLength(4);
  });

  it("keeps a name typed before the answer, a read under 0.5 and answers after the screen has gone", async () => {
    const { reader, pending, names, rows } = setUp([untouched(1), untouched(2), untouched(3)]);
    const quad = rect(0, 0, 4, 4);
    reader.read(read([entry(quad), entry(quad), entry(quad)]), rows, frame());
    rows[0] = { name: "Sky", nameTouched: true };
    pending[0].answer({ text: "Navy", confidence: 0.99 });
    pending[1].answer({ text: "Rose", confidence: 0.49 });
    await settle();
    expect(names).toEqual([]);
    expect(rows.map((r) => r.name)).toEqual(["Sky", "Color 2", "Color 3"]);
    reader.dispose();
    pending[2].answer({ text: "Gold", confidence: 0.99 });
    await settle();
    expect(names).toEqual([]);
  });
});
