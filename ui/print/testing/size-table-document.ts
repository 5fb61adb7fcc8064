// A document of size-table pages for the printed-page tests: a sizing sheet
// of nine sizes with a garment picture, and a yarn table of sixteen sizes in
// two column groups with some yardage missing. Loads nothing, so it runs in
// a browser too.
import { buildPrintDocument } from "../builder/build-document";
import type { PrintFontSet } from "../fonts/print-fonts";
import type { PrintDocument } from "../pages/document";
import { noSections } from "../settings/print-settings";
import { yarnTotalText, type SizeYarnValue } from "../sizes/blocks";
import { sizeTablePages, sizingSheetPage } from "../sizes/size-table";
import { translatePrintEnglish as translate } from "../wording/default-wording";
import { patternSettings, ringChart } from "./pattern-document";

const NINE = ["XS", "S", "M", "L", "XL", "2X", "3X", "4X", "5X"];
const SIXTEEN = Array.from({ length: 16 }, (_, i) => `${30 + 2 * i}`);

/** A garment outline, dark on white. */
function diagram(): { width: number; height: number; data: Uint8Array } {
  const width = 120;
  const height = 80;
  const data = new Uint8Array(width * height * 4).fill(255);
  for (let y = 0; y < height; y++)
    for (let x = 0; x < width; x++) {
      const body = x > 35 && x < 85 && y > 10;
      const sleeves = x > 10 && x < 110 && y > 10 && y < 30;
      if (body || sleeves) data.set([60, 70, 120, 255], (y * width + x) * 4);
    }
  return { width, height, data };
}

/** The sizing sheet, then the yarn table's two pages. */
export function sizeTableDocument(fonts: PrintFontSet): PrintDocument {
  const base = buildPrintDocument({
    pattern: ringChart(12, 12, 2, "tapestry"),
    settings: patternSettings(4, { sections: { ...noSections, notes: true } }),
    fonts,
    info: { title: "Raglan pullover", notes: "" },
  });
  const measurements = [
    ["Chest", ...NINE.map((_, i) => `${30 + 4 * i}`)],
    ["Length", ...NINE.map((_, i) => `${22 + 0.5 * i}`)],
    ["Sleeve length to the underarm", ...NINE.map((_, i) => `${17 + 0.25 * i}`)],
    ["Main colour", ...NINE.map((_, i) => `${900 + 120 * i} yd; skeins: ${5 + i}`)],
  ];
  const sheet = sizingSheetPage(base, "Sizing", NINE, measurements, ["Finished measurements in inches."], diagram());
  const colours: { name: string; values: (SizeYarnValue | undefined)[] }[] = [
    { name: "Navy", values: SIXTEEN.map((_, i) => ({ name: "Navy", stitches: 100, yards: 300 + 20 * i })) },
    {
      name: "Cream · Woolco · Soft Merino · worsted (medium, 4)",
      values: SIXTEEN.map((_, i) => (i % 5 === 3 ? undefined : { name: "Cream", stitches: 50, yards: 80 + 5 * i })),
    },
  ];
  const rows = [
    ...colours.map((c) => [c.name, ...c.values.map((v) => (v?.yards === undefined ? "—" : `${v.yards} yd`))]),
    [
      "Total",
      ...SIXTEEN.map((_, i) =>
        yarnTotalText(
          colours.map((c) => c.values[i] ?? {}),
          translate,
          "en-US",
          false,
        ),
      ),
    ],
  ];
  const table = sizeTablePages(base, "Yarn", ["Colour", ...SIXTEEN], rows, ["Amounts include 10% waste."]);
  return { ...base, pages: [sheet, ...table] };
}
