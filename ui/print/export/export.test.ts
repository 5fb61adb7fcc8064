import { describe, expect, it, vi } from "vitest";
import type { PrintDocument, PrintPage } from "../pages/document";
import { JobCancelled } from "../core/cancel";
import { printDocumentsPdf } from "./pdf";
import { pagesToPrint, printPageRange } from "./range";
import { saveExportFile } from "./save";
import { buildPrintDocument } from "../builder/build-document";
import { patternSettings, ringChart } from "../testing/pattern-document";
import { loadTestPrintFonts } from "../testing/print-font-files";

describe("printPageRange", () => {
  it.each([
    ["the whole of 30 pages", 30, null, { from: 1, to: 30, count: 30, dpi: 200, steer: false }],
    [
      "40 to 5 of 30 swapped and clamped",
      30,
      { from: 40, to: 5 },
      { from: 5, to: 30, count: 26, dpi: 200, steer: false },
    ],
    ["24 pages", 24, null, { from: 1, to: 24, count: 24, dpi: 300, steer: false }],
    ["25 pages", 25, null, { from: 1, to: 25, count: 25, dpi: 200, steer: false }],
    ["61 pages steer to a PDF", 61, null, { from: 1, to: 61, count: 61, dpi: 200, steer: true }],
    ["100 pages", 100, null, { from: 1, to: 100, count: 100, dpi: 200, steer: true }],
    ["101 pages", 101, null, { from: 1, to: 101, count: 101, dpi: 150, steer: true }],
    ["no pages", 0, { from: 1, to: 3 }, { from: 0, to: 0, count: 0, dpi: 300, steer: false }],
    ["a fractional, not-a-number count", Number.NaN, null, { from: 0, to: 0, count: 0, dpi: 300, steer: false }],
    ["fractional ends rounded down", 9.7, { from: 2.9, to: 4.2 }, { from: 2, to: 4, count: 3, dpi: 300, steer: false }],
  ])("%s", (_name, count, range, expected) => {
    expect(printPageRange(count, range)).toEqual(expected);
  });
});

describe("pagesToPrint", () => {
  const page = (kind: string, mandatory = false) =>
    ({ kind, ...(mandatory ? { mandatory } : {}) }) as unknown as PrintPage;
  const doc = (...pages: PrintPage[]) => ({ pages }) as unknown as PrintDocument;

  it("keeps mandatory notes and chart pages outside the range, in document order, across documents", () => {
    const a = doc(page("notes", true), page("materials"), page("chart"), page("chart"));
    const b = doc(page("chart", true), page("terms"));
    const picked = pagesToPrint([a, b], printPageRange(6, { from: 3, to: 4 }));
    expect(picked.map((p) => [p.document === a ? "a" : "b", p.index])).toEqual([
      ["a", 0],
      ["a", 2],
      ["a", 3],
      ["b", 0],
    ]);
  });

  it("prints nothing of an empty range, mandatory pages included", () => {
    expect(pagesToPrint([doc(page("notes", true))], printPageRange(0))).toEqual([]);
  });
});

describe("saveExportFile", () => {
  const files = (path: string | null, inMemory = false) => ({
    inMemory,
    pickExportLocation: vi.fn(async () => path),
    writeExport: vi.fn(async () => undefined),
  });
  const options = (f: ReturnType<typeof files>) => ({
    files: f,
    title: "Save PDF",
    suggestedName: "Owl.pdf",
    filterName: "PDF",
  });

  it("produces nothing when the choice is cancelled", async () => {
    const f = files(null);
    const produce = vi.fn(async () => new Uint8Array([1]));
    expect(await saveExportFile(options(f), "pdf", produce)).toBeNull();
    expect(produce).not.toHaveBeenCalled();
    expect(f.writeExport).not.toHaveBeenCalled();
  });

  it.each([
    ["the preview adds the extension to a bare name", "/d/pattern", true, "/d/pattern.pdf"],
    ["the preview keeps a name's own extension", "/d/pattern.v2", true, "/d/pattern.v2"],
    ["the preview adds it after a trailing dot", "/d/pattern.", true, "/d/pattern..pdf"],
    ["the native picker's path stays as picked", "/d/pattern", false, "/d/pattern"],
  ])("%s", async (_name, picked, inMemory, written) => {
    const f = files(picked, inMemory);
    expect(await saveExportFile(options(f), "pdf", async () => new Uint8Array([7]))).toBe(written);
    expect(f.writeExport).toHaveBeenCalledWith(written, new Uint8Array([7]));
  });

  it("writes nothing when producing fails", async () => {
    const f = files("/d/a.pdf");
    await expect(
      saveExportFile(options(f), "pdf", async () => Promise.reject(new JobCancelled())),
    ).rejects.toBeInstanceOf(JobCancelled);
    expect(f.writeExport).not.toHaveBeenCalled();
  });
});

describe("printDocumentsPdf", () => {
  const fonts = loadTestPrintFonts();
  const doc = buildPrintDocument({ pattern: ringChart(60, 60, 4), settings: patternSettings(5), fonts });

  it("refuses an empty list of documents", async () => {
    await expect(printDocumentsPdf([], fonts, { creationDate: new Date(0), lang: "en-US" })).rejects.toThrow(
      "Cannot export a PDF without a print document.",
    );
  });

  it("reports every page and stops after the page being drawn once cancelled", async () => {
    expect(doc.pages.length).toBeGreaterThan(3);
    const controller = new AbortController();
    const seen: number[] = [];
    const run = printDocumentsPdf([doc], fonts, {
      creationDate: new Date(0),
      lang: "en-US",
      signal: controller.signal,
      onProgress: (done, total) => {
        seen.push(done);
        expect(total).toBe(doc.pages.length);
        if (done === 2) controller.abort();
      },
    });
    await expect(run).rejects.toMatchObject({ name: "JobCancelled", message: "cancelled" });
    expect(seen).toEqual([1, 2]);
  });
});
