import { describe, expect, it } from "vitest";
import type { Pattern } from "../../document";
import { englishPack } from "../testing/language";
import { loadTestPrintFonts } from "../testing/print-font-files";
import { dividedChart, patternSettings, ringChart, withColorways, writtenRows } from "../testing/pattern-document";
import { buildPrintDocument, buildPrintDocumentInSlices, type PrintDocumentRequest } from "./build-document";

const fonts = loadTestPrintFonts();

// Pictures and cells are compared as whole byte runs: element by element, a
// document's pictures take the matcher many seconds.
expect.addEqualityTesters([
  (a: unknown, b: unknown) =>
    ArrayBuffer.isView(a) && ArrayBuffer.isView(b)
      ? a.constructor === b.constructor &&
        Buffer.from(a.buffer, a.byteOffset, a.byteLength).equals(Buffer.from(b.buffer, b.byteOffset, b.byteLength))
      : undefined,
]);
const every = { cover: true, notes: true, materials: true, chart: true, instructions: true, terms: true };
const c2c: Pattern = (() => {
  const base = ringChart(12, 8, 2, "c2c");
  return {
    ...base,
    instructions: { ...base.instructions, c2cTile: "sc" as const, startCorner: "bottomLeft" as const },
  };
})();
const noRows: Pattern = (() => {
  const base = ringChart(10, 2, 2);
  return { ...base, grid: { ...base.grid, rows: 0 }, cells: new Uint16Array(0) };
})();
const buyerMark = {
  name: "Ann Buyer",
  order: "1042",
  copyId: "0a1b2c3d",
  madeOn: "2026-03-01",
  title: "Rings",
  placement: "top" as const,
};
const picture = { width: 4, height: 2, data: new Uint8Array(4 * 2 * 4).fill(200) };

describe("the print document built in slices", () => {
  it.each<[string, Omit<PrintDocumentRequest, "fonts">]>([
    [
      "colourways, black-and-white sheets, written rows and terms",
      {
        pattern: withColorways(ringChart(40, 24, 4), ["Autumn", "Sea", "Moss"]),
        settings: patternSettings(6.35, { colorwayId: "all", bwSheet: true, sections: every }),
        written: writtenRows(24),
        info: { copyright: "© 2026 Ann Maker", notes: "Block to size." },
      },
    ],
    [
      "a chart divided into pieces, with the rows the builder writes itself",
      { pattern: dividedChart(30, 20, 12), settings: patternSettings(5, { sections: every }) },
    ],
    [
      "a corner-to-corner chart with its geometry notes",
      {
        pattern: c2c,
        settings: patternSettings(6.35, { sections: { ...every, instructions: false } }),
        includeGraphGeometry: true,
      },
    ],
    [
      "a mosaic chart's mandatory notes",
      { pattern: ringChart(20, 20, 2, "mosaicOverlay"), settings: patternSettings(4, { sections: every }) },
    ],
    [
      "a buyer copy with a notice line and a cover picture",
      {
        pattern: ringChart(60, 80, 6),
        settings: patternSettings(3, { sections: every }),
        written: writtenRows(80),
        buyerMark,
        noticeLine: "Made for one buyer. ".repeat(20),
        coverPicture: picture,
      },
    ],
    [
      "a chart too large for one page, filled pages",
      {
        pattern: ringChart(300, 240, 12),
        settings: patternSettings(3, { fillChartPages: true, sections: every }),
        written: writtenRows(240, (r) => (r % 50 < 25 ? "increase" : "decrease")),
      },
    ],
    [
      "a chart of no rows with every part off but the chart",
      {
        pattern: noRows,
        settings: patternSettings(5, {
          sections: { cover: false, notes: false, materials: false, chart: true, instructions: false, terms: false },
        }),
      },
    ],
  ])("%s: the same document as built in one piece", async (_, given) => {
    // The words of the chart's language as the dialog passes them: their text functions compare by identity.
    const request = { ...given, fonts, language: englishPack(given.pattern) };
    let pauses = 0;
    const sliced = await buildPrintDocumentInSlices(request, { sliceMs: 0, pause: async () => void pauses++ });
    expect(sliced).toEqual(buildPrintDocument(request));
    expect(pauses).toBeGreaterThan(1);
  });

  it("pauses between the rows of long written instructions and the rows of the chart's picture", async () => {
    let pauses = 0;
    await buildPrintDocumentInSlices(
      {
        pattern: ringChart(300, 300, 8),
        settings: patternSettings(3, { sections: every }),
        written: writtenRows(300),
        fonts,
      },
      { sliceMs: 0, pause: async () => void pauses++ },
    );
    // a pause after every row's block and after every 32 rows of the 300-row picture, besides those between sections
    expect(pauses).toBeGreaterThan(300 + 300 / 32);
  });
});
