import { describe, expect, it } from "vitest";
import { readEmbroideryDesign } from "./read";
import { listStitches } from "./stitches";
import { embroideryError } from "./testing/builders";
import { BitWriter, compressHusStream, husFile, type HusCommand, type HusOptions } from "./testing/hus-builders";

type Rec = [HusCommand, number, number];
const SIMPLE: Rec[] = [
  ["stitch", 10, 0],
  ["stitch", 0, 10],
  ["end", 0, 0],
];
const read = (o: HusOptions) => readEmbroideryDesign(husFile(o), o.format === "VIP" ? "d.vip" : "d.hus");
const refusal = (o: HusOptions) => embroideryError(() => read(o));
const kinds = (d: { warnings: readonly { kind: string }[] }) => d.warnings.map((w) => w.kind);

describe("HUS and VIP reader", () => {
  it("walks the three streams: y upwards as stored, trims with and without a move, colour changes", () => {
    const records: Rec[] = [
      ["stitch", 5, -3],
      ["trim", 0, 0],
      ["trim", -20, 7],
      ["stitch", 1, 1],
      ["colorChange", 2, 2],
      ["jump", -1, 0],
      ["stitch", 127, -128],
      ["end", 9, 9],
    ];
    const design = read({ records, colors: [0, 1] });
    expect(listStitches(design.stitches)).toEqual([
      { x: 5, y: -3, cmd: "stitch" },
      { x: 5, y: -3, cmd: "trim" },
      { x: 5, y: -3, cmd: "trim" },
      { x: -15, y: 4, cmd: "jump" },
      { x: -14, y: 5, cmd: "stitch" },
      { x: -12, y: 7, cmd: "colorChange" },
      { x: -13, y: 7, cmd: "jump" },
      { x: 114, y: -121, cmd: "stitch" },
      { x: 114, y: -121, cmd: "end" },
    ]);
    expect(design).toMatchObject({ format: "HUS", colorBlocks: 2, hasThreadColors: true, detectedBy: "magic" });
    expect(kinds(design)).toEqual(["paletteByIndex"]);
  });

  it("takes colour-list positions round, so 29 and 30 are Black and Blue", () => {
    const design = read({
      records: [
        ["stitch", 1, 1],
        ["colorChange", 0, 0],
        ["stitch", 1, 1],
        ["end", 0, 0],
      ],
      colors: [29, 30],
    });
    expect(design.threads).toEqual([
      { rgb: { r: 0, g: 0, b: 0 }, code: "026", name: "Black", brand: "Husqvarna Viking / Pfaff" },
      { rgb: { r: 0, g: 0, b: 231 }, code: "005", name: "Blue", brand: "Husqvarna Viking / Pfaff" },
    ]);
  });

  it("reads a VIP without threads and says why, skipping its colour data", () => {
    const design = read({ format: "VIP", records: SIMPLE, extension: 20 });
    expect(design).toMatchObject({ format: "VIP", threads: [], hasThreadColors: false, colorBlocks: 1 });
    expect(design.skippedSections).toEqual([{ type: "VIP colour/header data", offset: 42, size: 20 }]);
    expect(kinds(design)).toEqual(["skippedSection", "noColorData"]);
  });

  it("reports the header extension and what follows each stream as skipped", () => {
    const design = read({ records: SIMPLE, colors: [2], extension: 3, trailing: 5 });
    expect(design.skippedSections?.map((s) => [s.type, s.size])).toEqual([
      ["HUS header extension", 3],
      ["HUS/VIP commands trailing bytes", 5],
      ["HUS/VIP x moves trailing bytes", 5],
      ["HUS/VIP y moves trailing bytes", 5],
    ]);
  });

  const noEnd = (records: Rec[]) => ({ records, colors: [1] });
  it.each<[string, HusOptions, string]>([
    [
      "a record count of 0",
      { records: SIMPLE, colors: [1], recordCount: 0 },
      "The header says the design has no stitches.",
    ],
    [
      "streams shorter than the record count",
      { records: SIMPLE, colors: [1], recordCount: 4 },
      "The compressed stitch streams do not contain the full declared design.",
    ],
    [
      "a command stream ending in the end mark early",
      { records: SIMPLE, colors: [1], streams: { commands: compressHusStream([0x80], { endMark: true }) } },
      "The compressed stitch streams do not contain the full declared design.",
    ],
    [
      "an unknown command",
      {
        records: [
          ["stitch", 1, 1],
          [0x82, 0, 0],
          ["end", 0, 0],
        ],
        colors: [1],
      },
      "Stopped at a command byte we do not know (0x82). The complete stitch path cannot be verified.",
    ],
    [
      "streams without an end command",
      noEnd([
        ["stitch", 1, 1],
        ["stitch", 2, 2],
      ]),
      "The command stream ran out before an END command.",
    ],
    [
      "a palette count that differs from the blocks",
      { records: SIMPLE, colors: [1, 2] },
      "The HUS palette count does not match the decoded colour blocks.",
    ],
    [
      "a palette reaching into the streams",
      { records: SIMPLE, colors: [1], colorCount: 100 },
      "The HUS palette overlaps its compressed stitch data.",
    ],
    [
      "a colour count past 1000",
      { records: SIMPLE, colorCount: 1001 },
      "The file has an unsafe HUS/VIP colour count: 1001.",
    ],
    [
      "a record count past 2,000,000",
      { records: SIMPLE, recordCount: 2_000_001 },
      "The file has an unsafe HUS/VIP stitch count: 2000001.",
    ],
  ])("refuses %s as corrupt", (_name, options, reason) => {
    const error = refusal(options);
    expect(error.kind).toBe("corrupt");
    expect(error.message).toContain(reason);
  });

  it.each([
    ["commands at the header", (b: Uint8Array) => b.set([41, 0, 0, 0], 20)],
    ["x before commands", (b: Uint8Array) => b.set([42, 0, 0, 0], 24)],
    ["y at the file end", (b: Uint8Array) => b.set([...new Uint8Array(new Uint32Array([b.length]).buffer)], 28)],
  ])("refuses stream offsets that are out of order: %s", (_name, damage) => {
    const bytes = husFile({ records: SIMPLE, colors: [1] });
    damage(bytes);
    expect(embroideryError(() => readEmbroideryDesign(bytes, "d.hus")).message).toBe(
      "The stitch path could not be verified. The header’s stream offsets do not describe a readable file.",
    );
  });

  it("stops at the 1000th colour change and at the window's edge", () => {
    const changes: Rec[] = [
      ["stitch", 1, 1],
      ...Array.from({ length: 1000 }, (): Rec => ["colorChange", 0, 0]),
      ["end", 0, 0],
    ];
    expect(refusal({ records: changes, colors: new Array<number>(1000).fill(0) }).message).toBe(
      "The stitch path could not be verified. More than 1000 colour changes; the rest of the design was not read.",
    );
    const far: Rec[] = [...Array.from({ length: 790 }, (): Rec => ["jump", 127, 0]), ["stitch", 127, 0], ["end", 0, 0]];
    expect(refusal({ records: far, colors: [1] }).message).toBe(
      "The stitch path could not be verified. The needle left the ±10000 mm safety window; the rest of the design was not read.",
    );
  });

  it("refuses a path that would pass the record limit, with trims counting twice", () => {
    // A stitch and 999,999 trims with a move make 1,999,999 records; one more record is refused.
    const count = 1_000_001;
    const commands = new Uint8Array(count).fill(0x88);
    commands[0] = 0x80;
    const move = compressHusStream(Uint8Array.from({ length: count }, (_, i) => (i % 2 ? 1 : 255)));
    const bytes = husFile({
      records: [],
      recordCount: count,
      colors: [1],
      streams: { commands: compressHusStream(commands), x: move, y: move },
    });
    expect(embroideryError(() => readEmbroideryDesign(bytes, "big.hus")).message).toBe(
      "The HUS/VIP stitch path exceeds the safe record limit.",
    );
  });

  it("turns a stream of random bits into a refusal, not a crash", () => {
    const noise = new BitWriter().put(0x1234, 16).put(0xabcdef, 24).build();
    expect(refusal({ records: SIMPLE, colors: [1], streams: { x: noise } }).kind).toBe("corrupt");
  });
});
