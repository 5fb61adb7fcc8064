import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { describe, expect, it, vi } from "vitest";

// On Node, pdf.js runs its build for older engines (the page's build needs a
// newer engine than this Node), with its worker code in-process.
vi.mock("pdfjs-dist", () => import("pdfjs-dist/legacy/build/pdf.mjs"));
import "pdfjs-dist/legacy/build/pdf.worker.mjs";
import { MAX_PDF_BYTES, openPdf, PdfOpenError, type PdfFailure } from "./pdf-document";
import { pdfFixture } from "./testing/pdf-fixture";
import { pageForKey, pageScale } from "./view-model";

const encrypted = (): Uint8Array => {
  const dir = mkdtempSync(join(tmpdir(), "pdf-tab-"));
  writeFileSync(join(dir, "plain.pdf"), pdfFixture(2));
  execFileSync("qpdf", ["--encrypt", "secret", "secret", "256", "--", join(dir, "plain.pdf"), join(dir, "locked.pdf")]);
  return new Uint8Array(readFileSync(join(dir, "locked.pdf")));
};

const reasonOf = async (bytes: Uint8Array): Promise<PdfFailure | "opened"> => {
  try {
    const pdf = await openPdf(bytes);
    await pdf.close();
    return "opened";
  } catch (error) {
    if (error instanceof PdfOpenError) return error.reason;
    throw error;
  }
};

describe("opening a PDF", () => {
  it("reads the page count and page size of a good file", async () => {
    const pdf = await openPdf(pdfFixture(3));
    expect(pdf.pages).toBe(3);
    expect(await pdf.pageSize(2)).toEqual({ width: 420, height: 595 });
    await pdf.close();
  });

  it.each<[string, PdfFailure, () => Uint8Array]>([
    ["a password-protected file", "password", encrypted],
    ["bytes that are no PDF", "damaged", () => new TextEncoder().encode("Just some notes about a scarf\n")],
    ["an empty file", "damaged", () => new Uint8Array(0)],
    [
      "a file with no pages",
      "tooLarge",
      () =>
        new TextEncoder().encode(
          new TextDecoder().decode(pdfFixture(1)).replace("/Count 1", "/Count 0").replace("[4 0 R]", "[]"),
        ),
    ],
  ])("%s is refused as %s", async (_name, reason, bytes) => {
    expect(await reasonOf(bytes())).toBe(reason);
  });

  // pdf.js would check a large count by walking every page; the count alone
  // refuses the file, whatever pages it really holds.
  it.each([
    ["/Count 100000", "tooLarge"],
    ["/Count\n5001", "tooLarge"],
    ["/Count 5000", "opened"],
  ])("a page tree declaring %s is %s", async (count, outcome) => {
    const bytes = new TextEncoder().encode(new TextDecoder().decode(pdfFixture(2)).replace("/Count 2", count));
    expect(await reasonOf(bytes)).toBe(outcome);
  });

  it("refuses a file over the size limit before reading it", async () => {
    const huge = { length: MAX_PDF_BYTES + 1 } as Uint8Array;
    expect(await reasonOf(huge)).toBe("tooLarge");
  });
});

describe("the page stage", () => {
  it.each([
    ["width", { width: 832, height: 400 }, 2, 2],
    ["page", { width: 832, height: 400 }, 2, (400 - 32) / 595],
    ["width", { width: 20, height: 20 }, 2, 0.1],
    ["width", { width: 832, height: 400 }, 6, 6],
  ] as const)("fit %s on a %o stage at zoom step %i draws at %f", (fit, stage, step, scale) => {
    expect(pageScale(stage, { width: 400, height: 595 }, fit, step)).toBeCloseTo(scale);
  });

  it.each([
    ["PageDown", 1, 2],
    ["ArrowRight", 4, 4],
    ["ArrowUp", 0, 0],
    ["PageUp", 3, 2],
    ["Home", 3, 0],
    ["End", 1, 4],
    ["a", 1, null],
  ] as const)("%s on page %i of 5 goes to %s", (key, from, to) => {
    expect(pageForKey(key, from, 5)).toBe(to);
  });
});
