import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { buildPrintDocument } from "../../builder/build-document";
import { pdfPagesOf } from "../../painter/pdf-pages";
import { defaultDeflater } from "../../pdf/deflate";
import { writePdf } from "../../pdf/write-pdf";
import { piecePicture } from "./piece-picture";
import { chartSymbolPath } from "../../symbols/symbol-paths";
import { writeChecked } from "../../testing/pdf-file";
import { dividedChart, patternSettings } from "../../testing/pattern-document";
import { loadTestPrintFonts } from "../../testing/print-font-files";
import { run } from "../../testing/tools";
import { DEFAULT_PRINT_WORDING as wording } from "../../wording/default-wording";
import { drawInstructionLine } from "./draw";
import { printDocumentWith } from "../../testing/print-document";
import { recordingTarget } from "../../testing/recording-target";
import { instructionBlocks, markNoStitchParts, NO_STITCH_MARKER } from "./blocks";
import { instructionsForPrint } from "./for-print";
import { blockHeight, layoutInstructionPages } from "./pages";
import type { InstructionsPage } from "./pages";

const fonts = loadTestPrintFonts();
const screenshots = fileURLToPath(new URL("../../../../build/screenshots/", import.meta.url));

const onlyInstructions = patternSettings(6.35, {
  sections: { cover: false, notes: false, materials: false, chart: false, instructions: true, terms: false },
});

describe("garment pieces on instruction pages", () => {
  const pattern = dividedChart(24, 30, 14);
  const written = instructionsForPrint(pattern, { section: true });

  it("puts a heading block with the piece's lead before each piece's first row", () => {
    expect(written.pieces?.map((p) => p.tag)).toEqual(["A", "B", "C"]);
    const blocks = instructionBlocks(written, fonts, wording, 500);
    const headings = blocks.filter((b) => b.pieceHeading !== undefined);
    expect(headings.map((b) => [b.piece, b.pieceHeading?.slice(0, 13)])).toEqual([
      [0, "A · Main piec"],
      [1, "B · Right sid"],
      [2, "C · Left side"],
    ]);
    for (const heading of headings) {
      const next = blocks[blocks.indexOf(heading) + 1];
      expect([next.row, next.piece]).toEqual([heading.piece === 0 ? 1 : 17, heading.piece]);
    }
    expect(blockHeight(headings[0])).toBe(6 + Math.max(40, 13 + headings[0].lines.length * 12.5) + 6);
  });

  it.each([190, 230, 270, 310])(
    "never ends a page of height %i on a piece heading, and names the open piece on a continued page",
    (h) => {
      const box = { x: 36, y: 62, w: 500, h };
      const pages = layoutInstructionPages({
        written,
        blocks: instructionBlocks(written, fonts, wording, box.w),
        content: box,
        wording,
        info: { instructionsTag: "US terms" } as never,
        legend: { rows: [], noStitchCells: 0 } as never,
        lede: [],
      });
      for (const page of pages.slice(0, -1)) expect(page.blocks[page.blocks.length - 1].pieceHeading).toBeUndefined();
      const continuing = pages.filter(
        (p) => p.continued && p.blocks[0].pieceHeading === undefined && p.blocks[0].piece !== undefined,
      );
      expect(continuing.length).toBeGreaterThan(0);
      for (const page of continuing) {
        const open = page.blocks[0].piece;
        const heading = pages
          .flatMap((p) => p.blocks)
          .find((b) => b.pieceHeading !== undefined && b.piece === open)?.pieceHeading;
        expect(page.heading).toBe(`${heading} (continued)`);
      }
      expect(pages.map((p) => p.pieceRange?.first)).toEqual(
        pages.map(
          (p) =>
            p.blocks.find((b) => b.piece !== undefined) &&
            ["A", "B", "C"][p.blocks.find((b) => b.piece !== undefined)!.piece!],
        ),
      );
    },
  );

  it("marks each sentence that leaves stitches unworked, in the rows of pieces only", () => {
    const rows = instructionBlocks(written, fonts, wording, 500).filter((b) => b.row !== null);
    const marked = rows.filter((b) => b.lines.some((l) => l.text.includes("\uE000")));
    expect(marked.map((b) => [b.row, b.piece])).toEqual([
      [17, 1],
      [17, 2],
    ]);
    const text = (b: (typeof rows)[number]) => b.lines.map((l) => l.text).join(" ");
    expect(text(marked[0])).toContain(`(11 sc). ${NO_STITCH_MARKER}Turn, leaving the remaining 13 sts unworked`);
    expect(text(marked[1])).toContain(
      `Now work Left side. ${NO_STITCH_MARKER}With the RS facing, leave the next 2 sts`,
    );
    const undivided = instructionsForPrint(dividedChart(24, 30, 0), { section: true });
    expect(
      instructionBlocks(undivided, fonts, wording, 500).some((b) => b.lines.some((l) => l.text.includes("\uE000"))),
    ).toBe(false);
  });

  it.each([
    [
      "two sentences found in order",
      "a. One. Two.",
      ["One.", "Two."],
      `a. ${NO_STITCH_MARKER}One. ${NO_STITCH_MARKER}Two.`,
    ],
    [
      "a sentence searched for after the one before it",
      "Two. One. Two.",
      ["One.", "Two."],
      `Two. ${NO_STITCH_MARKER}One. ${NO_STITCH_MARKER}Two.`,
    ],
    ["a sentence the line lacks", "a b", ["c", ""], "a b"],
  ])("inserts markers: %s", (_name, line, parts, expected) => {
    expect(markNoStitchParts(line, parts)).toBe(expected);
  });

  it.each([
    [
      "two markers in one line",
      `Row 1: 2 A ${NO_STITCH_MARKER}skip 2 ${NO_STITCH_MARKER}join B.`,
      2,
      ["Row 1: 2 A ", "skip 2 ", "join B."],
    ],
    ["a marker whose blank the wrap dropped at the line's end", "Row 17: 4 B. \uE000\uE000", 1, ["Row 17: 4 B. "]],
  ])("draws no-stitch chips in place of markers: %s", (_name, text, chips, pieces) => {
    const target = recordingTarget();
    drawInstructionLine(target, printDocumentWith(fonts), { text, indent: 0 }, 36, 100);
    const hatched = target.ops.filter((o) => o.op === "strokeRect" && o.args[5] === 0.5);
    expect(hatched).toHaveLength(chips);
    expect(hatched.every((o) => o.args[2] === o.args[3] && (o.args[2] as number) <= 6.75)).toBe(true);
    const drawn = target.ops.filter((o) => o.op === "text").map((o) => o.args[0] as string);
    expect(drawn.join("")).toBe(pieces.join(""));
    expect(drawn.join("")).not.toContain("\uE000");
  });

  it("samples a 300 × 150 chart 96 × 48 at 2 pixels each, the piece in full colour and the others washed out", () => {
    const doc = buildPrintDocument({ pattern: dividedChart(300, 150, 60, 20), settings: onlyInstructions, fonts });
    expect(doc.pieces?.length).toBe(3);
    const picture = piecePicture(doc, 1)!;
    expect([picture.pc, picture.pr, picture.width, picture.height]).toEqual([96, 48, 192, 96]);
    const at = (px: number, py: number) =>
      Array.from(picture.rgb.subarray((py * picture.width + px) * 3, (py * picture.width + px) * 3 + 3));
    // The right side is worked first, so it is piece B.
    const [left, right, hole] = [at(10, 10), at(180, 10), at(96, 10)];
    expect(right.some((c) => c < 200)).toBe(true);
    expect(left.every((c) => c >= 200)).toBe(true);
    expect(hole.every((c) => (doc.noStitch?.style === "blank" ? c === 255 : c === 244 || c === 138))).toBe(true);
    expect(picture.outline.length).toBeGreaterThanOrEqual(4);
    expect(piecePicture(doc, 1)).toBe(picture);
  });

  it("prints the headings, diagrams and rows of every piece in a file the PDF tools read back", async () => {
    const doc = buildPrintDocument({
      pattern,
      settings: onlyInstructions,
      fonts,
      info: { title: "Divided Vest Back" },
    });
    const pages = doc.pages.filter((p): p is InstructionsPage => p.kind === "instructions");
    expect(pages.length).toBeGreaterThan(1);
    const bytes = await writePdf(pdfPagesOf(doc), fonts, {
      symbolPath: chartSymbolPath,
      deflate: defaultDeflater,
      info: { title: doc.info.title, creationDate: new Date(Date.UTC(2026, 0, 1)) },
    });
    const path = writeChecked("pieces-pattern.pdf", bytes);
    const text = run("pdftotext", [path, "-"]);
    for (const expected of [
      "A · Main piece",
      "B · Right side",
      "C · Left side",
      "Row 30 (WS, left to right)",
      "Turn, leaving the",
      "With the RS facing",
    ])
      expect(text).toContain(expected);
    expect(text).toMatch(/Pieces? [A-C](–[A-C])?: page \d+\./);
    mkdirSync(screenshots, { recursive: true });
    run("pdftoppm", ["-png", "-r", "70", "-f", "1", "-l", "2", path, join(screenshots, "print-pieces")]);
  });
});
