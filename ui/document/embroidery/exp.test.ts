import { describe, expect, it } from "vitest";
import { readEmbroideryDesign } from "./read";
import { listStitches } from "./stitches";
import { control4, embroideryError, stitch2 } from "./testing/builders";

const read = (bytes: number[]) => readEmbroideryDesign(Uint8Array.from(bytes), "design.exp");

describe("EXP reader", () => {
  it("reads stitches, trims, jumps and colour changes, y upwards as stored", () => {
    const design = read([
      ...stitch2(10, -20),
      ...control4(0x80),
      ...control4(0x04, -5, 5),
      ...control4(0x02, 1, 1),
      ...control4(0x01, 0, 0),
      ...stitch2(-127, 127),
    ]);
    expect(listStitches(design.stitches)).toEqual([
      { x: 10, y: -20, cmd: "stitch" },
      { x: 10, y: -20, cmd: "trim" },
      { x: 5, y: -15, cmd: "jump" },
      { x: 6, y: -14, cmd: "stitch" },
      { x: 6, y: -14, cmd: "colorChange" },
      { x: -121, y: 113, cmd: "stitch" },
      { x: -121, y: 113, cmd: "end" },
    ]);
    expect(design).toMatchObject({ format: "EXP", colorBlocks: 2, hasThreadColors: false, threads: [] });
    expect(design.warnings).toEqual([
      { kind: "noColorData", detail: "An EXP file carries stitches and stops only — it has no thread colours in it." },
    ]);
  });

  it("moves after a colour change with a move, as a jump", () => {
    const design = read([...stitch2(1, 1), ...control4(0x01, 7, -3), ...stitch2(1, 1)]);
    expect(listStitches(design.stitches).slice(1, 3)).toEqual([
      { x: 1, y: 1, cmd: "colorChange" },
      { x: 8, y: -2, cmd: "jump" },
    ]);
  });

  it.each([
    ["an odd length", [...stitch2(1, 1), 5], "The last EXP stitch record is incomplete."],
    [
      "a control record cut off",
      [...stitch2(1, 1), 0x80, 0x02],
      "A control record was cut off at the end of the file.",
    ],
    [
      "an unknown control byte",
      [...stitch2(1, 1), ...control4(0x7f), ...stitch2(1, 1)],
      "Stopped at an EXP control byte we do not know (0x7f). The complete stitch path cannot be verified.",
    ],
    [
      "a thousand colour changes",
      [...stitch2(1, 1), ...Array.from({ length: 1000 }, () => control4(0x01)).flat()],
      "More than 1000 colour changes; the rest of the file was not read.",
    ],
    [
      "the needle leaving the window",
      Array.from({ length: 788 }, () => control4(0x04, 127, 0))
        .flat()
        .concat(stitch2(1, 1)),
      "The needle left the ±10000 mm safety window; the rest of the file was not read.",
    ],
  ])("refuses %s", (_name, bytes, reason) => {
    expect(embroideryError(() => read(bytes))).toMatchObject({
      kind: "corrupt",
      message: `The stitch path could not be verified. ${reason}`,
    });
  });

  it.each([
    ["an empty file", []],
    ["jumps only", control4(0x04, 3, 3)],
  ])("refuses %s as empty", (_name, bytes) => {
    expect(embroideryError(() => read(bytes)).kind).toBe("empty");
  });
});
