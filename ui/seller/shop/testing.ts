// Test and benchmark fixtures of shop pictures: a chart of rings of colour
// and its listing with the print fonts.
import { createPattern, type Pattern, type PaletteEntry, type PaletteKey } from "../../document";
import { loadTestPrintFonts } from "../../print/testing/print-font-files";
import { CHART_SYMBOLS } from "../../render";
import { BUILT_IN_SYMBOL_PATHS, type ShopBrand, type ShopListing } from "./render";
import { englishShopWording } from "./wording";

/** `n` colours of distinct hues, each with a built-in symbol; every third has yarn details, every fifth a thread. */
export function ringPalette(n: number): PaletteEntry[] {
  return Array.from({ length: n }, (_, i) => ({
    key: (i + 1) as PaletteKey,
    name: `Colour ${i + 1}`,
    abbrev: String.fromCharCode(65 + (i % 26)),
    rgb: { r: (i * 71 + 40) % 256, g: (i * 131 + 90) % 256, b: (i * 43 + 160) % 256 },
    symbolId: CHART_SYMBOLS[i % CHART_SYMBOLS.length].id,
    order: n - i,
    ...(i % 3 === 0 ? { yarn: { brand: "Fernhill", line: "Merino DK", colorCode: `${100 + i}` } } : {}),
    ...(i % 5 === 1 ? { thread: { brand: "Stitchline", code: `${300 + i}`, name: "" } } : {}),
  }));
}

/** A chart of cols × rows cells in rings of `colours` colours round its centre; empty outside a circle. */
export function ringChart(cols: number, rows: number, colours: number, title = "Café Owl's Blanket!"): Pattern {
  const pattern = createPattern({ craft: "crossStitch", cols, rows, title });
  const cells = new Uint16Array(cols * rows);
  const radius = Math.min(cols, rows) / 2;
  for (let y = 0; y < rows; y++)
    for (let x = 0; x < cols; x++) {
      const d = Math.hypot(x + 0.5 - cols / 2, y + 0.5 - rows / 2);
      if (d < radius) cells[y * cols + x] = 1 + (Math.floor((d / radius) * colours) % colours);
    }
  return { ...pattern, palette: ringPalette(colours), cells };
}

export const NAME_ONLY_BRAND: ShopBrand = { businessName: "Owl & Co", logo: null };

export function testListing(source: Pattern, brand: ShopBrand | null = null, watermark = false): ShopListing {
  return {
    source,
    title: source.meta.title,
    fonts: loadTestPrintFonts(),
    brand,
    watermark:
      watermark && brand
        ? { use: "name", position: "bottomRight", opacity: 60, size: 30, businessName: brand.businessName, logo: null }
        : null,
    symbols: BUILT_IN_SYMBOL_PATHS,
    wording: englishShopWording(source.craft),
  };
}
