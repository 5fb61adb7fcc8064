import { describe, expect, it } from "vitest";
import { decodeEmbroideryError, embroideryPictures, encodeEmbroideryError, suggestedColorCount } from "./as-picture";
import { EmbroideryReadError, type EmbroideryReadErrorKind } from "./errors";
import { dstFile, dstRecord, embroideryError } from "./testing/builders";
import { husFile } from "./testing/hus-builders";
import { EMBROIDERY_TEXT_EN, embroideryErrorText, embroideryMakerName, type EmbroideryTranslate } from "./texts";

/** Fills `{name}` placeholders from the English table; enough for texts without plurals. */
const t: EmbroideryTranslate = (key, values = {}) =>
  (EMBROIDERY_TEXT_EN as Record<string, string>)[key].replace(/\{(\w+)\}/g, (_, name: string) => String(values[name]));

describe("an embroidery file as pictures", () => {
  it("draws the working and display pictures and gives the design's facts", () => {
    const bytes = husFile({
      records: [
        ["stitch", 0, 0],
        ["stitch", 123, 0],
        ["colorChange", 0, 0],
        ["stitch", 0, -45],
        ["jump", 5, 5],
        ["end", 0, 0],
      ],
      colors: [3, 13],
      extension: 2,
    });
    const { info, working, display } = embroideryPictures("rose.hus", bytes);
    // 12.8 × 4.5 mm: the long edges 1,200 and 900 plus a margin of the thread's width and 2 on each side.
    expect([working.width, working.height]).toEqual([1200 + 80, 422 + 80]);
    expect([display.width, display.height]).toEqual([900 + 62, 317 + 62]);
    expect(info).toMatchObject({
      format: "HUS",
      stitchCount: 3,
      widthMm: 12.8,
      heightMm: 4.5,
      colorBlocks: 2,
      colorsFromFile: true,
      detectedBy: "magic",
    });
    expect(info.skippedSections).toEqual([{ type: "HUS header extension", offset: 46, size: 2 }]);
    expect(info.warnings.map((w) => w.kind)).toEqual(["skippedSection", "paletteByIndex"]);
  });

  it("refuses a design whose stitches all sit at one point", () => {
    const bytes = dstFile([
      dstRecord(5, 5),
      dstRecord(0, 0),
      dstRecord(0, 0, "jump"),
      dstRecord(0, 0),
      dstRecord(0, 0, "end"),
    ]);
    expect(embroideryError(() => embroideryPictures("dot.dst", bytes))).toMatchObject({
      kind: "noSize",
      message: "the design has stitches but no extents",
    });
  });
});

describe("reading errors between threads", () => {
  it.each<[EmbroideryReadErrorKind, string, string]>([
    ["corrupt", "The file", "embroidery:corrupt:The%20file"],
    ["corrupt", "50% done: ü?", "embroidery:corrupt:50%25%20done%3A%20%C3%BC%3F"],
    ["tooBig", "Embroidery files are limited to 32 MB.", "embroidery:tooBig"],
    ["noSize", "the design has stitches but no extents", "embroidery:noSize"],
  ])("a %s error %j travels as %s and comes back", (kind, message, text) => {
    expect(encodeEmbroideryError(new EmbroideryReadError(kind, message))).toBe(text);
    expect(decodeEmbroideryError(text)).toEqual({
      name: "EmbroideryReadError",
      kind,
      ...(kind === "corrupt" && { reason: message }),
    });
  });

  it("cuts the reason to 300 characters both ways", () => {
    const text = encodeEmbroideryError(new EmbroideryReadError("corrupt", "x".repeat(1000)))!;
    expect(text).toBe(`embroidery:corrupt:${"x".repeat(300)}`);
    expect(decodeEmbroideryError(`embroidery:corrupt:${"%20".repeat(700)}`)?.reason).toBe(" ".repeat(300));
  });

  it.each([
    "embroidery:weird",
    "embroidery:",
    "embroidery:corrupt:%E0%A4%A",
    "Embroidery:corrupt",
    "No picture loaded.",
    "embroidery:constructor",
  ])("finds no error in %j", (text) => {
    expect(decodeEmbroideryError(text)).toBeUndefined();
  });

  it("encodes nothing for errors of other kinds", () => {
    expect(encodeEmbroideryError(new Error("embroidery:corrupt"))).toBeUndefined();
    expect(encodeEmbroideryError("embroidery:corrupt")).toBeUndefined();
  });
});

describe("the user's texts", () => {
  const decoded = (kind: string, reason?: string) =>
    Object.assign(new Error("embroidery:x"), { name: "EmbroideryReadError", kind, reason });
  it.each<[string, unknown, string | undefined]>([
    ["tooBig", new EmbroideryReadError("tooBig", "x"), "That embroidery file is too big to open. The limit is 32 MB."],
    ["empty", decoded("empty"), "There are no stitches in that design, so there's nothing to chart."],
    [
      "unknownFormat",
      decoded("unknownFormat"),
      "We can't read that design. We open DST, PES, JEF, VP3, HUS and EXP files.",
    ],
    [
      "corrupt raised here",
      new EmbroideryReadError("corrupt", "Bad palette."),
      "We couldn't verify the design's stitches and colors: Bad palette.",
    ],
    [
      "corrupt from the worker",
      decoded("corrupt", "Bad palette."),
      "We couldn't verify the design's stitches and colors: Bad palette.",
    ],
    [
      "corrupt without a reason",
      decoded("corrupt"),
      "That design file is damaged and we couldn't read enough of it to draw.",
    ],
    [
      "a plain object so named",
      { name: "EmbroideryReadError", kind: "noSize" },
      EMBROIDERY_TEXT_EN["embroidery.error.noSize"],
    ],
    ["another error", new Error("No picture."), undefined],
    ["an unknown kind", decoded("weird"), undefined],
    ["nothing", null, undefined],
  ])("%s", (_name, error, text) => {
    expect(embroideryErrorText(t, error)).toBe(text);
  });

  it("names each maker and suggests the design's colour count within the slider", () => {
    expect(embroideryMakerName(t, "VIP")).toBe("Husqvarna Viking (VIP)");
    expect([1, 2, 7, 40, 41].map((colorBlocks) => suggestedColorCount({ colorBlocks }, 2, 40))).toEqual([
      2, 2, 7, 40, 40,
    ]);
  });
});
