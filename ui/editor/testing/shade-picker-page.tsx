// The editor on a page of its own for the shade picker's chromium test, which
// bundles it with the yarn library's test table in place of the built-in
// one: a graphghan whose Rose and Night are linked to shades of one line.
import { ChartDocument, createPattern, type PaletteEntry } from "../../document";
import { mountEditorPage, pagePalette } from "../paint/testing/editor-page";

const SWEET = { brand: "Baby Bee", line: "Sweet Delight", lineId: "baby-bee-sweet-delight", weight: "3" };
const LINKS: Readonly<Record<string, PaletteEntry["yarn"]>> = {
  Rose: { ...SWEET, colorName: "Test Cream", colorCode: "2" },
  Night: { ...SWEET, colorName: "Soft Licorice", colorCode: "13" },
};

const palette = pagePalette().map((entry) => (LINKS[entry.name] ? { ...entry, yarn: LINKS[entry.name] } : entry));
const pattern = createPattern({ craft: "graphghan", cols: 40, rows: 30, palette, title: "Stripes" });
pattern.cells.forEach((_, i) => (pattern.cells[i] = 1 + (Math.floor(i / pattern.grid.cols / 6) % 5)));

/** The addresses the editor asked the host to open. */
const opened: string[] = [];
mountEditorPage(new ChartDocument(pattern), {
  yarnLibrary: { hiddenLineIds: [], correctionUrl: "https://example.test/contact" },
  openUrl: (address) => void opened.push(address),
});
Object.assign(window, { shadePickerTest: { opened: () => [...opened] } });
