import { describe, expect, it } from "vitest";
import { readEmbroideryDesign } from "./read";
import { listStitches } from "./stitches";
import {
  embroideryError,
  PEC_COLOR_CHANGE,
  PEC_END,
  pecFile,
  pecLong,
  pecShort,
  pesFile,
  type PecOptions,
} from "./testing/builders";

const readPec = (o: PecOptions) => readEmbroideryDesign(pecFile(o), "design.pec");
const one = (stitches: number[]): PecOptions => ({ colors: [20], stitches });
const kinds = (d: { warnings: readonly { kind: string }[] }) => d.warnings.map((w) => w.kind);

describe("PEC reader", () => {
  it("reads short and long moves with y stored downwards, and Brother threads", () => {
    const design = readPec({
      colors: [1, 63],
      stitches: [...pecShort(10, 5), ...pecLong(-300), 0x40, ...PEC_COLOR_CHANGE, 0x01, ...pecLong(2000), ...PEC_END],
    });
    expect(listStitches(design.stitches)).toEqual([
      { x: 10, y: -5, cmd: "stitch" },
      { x: -290, y: 59, cmd: "stitch" },
      { x: -290, y: 59, cmd: "colorChange" },
      { x: -289, y: -1941, cmd: "stitch" },
      { x: -289, y: -1941, cmd: "end" },
    ]);
    expect(design.threads).toEqual([
      { rgb: { r: 14, g: 31, b: 124 }, code: "1", name: "Prussian Blue", brand: "Brother" },
      { rgb: { r: 255, g: 240, b: 141 }, code: "63", name: "Cream Yellow", brand: "Brother" },
    ]);
    expect(design).toMatchObject({ format: "PES", colorBlocks: 2, hasThreadColors: true, detectedBy: "magic" });
    expect(kinds(design)).toEqual(["paletteByIndex"]);
  });

  it.each([
    ["bit 5 (trim)", 0x20, ["trim", "jump"]],
    ["bit 4 (jump)", 0x10, ["jump"]],
  ])("a long move with %s", (_name, flags, cmds) => {
    const design = readPec(one([...pecLong(100, flags), 0x00, ...pecShort(1, 1), ...PEC_END]));
    expect(listStitches(design.stitches).slice(0, cmds.length + 1)).toEqual([
      ...cmds.map((cmd) => ({ x: cmd === "trim" ? 0 : 100, y: 0, cmd })),
      { x: 101, y: -1, cmd: "stitch" },
    ]);
  });

  it("counts a colour byte of 255 as one colour", () => {
    const design = readPec({ colors: [5], countByte: 255, stitches: [...pecShort(1, 1), ...PEC_END] });
    expect(design.threads.map((t) => t.name)).toEqual(["Red"]);
  });

  it("takes a lone 0xFF at the end of the block as the end, and reports what lies after it", () => {
    const lone = readPec(one([...pecShort(1, 1), 0xff]));
    expect(listStitches(lone.stitches).at(-1)).toEqual({ x: 1, y: -1, cmd: "end" });
    const after = readPec({ ...one([...pecShort(1, 1), ...PEC_END, 9, 9]), trailing: 100 });
    expect(after.skippedSections).toEqual([
      { type: "PEC data after END inside stitch block", offset: 8 + 532, size: 2 },
      { type: "PEC preview/trailing data", offset: 8 + 534, size: 100 },
    ]);
  });

  it.each<[string, PecOptions, string]>([
    [
      "one colour and one colour change",
      { colors: [1], stitches: [...pecShort(1, 1), ...PEC_COLOR_CHANGE, ...pecShort(1, 1), ...PEC_END] },
      "The PEC palette does not match the decoded colour blocks.",
    ],
    [
      "a palette position of 64",
      { colors: [64], stitches: [...pecShort(1, 1), ...PEC_END] },
      "The PEC palette contains an unknown colour index 64.",
    ],
    [
      "a stitch block shorter than its header",
      { ...one([...pecShort(1, 1), ...PEC_END]), blockLength: 15 },
      "The PEC stitch-block length cannot hold its header.",
    ],
    [
      "a stitch block past the end",
      { ...one([...pecShort(1, 1), ...PEC_END]), blockLength: 5000 },
      "The file is incomplete: PEC stitch block at offset 520 needs 5000 bytes.",
    ],
    ["a colour change cut off", one([...pecShort(1, 1), 0xfe, 0xb0]), "A PEC colour-change record is incomplete."],
    [
      "no end marker",
      one([...pecShort(1, 1), ...pecShort(1, 1)]),
      "The stitch path could not be verified. The stitch data ran out before an END marker.",
    ],
    [
      "a long move cut off",
      one([...pecShort(1, 1), 0x05, 0x81]),
      "The stitch path could not be verified. The stitch data ran out before an END marker.",
    ],
  ])("refuses %s", (_name, options, message) => {
    expect(embroideryError(() => readPec(options))).toMatchObject({ kind: "corrupt", message });
  });
});

describe("PES reader", () => {
  const pec = one([...pecShort(3, 4), ...PEC_END]);

  it("reads version 0001 from its PEC section and reports the version-specific header", () => {
    const design = readEmbroideryDesign(pesFile("0001", pec, undefined, 20), "x.pes");
    expect(listStitches(design.stitches)).toEqual([
      { x: 3, y: -4, cmd: "stitch" },
      { x: 3, y: -4, cmd: "end" },
    ]);
    expect(design.skippedSections?.[0]).toEqual({ type: "PES version-specific header", offset: 12, size: 24 });
  });

  it("takes the fifth text field of newer versions as the notes", () => {
    const fields = ["name", "cat", "author", "keys", "{\\rtf1 Wash \\b cold\\b0 .\\par Iron low}"];
    const design = readEmbroideryDesign(pesFile("0060", pec, fields, 7), "x.pes");
    expect(design.notes).toBe("Wash cold.\nIron low");
    const fieldsEnd = 16 + fields.reduce((n, f) => n + 1 + f.length, 0);
    expect(design.skippedSections?.[0]).toEqual({ type: "PES object/thread header", offset: fieldsEnd, size: 7 });
  });

  it("keeps reading when the text fields run into the PEC section", () => {
    const file = pesFile("0060", pec, ["name", "cat"]);
    file[16 + 5 + 4] = 200; // the third field's length reaches past the PEC offset
    const design = readEmbroideryDesign(file, "x.pes");
    expect(design.notes).toBeUndefined();
    expect(design.skippedSections?.[0]).toEqual({
      type: "PES unreadable optional metadata/header",
      offset: 12,
      size: 16 + 5 + 4 - 12,
    });
  });

  it.each([
    [
      "a PEC offset inside the header",
      (f: Uint8Array) => f.set([4, 0, 0, 0], 8),
      "The PES header points into itself for the PEC block.",
    ],
    [
      "a PEC offset past the end",
      (f: Uint8Array) => f.set([0, 0, 1, 0], 8),
      "The stitch path could not be verified. The header points past the end of the file for its stitch data.",
    ],
  ])("refuses %s", (_name, spoil, message) => {
    const file = pesFile("0001", pec);
    spoil(file);
    expect(embroideryError(() => readEmbroideryDesign(file, "x.pes"))).toMatchObject({ kind: "corrupt", message });
  });

  it.each([
    ["#PES", "The stitch path could not be verified. The file is too short to hold a PES header."],
    ["#PEX0001", "The stitch path could not be verified. The file does not start with a PES or PEC signature."],
  ])("refuses a file named .pes that starts %j", (head, message) => {
    const bytes = Uint8Array.from([...head].map((c) => c.charCodeAt(0)).concat([0, 0, 0]));
    expect(embroideryError(() => readEmbroideryDesign(bytes, "x.pes"))).toMatchObject({ kind: "corrupt", message });
  });
});
