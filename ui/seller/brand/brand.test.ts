import { afterEach, describe, expect, it, vi } from "vitest";
import {
  BRAND_LOGO_MAX_BYTES,
  brandLogoSides,
  brandLogoType,
  brandWatermark,
  decodeBrandLogo,
  loadBrandLogo,
  megabytes,
  printBrandOf,
  setBrandLogoSource,
  svgHasOwnSize,
  type BrandKit,
  type LogoDrawer,
} from "../index";
import { fakeDrawer, pngHeader } from "./testing";

const text = (s: string) => new TextEncoder().encode(s);
const SIZELESS_SVG = text(
  '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="10" height="10"/></svg>',
);
const SIZED_SVG = text('<?xml version="1.0"?>\n<svg width="300px" height="150" viewBox="0 0 2 1"></svg>');

afterEach(() => setBrandLogoSource(null));

describe("decoding a logo", () => {
  it.each([
    ["a PNG of 4000 × 1000", pngHeader(4000, 1000), "image/png", { width: 4000, height: 1000 }, [1024, 256]],
    ["a PNG of 300 × 120", pngHeader(300, 120), "image/png", { width: 300, height: 120 }, [300, 120]],
    ["a PNG of 1 × 5000", pngHeader(1, 5000), "image/png", { width: 1, height: 5000 }, [1, 1024]],
    // The web view may give a sizeless SVG a default size of its own; the drawer is asked with none.
    ["an SVG without a size", SIZELESS_SVG, "image/svg+xml", { width: 0, height: 0 }, [512, 512]],
    ["an SVG with a size", SIZED_SVG, "image/svg+xml", { width: 300, height: 150 }, [300, 150]],
  ])("draws %s at its sides, at most 1,024", async (_case, bytes, type, own, [width, height]) => {
    const picture = await decodeBrandLogo(bytes, type, fakeDrawer(own));
    expect([picture.width, picture.height]).toEqual([width, height]);
    expect(picture.data.length).toBe(width * height * 4);
  });

  it.each([
    ["no bytes", new Uint8Array(0), "image/png", { kind: "unreadable" }],
    ["2,097,153 bytes", new Uint8Array(BRAND_LOGO_MAX_BYTES + 1), "image/png", { kind: "tooBig", bytes: 2_097_153 }],
    ["a PNG whose header gives 50,000,001 pixels", pngHeader(50_000_001, 1), "image/png", { kind: "unreadable" }],
    ["a PNG whose header gives 8000 × 8000", pngHeader(8000, 8000), "image/png", { kind: "unreadable" }],
    ["bytes of no known picture", text("GIF? no"), "image/png", { kind: "unreadable" }],
  ])("refuses %s before decoding", async (_case, bytes, type, failure) => {
    const draw = fakeDrawer({ width: 1, height: 1 });
    await expect(decodeBrandLogo(bytes, type, draw)).rejects.toMatchObject({ name: "BrandLogoError", ...failure });
    expect(draw).not.toHaveBeenCalled();
  });

  it("says a picture the web view cannot draw is unreadable, and shows 2 MB for a file just over the limit", async () => {
    await expect(decodeBrandLogo(pngHeader(10, 10), "image/png", fakeDrawer(null))).rejects.toMatchObject({
      kind: "unreadable",
    });
    await expect(
      decodeBrandLogo(SIZED_SVG, "image/svg+xml", vi.fn<LogoDrawer>().mockRejectedValue(new Error("decode"))),
    ).rejects.toMatchObject({ kind: "unreadable" });
    expect([megabytes(BRAND_LOGO_MAX_BYTES + 1), megabytes(BRAND_LOGO_MAX_BYTES)]).toEqual([2, 2]);
  });

  it.each([
    ['<svg width="10" height="20">', true],
    ["<svg width='1.5in' height='2cm' viewBox='0 0 1 1'>", true],
    ['<svg viewBox="0 0 10 10">', false],
    ['<svg width="100%" height="100%">', false],
    ['<svg width="10">', false],
    ['<svg height="10"><rect width="5" height="5"/>', false],
  ])("%s has a size of its own: %s", (svg, sized) => expect(svgHasOwnSize(text(svg))).toBe(sized));

  it.each([
    ["Logo.SVG", "image/svg+xml"],
    ["logo.png", "image/png"],
    ["logo.svg.png", "image/png"],
  ])("a file named %s is read as %s", (name, type) => expect(brandLogoType(name)).toBe(type));

  it("keeps a logo's sides at least 1 pixel", () => {
    expect(brandLogoSides(100_000, 10)).toEqual({ width: 1024, height: 1 });
  });
});

/** A brand kit with the logo stored in a file that `bytes` holds, read through `draw`. */
function storedLogo(bytes: Uint8Array | null, draw: LogoDrawer) {
  const storage = { readBytes: vi.fn(async () => bytes) };
  const log = { warn: vi.fn() };
  setBrandLogoSource({ storage, log, draw });
  return { storage, log };
}

const META = { name: "logo.png", type: "image/png", bytes: 33 };
const kit = (patch: Partial<BrandKit> = {}, watermark: Partial<BrandKit["watermark"]> = {}): BrandKit => {
  const base: BrandKit = {
    businessName: "",
    logo: null,
    terms: "",
    patternNumber: "",
    version: "",
    shop: "",
    print: { placement: "everyPage" },
    watermark: { on: false, use: "logo", position: "bottomRight", opacity: 35, size: 20 },
  };
  return { ...base, ...patch, watermark: { ...base.watermark, ...watermark } };
};

describe("loading the stored logo", () => {
  it("decodes it once and answers the cached picture while the record is the same", async () => {
    const draw = fakeDrawer({ width: 40, height: 20 });
    const { storage } = storedLogo(pngHeader(40, 20), draw);
    const [a, b] = await Promise.all([loadBrandLogo(META), loadBrandLogo(META)]);
    const c = await loadBrandLogo({ ...META });
    expect(a).toMatchObject({ width: 40, height: 20 });
    expect(b).toBe(a);
    expect(c).toBe(a);
    expect(storage.readBytes).toHaveBeenCalledTimes(1);
    await loadBrandLogo({ ...META, bytes: 34 });
    expect(storage.readBytes).toHaveBeenCalledTimes(2);
  });

  it("answers null without a record or a file, logging nothing", async () => {
    const { log } = storedLogo(null, fakeDrawer({ width: 1, height: 1 }));
    expect([await loadBrandLogo(null), await loadBrandLogo(META)]).toEqual([null, null]);
    expect(log.warn).not.toHaveBeenCalled();
  });

  it("logs one warning for each failed load of a broken logo and caches no failure", async () => {
    const draw = fakeDrawer(null);
    const { log } = storedLogo(pngHeader(10, 10), draw);
    const [a, b] = await Promise.all([loadBrandLogo(META), loadBrandLogo(META)]);
    expect([a, b]).toEqual([null, null]);
    expect(log.warn).toHaveBeenCalledTimes(1);
    expect(log.warn).toHaveBeenCalledWith("brand.logo.unreadable", { error: expect.stringContaining("unreadable") });
    expect(await loadBrandLogo(META)).toBeNull();
    expect(log.warn).toHaveBeenCalledTimes(2);
    expect(draw).toHaveBeenCalledTimes(2);
  });
});

describe("the brand in use", () => {
  const LOGO = { width: 40, height: 20, data: new Uint8Array(3200) };

  it.each<[string, BrandKit, boolean, object | null]>([
    ["off", kit({ businessName: "Moss & Co" }, { on: false }), true, null],
    [
      "on with a name",
      kit({ businessName: "  Moss & Co " }, { on: true, opacity: 50 }),
      true,
      { businessName: "Moss & Co", logo: null, opacity: 50 },
    ],
    ["on without a name or logo", kit({ businessName: "  " }, { on: true }), true, null],
    [
      "on with a logo that decodes",
      kit({ logo: META }, { on: true, use: "name" }),
      true,
      { businessName: "", logo: LOGO, use: "name" },
    ],
    ["on, no name, a logo that no longer decodes", kit({ logo: META }, { on: true }), false, null],
    [
      "on, a name, a logo that no longer decodes",
      kit({ businessName: "Moss", logo: META }, { on: true }),
      false,
      { businessName: "Moss", logo: null },
    ],
  ])("the watermark record %s", async (_case, brand, decodes, record) => {
    storedLogo(pngHeader(40, 20), fakeDrawer(decodes ? { width: 40, height: 20 } : null));
    const watermark = await brandWatermark(brand);
    if (record === null) expect(watermark).toBeNull();
    else expect(watermark).toMatchObject({ position: "bottomRight", size: 20, ...record });
  });

  it.each<[string, BrandKit, typeof LOGO | null, object | null]>([
    [
      "everyPage with a name",
      kit({ businessName: " Moss " }),
      null,
      { businessName: "Moss", logo: null, scope: "every" },
    ],
    [
      "cover with a logo",
      kit({ print: { placement: "cover" } }),
      LOGO,
      { businessName: "", logo: LOGO, scope: "none" },
    ],
    ["off", kit({ businessName: "Moss", print: { placement: "off" } }), LOGO, null],
    ["neither a name nor a usable logo", kit(), { width: 0, height: 0, data: new Uint8Array(0) }, null],
  ])("the print header %s", (_case, brand, logo, header) => {
    expect(printBrandOf(brand, logo)).toEqual(header);
  });
});
