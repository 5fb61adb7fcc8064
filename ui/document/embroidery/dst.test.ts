import { describe, expect, it } from "vitest";
import { readEmbroideryDesign } from "./read";
import { listStitches } from "./stitches";
import { dstFile, dstHeader, dstRecord, embroideryError } from "./testing/builders";

const read = (bytes: Uint8Array) => readEmbroideryDesign(bytes, "design.dst");
const kinds = (d: { warnings: readonly { kind: string }[] }) => d.warnings.map((w) => w.kind);

describe("DST reader", () => {
  it("decodes every balanced-ternary digit of both axes", () => {
    const moves: [number, number][] = [
      [1, 0],
      [-1, 0],
      [3, -3],
      [9, 27],
      [-27, -9],
      [81, -81],
      [121, 121],
      [-121, -121],
      [40, -13],
    ];
    const design = read(dstFile([...moves.map(([dx, dy]) => dstRecord(dx, dy)), dstRecord(0, 0, "end")]));
    let x = 0;
    let y = 0;
    const expected = moves.map(([dx, dy]) => ({ x: (x += dx), y: (y += dy), cmd: "stitch" }));
    expect(listStitches(design.stitches)).toEqual([...expected, { x, y, cmd: "end" }]);
    expect(design).toMatchObject({
      format: "DST",
      threads: [],
      colorBlocks: 1,
      hasThreadColors: false,
      detectedBy: "extension",
    });
  });

  it.each([
    [0x03, "stitch"],
    [0x83, "jump"],
    [0x43, "stop"],
    [0xc3, "colorChange"],
  ])("third byte %s reads as %s", (b2, cmd) => {
    const design = read(dstFile([dstRecord(1, 1), [0, 0, b2], dstRecord(1, 0, "end")]));
    expect(listStitches(design.stitches)[1].cmd).toBe(cmd);
    expect(design.colorBlocks).toBe(cmd === "colorChange" ? 2 : 1);
  });

  it("ends at the position after the end record's own move and reports what follows", () => {
    const design = read(dstFile([dstRecord(5, 5), dstRecord(2, -3, "end"), dstRecord(1, 1), [0xaa]]));
    expect(listStitches(design.stitches).at(-1)).toEqual({ x: 7, y: 2, cmd: "end" });
    expect(listStitches(design.stitches)).toHaveLength(2);
    expect(design.skippedSections).toEqual([{ type: "DST trailing data", offset: 518, size: 4 }]);
  });

  it("warns that a DST has no colours, and reads a stitch count that counts only stitches", () => {
    const design = read(
      dstFile(
        [dstRecord(1, 0), dstRecord(0, 0, "jump"), dstRecord(1, 0), dstRecord(0, 0, "end")],
        ["LA:x", "ST:      2"],
      ),
    );
    expect(kinds(design)).toEqual(["headerMismatch", "noColorData"]);
    expect(design.warnings[0].detail).toBe(
      "The header says ST:2; the file holds 4 records through END (2 stitches, 1 jumps, 0 colour changes, 1 end). DST writers do not agree on what ST counts; the stitches themselves are unaffected.",
    );
    expect(design.warnings[1].detail).toBe(
      "A DST file carries stitches and stops only — it has no thread colours in it.",
    );
  });

  it("compares the header extents with the stitches, leaving out the end record", () => {
    const records = [dstRecord(10, 20), dstRecord(-30, -25), dstRecord(100, 100, "end")];
    const agrees = read(dstFile(records, ["ST:3", "+X:   10", "-X:   20", "+Y:   20", "-Y:    5"]));
    expect(kinds(agrees)).toEqual(["noColorData"]);
    const disagrees = read(dstFile(records, ["ST:3", "+X:  100", "-X:  -20", "+Y:  20", "-Y:  0"]));
    expect(disagrees.warnings[0].detail).toBe(
      "The header says the design is 120×20 (0.1 mm); the stitches measure 30×25. The stitches are what gets charted.",
    );
  });

  it("reports each unknown header field as a skipped section named by its field", () => {
    const unknown = ["A1:1", "B2:2", "C3:3", "D4:4", "E5:5", "F6:6", "G7:7", "H8:8", "I9:9"];
    const design = read(dstFile([dstRecord(1, 1), dstRecord(0, 0, "end")], ["LA:name", ...unknown, "PD:******"]));
    expect(design.skippedSections?.map((s) => s.type)).toEqual(unknown.map((f) => `DST header field ${f.slice(0, 2)}`));
    expect(design.skippedSections?.[0]).toEqual({ type: "DST header field A1", offset: 8, size: 4 });
    expect(kinds(design).filter((k) => k === "skippedSection")).toHaveLength(9);
  });

  it.each([
    [
      "a header alone",
      dstFile([]),
      "The stitch path could not be verified. The stitch data ran out before an END record.",
    ],
    [
      "no end record",
      dstFile([dstRecord(1, 1)]),
      "The stitch path could not be verified. The stitch data ran out before an END record.",
    ],
    [
      "bad command bits",
      dstFile([dstRecord(1, 1), [0, 0, 0x01]]),
      "DST stitch record at offset 515 has invalid command bits.",
    ],
    [
      "the needle leaving the window",
      dstFile([
        ...Array.from({ length: 827 }, () => dstRecord(121, 0, "jump")),
        dstRecord(1, 1),
        dstRecord(0, 0, "end"),
      ]),
      "The stitch path could not be verified. Stitch 827 left the ±10000 mm safety window; the rest of the file was not read.",
    ],
    [
      "a thousand colour changes",
      dstFile([
        dstRecord(1, 1),
        ...Array.from({ length: 1000 }, () => dstRecord(0, 0, "colorChange")),
        dstRecord(0, 0, "end"),
      ]),
      "The stitch path could not be verified. More than 1000 colour changes; the rest of the file was not read.",
    ],
  ])("refuses %s as corrupt", (_name, bytes, message) => {
    const error = embroideryError(() => read(bytes));
    expect(error).toMatchObject({ name: "EmbroideryReadError", kind: "corrupt", message });
  });

  it.each([
    ["reads 1,999,998 stitches and the end record", 1_999_998, undefined],
    [
      "stops at 2,000,000 records",
      2_000_000,
      "The stitch path could not be verified. More than 2000000 stitches; the rest of the file was not read.",
    ],
  ])("%s", (_name, stitches, refusal) => {
    const bytes = new Uint8Array(512 + 3 * (stitches + 1));
    bytes.set(dstHeader(["LA:big"]).build());
    for (let o = 512 + 2; o < bytes.length; o += 3) bytes[o] = 0x03;
    bytes.set(dstRecord(0, 0, "end"), bytes.length - 3);
    if (refusal) expect(embroideryError(() => read(bytes))).toMatchObject({ kind: "corrupt", message: refusal });
    else expect(read(bytes).stitches.length).toBe(stitches + 1);
  });

  it("refuses a file cut off inside its header", () => {
    const short = dstHeader(["LA:x"]).build().subarray(0, 100);
    expect(embroideryError(() => read(short)).kind).toBe("corrupt");
  });

  it("refuses a path of jumps only as empty", () => {
    const error = embroideryError(() => read(dstFile([dstRecord(5, 5, "jump"), dstRecord(0, 0, "end")])));
    expect(error).toMatchObject({ kind: "empty", message: "There are no stitches in this design." });
  });
});
