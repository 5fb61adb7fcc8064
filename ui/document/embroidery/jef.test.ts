import { describe, expect, it } from "vitest";
import { readEmbroideryDesign } from "./read";
import { listStitches } from "./stitches";
import { control4, embroideryError, jefFile, stitch2, type JefOptions } from "./testing/builders";

const read = (o: JefOptions) => readEmbroideryDesign(jefFile(o), "design.jef");
const END = [0x80, 0x10];
const kinds = (d: { warnings: readonly { kind: string }[] }) => d.warnings.map((w) => w.kind);

describe("JEF reader", () => {
  it("reads a design with its Janome threads", () => {
    const design = read({
      palette: [1, 2],
      stitches: [...stitch2(10, 5), ...control4(0x02, -3, 4), ...control4(0x01), ...stitch2(1, 1), ...END],
    });
    expect(listStitches(design.stitches)).toEqual([
      { x: 10, y: 5, cmd: "stitch" },
      { x: 7, y: 9, cmd: "jump" },
      { x: 7, y: 9, cmd: "colorChange" },
      { x: 8, y: 10, cmd: "stitch" },
      { x: 8, y: 10, cmd: "end" },
    ]);
    expect(design.threads).toEqual([
      { rgb: { r: 0, g: 0, b: 0 }, code: "002", name: "Black", brand: "Janome" },
      { rgb: { r: 255, g: 255, b: 255 }, code: "001", name: "White", brand: "Janome" },
    ]);
    expect(design).toMatchObject({ format: "JEF", colorBlocks: 2, hasThreadColors: true });
    expect(kinds(design)).toEqual(["paletteByIndex"]);
  });

  it.each([
    [80, "Black"],
    [-80, "Black"],
    [3, "Yellow"],
    [78, "Bamboo"],
    [79 + 78, "Bamboo"],
  ])("palette position %s picks %s", (position, name) => {
    const design = read({ palette: [position], stitches: [...stitch2(1, 1), ...END] });
    expect(design.threads[0].name).toBe(name);
  });

  it.each([79, 158, -79])("refuses palette position %s", (position) => {
    const error = embroideryError(() => read({ palette: [position], stitches: [...stitch2(1, 1), ...END] }));
    expect(error).toMatchObject({
      kind: "corrupt",
      message: `The JEF palette contains an unknown colour index ${Math.abs(position)}.`,
    });
  });

  it("changes colour without moving, whatever the move bytes say", () => {
    const design = read({
      palette: [1, 2],
      stitches: [...stitch2(1, 1), ...control4(0x01, 50, -50), ...stitch2(1, 1), ...END],
    });
    expect(listStitches(design.stitches)[1]).toEqual({ x: 1, y: 1, cmd: "colorChange" });
    expect(listStitches(design.stitches)[2]).toEqual({ x: 2, y: 2, cmd: "stitch" });
  });

  it("draws blocks in substitute colours when a palette position is 0 (no thread)", () => {
    const design = read({
      palette: [1, 0, 2],
      stitches: [...stitch2(1, 1), ...control4(0x01), ...stitch2(1, 1), ...control4(0x01), ...stitch2(1, 1), ...END],
    });
    expect(design).toMatchObject({ colorBlocks: 3, threads: [], hasThreadColors: false });
    expect(kinds(design)).toEqual(["noColorData", "headerMismatch"]);
    expect(design.warnings[1].detail).toBe(
      "The file names 2 thread(s) but the stitch data has 3 colour block(s); the named colours were not used.",
    );
  });

  it("reports the header extension and the bytes after the end", () => {
    const design = read({ palette: [1], extension: 6, stitches: [...stitch2(1, 1), ...END, 1, 2, 3] });
    expect(design.skippedSections).toEqual([
      { type: "JEF header extension", offset: 120, size: 6 },
      { type: "JEF trailing data", offset: 130, size: 3 },
    ]);
  });

  it.each<[string, JefOptions | Uint8Array, string]>([
    [
      "a file shorter than its header",
      new Uint8Array(115),
      "The stitch path could not be verified. The file is too short to hold a JEF header.",
    ],
    [
      "a colour count over 1000",
      { palette: [1], count: 1001, stitches: [...stitch2(1, 1), ...END] },
      "The file has an unsafe JEF colour count: 1001.",
    ],
    [
      "stitch data past the end",
      { palette: [1], stitchOffset: 5000, stitches: [] },
      "The file is incomplete: JEF stitch data at offset 5000 needs 2 bytes.",
    ],
    [
      "a palette over the stitch data",
      { palette: [1, 2], stitchOffset: 120, stitches: [...stitch2(1, 1), ...END] },
      "The JEF palette overlaps the stitch data.",
    ],
    [
      "no end",
      { palette: [1], stitches: stitch2(1, 1) },
      "The stitch path could not be verified. The stitch data ran out before an END record.",
    ],
    [
      "a cut-off control record",
      { palette: [1], stitches: [...stitch2(1, 1), 0x80, 0x02, 0] },
      "The stitch path could not be verified. A control record was cut off at the end of the file.",
    ],
    [
      "an unknown control byte",
      { palette: [1], stitches: [...stitch2(1, 1), ...control4(0x05), ...END] },
      "The stitch path could not be verified. Stopped at a JEF control byte we do not know (0x05). The complete stitch path cannot be verified.",
    ],
    [
      "more blocks than colours",
      { palette: [1], stitches: [...stitch2(1, 1), ...control4(0x01), ...stitch2(1, 1), ...END] },
      "The JEF palette count does not match the decoded colour blocks.",
    ],
  ])("refuses %s", (_name, file, message) => {
    const bytes = file instanceof Uint8Array ? file : jefFile(file);
    expect(embroideryError(() => readEmbroideryDesign(bytes, "x.jef"))).toMatchObject({ kind: "corrupt", message });
  });
});
