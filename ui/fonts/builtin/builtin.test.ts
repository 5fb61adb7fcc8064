import { createHash } from "node:crypto";
import { existsSync } from "node:fs";
import { describe, expect, it } from "vitest";
import { convertWoff2 } from "../files/brotli";
import { openOutlineFont } from "../files/outline";
import { builtinFileBytes } from "../testing/builtin-files";
import { BUILTIN_FONT_ASSETS } from "./assets";
import { builtinFont, builtinFontAssets, builtinFonts, buildFontRegistry } from "./registry";
import { FONT_CHOICES, FONT_MEASURED } from "./tables";

const sha256 = (bytes: Uint8Array) => createHash("sha256").update(bytes).digest("hex");
const legal = (name: string) => new URL(`../../../legal/fonts/${name}`, import.meta.url);

describe("the built-in font registry", () => {
  it("has a measured entry, files and a licence text for every chosen font", () => {
    expect(builtinFonts().map((f) => f.id)).toEqual(FONT_CHOICES.map((c) => c.id));
    for (const font of builtinFonts()) {
      expect(FONT_MEASURED[font.id], font.id).toBeDefined();
      expect(builtinFontAssets(font.id)?.regular, font.id).toMatch(/\.woff2$/);
      expect(Boolean(builtinFontAssets(font.id)?.bold), font.id).toBe(Boolean(font.files.bold));
      expect(
        existsSync(legal(`${font.family.replace(/ /g, "")}-${font.licence === "OFL-1.1" ? "OFL" : "Apache-2.0"}.txt`)),
        font.id,
      ).toBe(true);
    }
  });

  it.each([
    [
      "a chosen font without a measured entry",
      { ...FONT_MEASURED, "google:anton": undefined },
      BUILTIN_FONT_ASSETS,
      "The built-in font google:anton has no measured entry.",
    ],
    [
      "a chosen font without files",
      FONT_MEASURED,
      { ...BUILTIN_FONT_ASSETS, "google:chewy": undefined },
      "The built-in font google:chewy has no font files.",
    ],
  ])("stops on %s", (_, measured, assets, message) => {
    const withoutAssets = Object.fromEntries(Object.entries(assets).filter(([, v]) => v !== undefined));
    const withoutMeasured = Object.fromEntries(
      Object.entries(measured).filter(([, v]) => v !== undefined),
    ) as typeof FONT_MEASURED;
    expect(() => buildFontRegistry(FONT_CHOICES, withoutMeasured, withoutAssets)).toThrow(message);
  });

  it("lets the choice fields win and keeps the readable minimum apart from the measured one", () => {
    const jacquard = builtinFont("google:jacquard24")!;
    expect([jacquard.measuredMinRows, jacquard.minReadableRows, jacquard.group]).toEqual([18, 25, "stitching"]);
    expect(builtinFont("google:opensans")).toBeUndefined();
    const merged = buildFontRegistry([{ ...FONT_CHOICES[0]!, tags: ["mine"] }], FONT_MEASURED, BUILTIN_FONT_ASSETS);
    expect(merged[0]).toMatchObject({ tags: ["mine"], family: "Jersey 10" });
  });
});

describe("the shipped files match what the registry says of them", () => {
  it.each(FONT_CHOICES.map((c) => [c.id]))("%s", async (id) => {
    const entry = builtinFont(id)!;
    const regular = builtinFileBytes(id, "regular")!;
    const bold = builtinFileBytes(id, "bold");
    expect({
      bytes: regular.length,
      sha256: { regular: sha256(regular), ...(bold ? { bold: sha256(bold) } : {}) },
    }).toEqual({ bytes: entry.bytes, sha256: entry.sha256 });
    const font = openOutlineFont(await convertWoff2(regular), {
      id,
      boldBytes: bold ? await convertWoff2(bold) : null,
    });
    expect({
      unitsPerEm: font.unitsPerEm,
      capHeight: font.capHeight,
      grid: font.grid,
      realBold: font.hasRealBold,
    }).toEqual({
      unitsPerEm: entry.unitsPerEm,
      capHeight: entry.capHeightUnits,
      grid: entry.grid,
      realBold: entry.realBold,
    });
  });
});
