import { describe, expect, it } from "vitest";
import {
  countCommands,
  designExtents,
  designSizeMm,
  detectEmbroideryFormat,
  embroideryFileExtensions,
  isEmbroideryFileName,
  pathOf,
  readEmbroideryDesign,
  verifyEmbroideryRead,
  type EmbroideryPath,
  type EmbroideryStitch,
  type ReadDesign,
} from "./index";
import { dstFile, dstRecord, embroideryError, vp3File } from "./testing/builders";

const ascii = (text: string) => Uint8Array.from([...text].map((c) => c.charCodeAt(0)));

describe("detecting the format", () => {
  it.each([
    ["#PES0001xxxx", "a.dst", "PES", "magic"],
    ["#PEC0001", "a.jef", "PES", "magic"],
    ["%vsm%\0ab", "design.pes", "VP3", "magic"],
    ["\x5d\xfc\xc8\x00", "a.txt", "HUS", "magic"],
    ["\x5d\xfc\x90\x01", "a", "VIP", "magic"],
    ["%vsm%\0a", "a.DST", "DST", "extension"],
    ["anything", "Flower.Exp", "EXP", "extension"],
    ["", "x.pec", "PES", "extension"],
    ["", "x.hus", "HUS", "extension"],
  ])("%j named %s is %s by %s", (head, name, format, by) => {
    expect(detectEmbroideryFormat(ascii(head), name)).toEqual({ format, by });
  });

  it.each(["design.txt", "dst", "design.dst.bak", "design.", "__proto__.", "x.constructor"])(
    "knows nothing of %j",
    (name) => {
      expect(detectEmbroideryFormat(ascii("plain text"), name)).toBeUndefined();
      expect(isEmbroideryFileName(name)).toBe(false);
    },
  );

  it("routes the eight extensions in any case", () => {
    expect(embroideryFileExtensions).toEqual(["dst", "pes", "jef", "vp3", "hus", "exp", "vip", "pec"]);
    for (const ext of embroideryFileExtensions)
      expect(isEmbroideryFileName(`My.Design.${ext.toUpperCase()}`)).toBe(true);
  });
});

describe("readEmbroideryDesign", () => {
  const sewn = dstFile([dstRecord(10, 0), dstRecord(0, 0, "end")]);

  it("reads a VP3 named .pes by its signature", () => {
    const design = readEmbroideryDesign(vp3File({ blocks: [{ stitches: [1, 1] }] }), "design.pes");
    expect(design).toMatchObject({ format: "VP3", detectedBy: "magic" });
  });

  it.each([
    [
      "an unknown name and signature",
      new Uint8Array(600),
      "design.txt",
      "unknownFormat",
      "Not an embroidery design we can read.",
    ],
    ["a file over 32 MiB", new Uint8Array(33_554_433), "big.dst", "tooBig", "Embroidery files are limited to 32 MB."],
    [
      "a HUS signature without its header",
      ascii("\x5d\xfc\xc8\x00rest"),
      "a.txt",
      "corrupt",
      "The stitch path could not be verified. The file is too short to hold a HUS/VIP header.",
    ],
  ])("refuses %s", (_name, bytes, name, kind, message) => {
    expect(embroideryError(() => readEmbroideryDesign(bytes, name))).toMatchObject({
      name: "EmbroideryReadError",
      kind,
      message,
    });
  });

  it("reads a file of exactly 32 MiB", () => {
    const bytes = new Uint8Array(33_554_432);
    bytes.set(sewn);
    bytes.fill(0xf3, sewn.length);
    expect(readEmbroideryDesign(bytes, "x.dst").stitches.length).toBe(2);
  });
});

describe("verification", () => {
  const design = (
    stitches: EmbroideryStitch[] | EmbroideryPath,
    warnings: ReadDesign["warnings"] = [],
  ): ReadDesign => ({
    format: "DST",
    stitches: Array.isArray(stitches) ? pathOf(stitches) : stitches,
    threads: [],
    colorBlocks: 1,
    hasThreadColors: false,
    warnings,
  });
  const bytes = new Uint8Array(4);
  const RANGE = "The stitch path contains coordinates or a stitch count outside the safe range.";
  const at = (x: number, y: number): EmbroideryStitch => ({ x, y, cmd: "stitch" });

  it.each<[string, () => ReadDesign, string, string]>([
    [
      "a capped warning",
      () => design([at(0, 0)], [{ kind: "capped", detail: "Too far." }]),
      "corrupt",
      "The stitch path could not be verified. Too far.",
    ],
    ["a coordinate past the window", () => design([at(100_001, 0)]), "corrupt", RANGE],
    [
      "more than 2,000,001 records",
      () => {
        const n = 2_000_002;
        return design({ length: n, x: new Int32Array(n), y: new Int32Array(n), cmd: new Uint8Array(n) });
      },
      "corrupt",
      RANGE,
    ],
    [
      "a thrown sentence",
      () => {
        throw new Error("Bad block.");
      },
      "corrupt",
      "Bad block.",
    ],
    [
      "a throw without a message",
      () => {
        throw new TypeError();
      },
      "corrupt",
      "The embroidery file could not be read safely.",
    ],
    ["no stitch at all", () => design([{ x: 0, y: 0, cmd: "jump" }]), "empty", "There are no stitches in this design."],
  ])("refuses %s", (_name, reader, kind, message) => {
    expect(embroideryError(() => verifyEmbroideryRead(bytes, reader))).toMatchObject({ kind, message });
  });

  it("passes warnings that are not fatal through", () => {
    const warnings = [
      { kind: "headerMismatch", detail: "x" },
      { kind: "noColorData", detail: "y" },
    ];
    expect(verifyEmbroideryRead(bytes, () => design([at(100_000, -100_000)], warnings)).warnings).toEqual(warnings);
  });
});

describe("measures", () => {
  const path: EmbroideryStitch[] = [
    { x: -5, y: 10, cmd: "jump" },
    { x: 15, y: -20, cmd: "stitch" },
    { x: 15, y: -20, cmd: "colorChange" },
    { x: 900, y: 900, cmd: "end" },
  ];
  it("measures every record but the end", () => {
    expect(designExtents(pathOf(path))).toEqual({ minX: -5, maxX: 15, minY: -20, maxY: 10 });
    expect(designSizeMm(pathOf(path))).toEqual({ width: 2, height: 3 });
    expect(designExtents(pathOf([{ x: 7, y: 7, cmd: "end" }]))).toEqual({ minX: 0, maxX: 0, minY: 0, maxY: 0 });
    expect(countCommands(pathOf(path))).toEqual({ stitch: 1, jump: 1, trim: 0, stop: 0, colorChange: 1, end: 1 });
  });
});
