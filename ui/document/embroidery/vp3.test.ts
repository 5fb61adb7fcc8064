import { describe, expect, it } from "vitest";
import { readEmbroideryDesign } from "./read";
import { listStitches } from "./stitches";
import { embroideryError, vp3File, type Vp3Block, type Vp3Options } from "./testing/builders";

const read = (o: Vp3Options) => readEmbroideryDesign(vp3File(o), "design.vp3");
const plain = (stitches: number[], more: Partial<Vp3Block> = {}): Vp3Block => ({ stitches, ...more });
const long = (dx: number, dy: number, terminator = [0x80, 0x02]) => [
  0x80,
  0x01,
  (dx >> 8) & 255,
  dx & 255,
  (dy >> 8) & 255,
  dy & 255,
  ...terminator,
];

describe("VP3 reader", () => {
  it("reads blocks from their origins with their own threads, moves stored downwards", () => {
    const design = read({
      notes: "{\\rtf1\\ansi {\\fonttbl x}Hand wash\\u8212?only}",
      centre: [1000, -2000],
      blocks: [
        plain([5, 3, ...long(300, -200), 0x80, 0x03], {
          rgb: [200, 10, 20],
          code: "2101",
          name: "Red ✓",
          brand: "Robison-Anton",
        }),
        plain([1, 1], { start: [-5000, 3000], rgb: [1, 2, 3] }),
      ],
    });
    // The centre is (10, -20) in 0.1 mm, y upwards; the first block starts
    // there and the second 50 left and 30 down of it, y downwards.
    expect(listStitches(design.stitches)).toEqual([
      { x: 15, y: -23, cmd: "stitch" },
      { x: 315, y: 177, cmd: "stitch" },
      { x: 315, y: 177, cmd: "trim" },
      { x: -40, y: 10, cmd: "colorChange" },
      { x: -39, y: 9, cmd: "stitch" },
      { x: -39, y: 9, cmd: "end" },
    ]);
    expect(design.threads).toEqual([
      { rgb: { r: 200, g: 10, b: 20 }, code: "2101", name: "Red ✓", brand: "Robison-Anton" },
      { rgb: { r: 1, g: 2, b: 3 } },
    ]);
    expect(design).toMatchObject({
      format: "VP3",
      colorBlocks: 2,
      hasThreadColors: true,
      notes: "Hand wash—only",
      detectedBy: "magic",
    });
  });

  it("reports one zero byte after the last stitch record as block padding", () => {
    const design = read({ blocks: [plain([1, 1, 0])] });
    const padding = design.skippedSections?.find((s) => s.type === "VP3 block padding");
    expect(padding?.size).toBe(1);
    expect(design.warnings.some((w) => w.kind === "skippedSection" && w.detail.includes("VP3 block padding"))).toBe(
      true,
    );
  });

  it("reports bytes after the last block as a trailing section", () => {
    const design = read({ blocks: [plain([1, 1])], trailing: [1, 2, 3, 4] });
    expect(design.skippedSections?.at(-1)).toMatchObject({ type: "VP3 trailing section", size: 4 });
  });

  it.each<[string, Vp3Options, string]>([
    [
      "a thread of two colours",
      { blocks: [plain([1, 1], { colours: 2 })] },
      "This VP3 colour block uses a thread colour transition that cannot be represented faithfully.",
    ],
    [
      "a wrong block tag",
      { blocks: [plain([1, 1], { tag: [0, 6, 0] })] },
      "An unrecognised VP3 colour-block record prevents verification of the stitch path.",
    ],
    [
      "a wrong stitch-block tag",
      { blocks: [plain([1, 1], { stitchTag: [0x0a, 0xf6, 0x01] })] },
      "An unrecognised VP3 stitch-block record prevents verification of the stitch path.",
    ],
    [
      "a block too short for its thread record",
      { blocks: [plain([1, 1], { length: 20 })] },
      "A VP3 thread record extends beyond its colour block.",
    ],
    [
      "a block longer than the file",
      { blocks: [plain([1, 1], { length: 9999 })] },
      "The file is incomplete: VP3 colour block at offset 129 needs 9999 bytes.",
    ],
    [
      "a negative block length",
      { blocks: [plain([1, 1], { length: -4 })] },
      "The file is incomplete: VP3 colour block at offset 129 needs -4 bytes.",
    ],
    [
      "a long stitch with a wrong terminator",
      { blocks: [plain(long(1, 1, [0x80, 0x03]))] },
      "A VP3 long stitch has an unrecognised terminator.",
    ],
    [
      "a lone long-stitch terminator",
      { blocks: [plain([1, 1, 0x80, 0x02])] },
      "A VP3 long-stitch terminator has no preceding long stitch; the stitch path cannot be verified.",
    ],
    [
      "an unknown control pair",
      { blocks: [plain([1, 1, 0x80, 0x07])] },
      "A VP3 stitch record is incomplete or unrecognised.",
    ],
    ["a stitch record cut off", { blocks: [plain([1, 1, 5])] }, "A VP3 stitch record is incomplete or unrecognised."],
    [
      "fewer blocks than declared",
      { blocks: [plain([1, 1])], count: 2 },
      "The VP3 file ended before all its colour blocks were read.",
    ],
    [
      "an origin outside the window",
      { blocks: [plain([1, 1], { start: [2_000_000_000, 0] })] },
      "A VP3 colour-block origin is outside the safe coordinate range.",
    ],
    ["no blocks", { blocks: [] }, "The stitch path could not be verified. The file declares no colour blocks."],
    [
      "more than 1000 blocks",
      { blocks: [plain([1, 1])], count: 1001 },
      "The file has an unsafe VP3 colour-block count: 1001.",
    ],
  ])("refuses %s", (_name, options, message) => {
    expect(embroideryError(() => read(options))).toMatchObject({ kind: "corrupt", message });
  });

  it.each([
    ["a file shorter than 8 bytes", [0x25, 0x76, 0x73, 0x6d], "The file is too short to hold a VP3 header."],
    [
      "a file named .vp3 without the signature",
      [...Array(20).keys()],
      "The file does not start with the VP3 signature.",
    ],
    [
      "a header cut short",
      [0x25, 0x76, 0x73, 0x6d, 0x25, 0, 0, 9, 1],
      "The VP3 header ended before the colour blocks.",
    ],
  ])("refuses %s", (_name, bytes, reason) => {
    const error = embroideryError(() => readEmbroideryDesign(Uint8Array.from(bytes), "x.vp3"));
    expect(error).toMatchObject({ kind: "corrupt", message: `The stitch path could not be verified. ${reason}` });
  });
});
