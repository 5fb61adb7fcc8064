import { describe, expect, it } from "vitest";
import {
  checkStashEntry,
  decodeStashFile,
  newOwnId,
  normalizeLots,
  ownedSkeins,
  readStashSettings,
  stashFileText,
  unlabelledSkeins,
  type StashEntry,
} from "..";
import { NewerFileVersionError } from "../errors";

const own = (fields: Record<string, unknown> = {}) => ({
  id: "own:1",
  kind: "own",
  name: "Leftover red",
  rgb: { r: 200, g: 10, b: 20 },
  count: 2,
  ...fields,
});

describe("stash entries", () => {
  it.each([
    ["0123 stored as text", "0123"],
    ["123 stored as a number", 123],
    ["#123 with blanks", "  # 123 "],
  ])("a library entry of line x with code %s reads back as 123 and lib:x:123, whatever id was stored", (_, code) => {
    expect(checkStashEntry({ id: "lib:other:9", kind: "library", lineId: " x ", code, count: 1 })).toEqual({
      id: "lib:x:123",
      kind: "library",
      lineId: "x",
      code: "123",
      count: 1,
    });
  });

  it.each([
    ["count 0", own({ count: 0 })],
    ["count 1000", own({ count: 1000 })],
    ["count 2.5", own({ count: 2.5 })],
    ["a name of 81 characters that would trim to 79", own({ name: ` ${"n".repeat(79)} ` })],
    ["a blank name", own({ name: "   " })],
    ["an id without own:", own({ id: "mine:1" })],
    ["an id of 81 characters", own({ id: `own:${"x".repeat(77)}` })],
    ["a colour channel of 256", own({ rgb: { r: 256, g: 0, b: 0 } })],
    ["a colour of fractions", own({ rgb: { r: 1.5, g: 0, b: 0 } })],
    ["a line id of 121 characters", { kind: "library", lineId: "l".repeat(121), code: "1", count: 1 }],
    ["a code of 41 characters", { kind: "library", lineId: "x", code: "1".repeat(41), count: 1 }],
    ["another kind", own({ kind: "shop" })],
    ["a list", [own()]],
  ])("drops an entry with %s", (_, entry) => {
    expect(checkStashEntry(entry)).toBeNull();
  });

  it("leaves out each optional field that fails its check, and keeps the entry", () => {
    const entry = checkStashEntry(
      own({
        brand: "b".repeat(81),
        itemKind: "rope",
        weight: 8,
        yardsPerSkein: 100_001,
        strands: 2,
        beadSize: "11/0",
        lots: "A1",
      }),
    );
    expect(entry).toEqual({ id: "own:1", kind: "own", name: "Leftover red", rgb: { r: 200, g: 10, b: 20 }, count: 2 });
  });

  it("keeps thread strands only on thread and bead fields only on beads, trimmed", () => {
    expect(checkStashEntry(own({ itemKind: "thread", strands: 12, beadSize: "11/0" }))).toMatchObject({
      itemKind: "thread",
      strands: 12,
    });
    expect(checkStashEntry(own({ itemKind: "thread", strands: 13 }))).not.toHaveProperty("strands");
    expect(checkStashEntry(own({ itemKind: "beads", strands: 2, beadSize: " 11/0 ", beadFinish: "matte" }))).toEqual(
      expect.objectContaining({ itemKind: "beads", beadSize: "11/0", beadFinish: "matte" }),
    );
  });

  it("keeps the count of beads counted by grams and never gives them lots", () => {
    const beads = own({
      itemKind: "beads",
      beadUnit: "grams",
      weightGrams: 7.5,
      count: 3,
      lots: [{ lot: "A", skeins: 9 }],
    });
    expect(checkStashEntry(beads)).toEqual({
      ...own({ itemKind: "beads", beadUnit: "grams", weightGrams: 7.5, count: 3 }),
    });
    expect(checkStashEntry(own({ itemKind: "yarn", beadUnit: "grams", weightGrams: 7.5 }))).not.toHaveProperty(
      "beadUnit",
    );
  });

  it("is built afresh from own properties: nothing inherited, __proto__ only a key", () => {
    const parsed = JSON.parse(
      '{"id":"own:p","kind":"own","name":"N","rgb":{"r":1,"g":2,"b":3},"count":1,"__proto__":{"brand":"X"}}',
    );
    const inherited = Object.create({ brand: "Inherited" });
    Object.assign(inherited, own());
    expect(checkStashEntry(parsed)).toEqual({
      id: "own:p",
      kind: "own",
      name: "N",
      rgb: { r: 1, g: 2, b: 3 },
      count: 1,
    });
    expect(checkStashEntry(inherited)).not.toHaveProperty("brand");
    expect(Object.getPrototypeOf(checkStashEntry(parsed))).toBe(Object.prototype);
  });

  it("makes own ids of the time, a counter and a random number, all in base 36", () => {
    const at = Date.UTC(2025, 2, 14, 14, 15, 3);
    const [first, second] = [0, 1].map(() => newOwnId({ now: () => at, random: () => 0.5 }));
    expect(first).toMatch(new RegExp(`^own:${at.toString(36)}[0-9a-z]{1,4}${(500_000).toString(36)}$`));
    expect(second).not.toBe(first);
  });
});

describe("dye lots", () => {
  it("merges A1 × 3 and a1 × 2 into the first name, skips an unnamed lot, and raises the count to their sum", () => {
    const lots = [{ lot: "A1", skeins: 3 }, { lot: "a1", skeins: 2 }, { skeins: 4 }, { lot: " ", skeins: 4 }];
    expect(normalizeLots(lots)).toEqual([{ lot: "A1", skeins: 5 }]);
    expect(checkStashEntry(own({ count: "bitLeft", lots }))).toMatchObject({
      count: 5,
      lots: [{ lot: "A1", skeins: 5 }],
    });
    expect(checkStashEntry(own({ count: 7, lots }))).toMatchObject({ count: 7 });
  });

  it("keeps 20 names, ignores a 21st but still adds repeats, and never lets the total pass 999", () => {
    const twenty = Array.from({ length: 20 }, (_, i) => ({ lot: `L${i}`, skeins: 1 }));
    const lots = normalizeLots([...twenty, { lot: "L20", skeins: 5 }, { lot: "l0", skeins: 2 }]);
    expect(lots).toHaveLength(20);
    expect(lots[0]).toEqual({ lot: "L0", skeins: 3 });
    expect(
      normalizeLots([
        { lot: "A", skeins: 990 },
        { lot: "B", skeins: 20 },
        { lot: "C", skeins: 1 },
      ]),
    ).toEqual([
      { lot: "A", skeins: 990 },
      { lot: "B", skeins: 9 },
    ]);
  });

  it.each([
    ["a lot name of 25 characters", { lot: "x".repeat(25), skeins: 1 }],
    ["0 skeins", { lot: "A", skeins: 0 }],
    ["half a skein", { lot: "A", skeins: 1.5 }],
  ])("skips %s", (_, lot) => {
    expect(normalizeLots([lot])).toEqual([]);
  });

  it.each([
    [{ count: 5, lots: [{ lot: "A", skeins: 3 }] }, 2],
    [{ count: 3, lots: [{ lot: "A", skeins: 3 }] }, 0],
    [{ count: "bitLeft" as const }, 0],
    [{ count: 4 }, 4],
  ])("skeins without a lot number of %j: %i", (entry, skeins) => {
    expect(unlabelledSkeins(entry)).toBe(skeins);
  });
});

describe("the stash file", () => {
  const file = (entries: unknown[], version: unknown = 1) => ({ version, entries });

  it("writes version 1 and the entries with their keys in the stored order, two-space indented, no trailing newline", () => {
    const entries = [
      checkStashEntry({ count: 1, code: "5", lineId: "x", kind: "library" }),
      checkStashEntry({
        lots: [{ skeins: 2, lot: "A" }],
        count: 2,
        rgb: { b: 3, g: 2, r: 1 },
        brand: "B",
        name: "N",
        kind: "own",
        id: "own:1",
      }),
    ] as StashEntry[];
    const text = stashFileText(entries);
    expect(text).toBe(
      JSON.stringify(
        {
          version: 1,
          entries: [
            { id: "lib:x:5", kind: "library", lineId: "x", code: "5", count: 1 },
            {
              id: "own:1",
              kind: "own",
              name: "N",
              rgb: { r: 1, g: 2, b: 3 },
              brand: "B",
              count: 2,
              lots: [{ lot: "A", skeins: 2 }],
            },
          ],
        },
        null,
        2,
      ),
    );
    expect(text).toMatch(/^\{\n {2}"version": 1,/);
    expect(text.endsWith("}")).toBe(true);
    expect(decodeStashFile(JSON.parse(text))).toEqual({ entries, dropped: 0 });
  });

  it("counts failing entries and later repeats of an id (codes 0123 and 123 of one line) as dropped", () => {
    const decoded = decodeStashFile(
      file([
        { kind: "library", lineId: "x", code: "0123", count: 1 },
        { kind: "library", lineId: "x", code: "123", count: 4 },
        own({ count: 0 }),
        own(),
      ]),
    );
    expect(decoded.entries.map((entry) => [entry.id, entry.count])).toEqual([
      ["lib:x:123", 1],
      ["own:1", 2],
    ]);
    expect(decoded.dropped).toBe(2);
  });

  it.each([
    ["a list", [], "not an object"],
    ["version 0", file([], 0), "unsupported version 0"],
    ['version "1"', file([], "1"), 'unsupported version "1"'],
    ["no version", { entries: [] }, "unsupported version undefined"],
    ["entries that are no list", file({} as unknown as unknown[]), "entries is not a list"],
  ])("cannot read %s", (_, value, message) => {
    expect(() => decodeStashFile(value)).toThrow(message);
  });

  it("tells a file of a newer version apart", () => {
    expect(() => decodeStashFile(file([], 2))).toThrow(NewerFileVersionError);
  });
});

describe("owned skeins and the stash settings", () => {
  it.each([
    ["bitLeft", { bitLeftPercent: 33 }, 0.33],
    ["bitLeft", { bitLeftPercent: 50 }, 0.5],
    [0, { bitLeftPercent: 33 }, 0],
    [12, { bitLeftPercent: 33 }, 12],
  ] as const)("%j owns %d skeins at %j", (count, settings, skeins) => {
    expect(ownedSkeins(count, settings)).toBeCloseTo(skeins, 12);
  });

  it.each([
    [-1, "(got -1)"],
    [Number.NaN, "(got NaN)"],
    ["lots", '(got "lots")'],
  ])("throws a range error naming %j", (count, named) => {
    expect(() => ownedSkeins(count as never, { bitLeftPercent: 33 })).toThrow(RangeError);
    expect(() => ownedSkeins(count as never, { bitLeftPercent: 33 })).toThrow(named);
  });

  it.each([
    [undefined, { bitLeftPercent: 33, threadBeads: true }],
    [
      { bitLeftPercent: 0, threadBeads: "no" },
      { bitLeftPercent: 33, threadBeads: true },
    ],
    [{ bitLeftPercent: 100 }, { bitLeftPercent: 33, threadBeads: true }],
    [
      { bitLeftPercent: 25, threadBeads: false },
      { bitLeftPercent: 25, threadBeads: false },
    ],
  ])("reads the group %j as %j", (group, settings) => {
    expect(readStashSettings(group)).toEqual(settings);
  });
});
