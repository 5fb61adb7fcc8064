// Real buyer copies for the mark reader's tests: chart pages written by the
// print export with a mark, and those pages drawn to grey pictures by outside
// rasterisers.
import { execFileSync } from "node:child_process";
import { buildPrintDocument, printDocumentsPdf, type BuyerMark } from "../../print";
import { patternSettings, ringChart } from "../../print/testing/pattern-document";
import { loadTestPrintFonts } from "../../print/testing/print-font-files";
import { writeTemp } from "../../print/testing/tools";
import { groupPageGrid, readPageLines, type GrayPicture, type PageGrid } from "../grid-mark/index";
import { byteText, scanPdf, makeInflater } from "./pdf-streams";

export const testMark: BuyerMark = {
  name: "Ann Reader",
  order: "1042",
  copyId: "f773d32b",
  madeOn: "2026-03-01",
  title: "Harvest Rings",
  placement: "bottom",
};

const POINTS_PER_MM = 72 / 25.4;

export interface CopyOptions {
  /** The cell side in points. */
  readonly cell?: number;
  readonly cols?: number;
  readonly rows?: number;
  /** The mark; null for a plain export. */
  readonly mark?: BuyerMark | null;
  /** Every section of the pattern, not only the chart. */
  readonly wholePattern?: boolean;
}

/** The PDF the export writes for a ring chart with the given mark. */
export async function chartCopy(options: CopyOptions = {}): Promise<Uint8Array> {
  const { cell = 10, cols = 60, rows = 80, mark = testMark, wholePattern = false } = options;
  const fonts = loadTestPrintFonts();
  const settings = patternSettings(cell / POINTS_PER_MM, {
    mode: "blocksSymbols",
    ...(wholePattern
      ? {}
      : { sections: { cover: false, notes: false, materials: false, chart: true, instructions: false, terms: false } }),
  });
  const doc = buildPrintDocument({
    pattern: ringChart(cols, rows, 6),
    settings,
    fonts,
    buyerMark: mark,
    info: { title: mark?.title ?? "Harvest Rings" },
  });
  return printDocumentsPdf([doc], fonts, { creationDate: new Date(Date.UTC(2026, 2, 1)), lang: "en-US" });
}

/** A PDF's streams that may draw pages (no images, fonts or metadata), inflated as the reader inflates them. */
export async function pdfDrawingStreams(bytes: Uint8Array): Promise<Uint8Array[]> {
  const inflate = makeInflater()!;
  const out: Uint8Array[] = [];
  for (const stream of scanPdf(bytes).streams) {
    if (/\/Subtype\s*\/Image|\/Length1|\/Metadata/.test(stream.dict)) continue;
    const data = stream.dict.includes("/FlateDecode") ? await inflate(stream.data) : stream.data;
    if (data) out.push(data);
  }
  return out;
}

/** The page grids of a PDF's content streams, each drawn after `prefix` (a matrix that turns or mirrors the page). */
export async function pdfPageGrids(bytes: Uint8Array, prefix = ""): Promise<PageGrid[]> {
  const head = new TextEncoder().encode(`q ${prefix}\n`);
  return (await pdfDrawingStreams(bytes)).flatMap((data) => {
    const drawn = new Uint8Array(head.length + data.length);
    drawn.set(head);
    drawn.set(data, head.length);
    const grid = groupPageGrid(readPageLines(drawn));
    return grid ? [grid] : [];
  });
}

/** A binary PGM (P5) file's pixels. */
export function readPgm(file: Uint8Array): GrayPicture {
  const header = /^P5\s+(?:#.*\s+)*(\d+)\s+(\d+)\s+(\d+)\s/.exec(byteText(file.subarray(0, 200)));
  if (!header) throw new Error("Not a binary PGM file");
  const [width, height] = [Number(header[1]), Number(header[2])];
  return { width, height, gray: file.slice(header[0].length, header[0].length + width * height) };
}

/** One page of a PDF drawn in grey by pdftoppm or mutool, as a PGM file's bytes. */
export function drawPage(pdf: Uint8Array, page: number, dpi: number, tool: "pdftoppm" | "mutool"): Uint8Array {
  const path = writeTemp(`page-${Math.random().toString(36).slice(2)}.pdf`, pdf);
  const args =
    tool === "pdftoppm"
      ? ["-r", String(dpi), "-f", String(page), "-l", String(page), "-gray", path]
      : ["draw", "-q", "-r", String(dpi), "-c", "gray", "-F", "pgm", "-o", "-", path, String(page)];
  return new Uint8Array(execFileSync(tool, args, { maxBuffer: 512 << 20, stdio: ["ignore", "pipe", "pipe"] }));
}
