// The grid read from changed pictures of a chart page: real copies drawn by
// two rasterisers, then changed the way a scan, a screenshot or a phone
// photo changes them. Rows marked "read" must give the copy's id; every row
// may give nothing, but no row may ever give another id. The table is split
// over several test files so that they run side by side.
import { execFileSync } from "node:child_process";
import { beforeAll, describe, expect, it } from "vitest";
import { chartCopy, drawPage, readPgm, testMark } from "../../leak/testing";
import { readPictureGrid } from "../index";

export type Expect = "read" | "report";
/** Label, ImageMagick options, the format the picture passes through, and what it must give. */
export type Row = readonly [string, readonly string[], string, Expect];

/** The picture changed by ImageMagick through the given format, back as grey pixels. */
function changed(pgm: Uint8Array, args: readonly string[], format: string) {
  const options = { maxBuffer: 512 << 20 };
  const out = execFileSync("convert", ["pgm:-", ...args, `${format}:-`], { ...options, input: pgm });
  return readPgm(
    new Uint8Array(
      format === "pgm" ? out : execFileSync("convert", [`${format}:-`, "pgm:-"], { ...options, input: out }),
    ),
  );
}

/** The rows' tests over both copies' chart pages and an unmarked page, each drawn by both rasterisers. */
export function robustnessTable(name: string, rows: readonly Row[]): void {
  const pages = new Map<string, Uint8Array>();
  const measured: string[] = [];
  describe(`reading the grid from changed pictures of a chart page: ${name}`, () => {
    beforeAll(async () => {
      for (const cell of [10, 5]) {
        const pdf = await chartCopy({ cell });
        for (const tool of ["pdftoppm", "mutool"] as const) pages.set(`${cell}pt ${tool}`, drawPage(pdf, 1, 300, tool));
      }
      const plain = await chartCopy({ cell: 10, mark: null });
      for (const tool of ["pdftoppm", "mutool"] as const) pages.set(`unmarked ${tool}`, drawPage(plain, 1, 300, tool));
    }, 300_000);

    it.each(rows)("%s", { timeout: 300_000 }, (label, args, format, expected) => {
      const wrong: string[] = [];
      for (const [page, pgm] of pages) {
        const copyId = readPictureGrid([changed(pgm, args, format)])?.copyId;
        measured.push(`${label} · ${page}: ${copyId ?? "nothing"}`);
        const allowed = page.startsWith("unmarked")
          ? [undefined]
          : expected === "read"
            ? [testMark.copyId]
            : [undefined, testMark.copyId];
        if (!allowed.includes(copyId)) wrong.push(`${page}: ${copyId ?? "nothing"}`);
      }
      console.log(measured.splice(0).join("\n"));
      expect(wrong).toEqual([]);
    });
  });
}
