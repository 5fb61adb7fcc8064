import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { readChartSizing } from "./worksheet";

/** Values a chart file may hold where a worksheet's field belongs. */
const strange = fc.oneof(
  fc.anything({ withNullPrototype: true, withObjectString: true }),
  fc.constantFrom(Number.NaN, 1e309, -0, 0, 65_536, 1.5, "", "__proto__", null),
  fc.array(fc.constant({ id: "a", label: "a", width: 1, length: 1 }), { minLength: 30, maxLength: 40 }),
);
const PROTOTYPE_KEYS = ["__proto__", "constructor", "prototype", "toString"];

/** A record from parsed text, so "__proto__" is an own key as in a file. */
const parsed = (fields: Record<string, unknown>): unknown => {
  try {
    return JSON.parse(JSON.stringify(fields));
  } catch {
    return fields;
  }
};

const size = fc.record(
  {
    id: fc.oneof(fc.string({ maxLength: 3 }), strange),
    label: fc.oneof(fc.string({ maxLength: 3 }), strange),
    width: fc.oneof(fc.double(), strange),
    length: fc.oneof(fc.double(), strange),
    body: fc.oneof(fc.dictionary(fc.constantFrom(...PROTOTYPE_KEYS, "bust"), fc.oneof(fc.double(), strange)), strange),
  },
  { requiredKeys: [] },
);

/** Worksheets near a sound one: every field sometimes right, sometimes strange, keys sometimes the prototype's. */
const worksheet = fc
  .record(
    {
      version: fc.oneof(fc.constant(1), strange),
      table: fc.oneof(
        fc.record({ id: fc.oneof(fc.constant("custom"), strange), sizes: fc.array(size, { maxLength: 4 }) }),
        strange,
      ),
      currentSize: fc.oneof(fc.string({ maxLength: 3 }), strange),
      backgrounds: fc.oneof(
        fc.dictionary(fc.constantFrom(...PROTOTYPE_KEYS, "0", "1"), fc.oneof(fc.nat(70_000), strange)),
        strange,
      ),
      layerPieces: fc.oneof(fc.boolean(), strange),
    },
    { requiredKeys: [] },
  )
  .chain((fields) => fc.constantFrom<unknown>(fields, parsed(fields)));

/** Sound worksheets, so the reader is seen to accept as well as refuse. */
const sound = fc.uniqueArray(fc.string({ minLength: 1, maxLength: 5 }), { minLength: 1, maxLength: 5 }).map((ids) => ({
  version: 1,
  table: { id: "custom", sizes: ids.map((id, i) => ({ id, label: `Size ${i}`, width: i + 1, length: i + 2 })) },
  currentSize: ids[0],
  backgrounds: { "0": 1 },
}));

describe("readChartSizing over strange values", () => {
  it("gives a record or nothing, never throws, and leaves Object.prototype alone", () => {
    const before = Object.getOwnPropertyNames(Object.prototype).sort();
    let read = 0;
    fc.assert(
      fc.property(fc.oneof(sound, worksheet, strange), (value) => {
        const record = readChartSizing(value);
        if (record !== undefined) {
          read++;
          expect(record.version).toBe(1);
          expect(record.table.sizes.some((s) => s.id === record.currentSize)).toBe(true);
          expect(readChartSizing(JSON.parse(JSON.stringify(record)))).toEqual(record);
        }
        expect(Object.getOwnPropertyNames(Object.prototype).sort()).toEqual(before);
        expect(({} as Record<string, unknown>).polluted).toBeUndefined();
      }),
      { numRuns: 2000 },
    );
    expect(read).toBeGreaterThan(100);
  });
});
