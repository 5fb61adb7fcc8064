import { mkdirSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { buildPrintDocument } from "../builder/build-document";
import { printDocumentsPdf } from "../export/pdf";
import { writeChecked } from "../testing/pdf-file";
import { patternSettings, ringChart } from "../testing/pattern-document";
import { loadTestPrintFonts } from "../testing/print-font-files";
import { run } from "../testing/tools";
import { translatePrintEnglish as translate } from "../wording/default-wording";
import { rowWords } from "./combined-groups";
import { combineSizeWriting, type SizeWriting } from "./combined-text";

const screenshots = fileURLToPath(new URL("../../../build/screenshots/", import.meta.url));

const plain = (n: number, total: number) => `Row ${n}: Ch 1, sc in each st across, turn. [${total} sts]`;
const dec = (n: number, total: number) =>
  `Row ${n}: Ch 1, sc in first st, sc2tog, sc in next ${total - 4} sts, sc2tog, sc in last st, turn. [${total} sts]`;

/** A left front's rows in one size: a foundation, even rows, and in the largest size a shaped neck. */
function front(size: string, width: number, shaped: boolean): SizeWriting {
  const lines = [
    `Row 1 (RS): Sc in 2nd ch from hook and in each ch across, turn. [${width} sts]`,
    plain(2, width),
    ...(shaped
      ? [dec(3, width - 2), plain(4, width - 2), dec(5, width - 4), plain(6, width - 4), dec(7, width - 6)]
      : [plain(3, width), "Fasten off."]),
  ];
  const totals = shaped ? [width, width, width - 2, width - 2, width - 4, width - 4, width - 6] : [width, width, width];
  return {
    size,
    text: lines.join("\n"),
    writing: lines.map((text, i) =>
      i < totals.length
        ? { text, span: { start: i, end: i + 1, prefix: /^Row \d+( \(RS\))?: /.exec(text)![0] } }
        : { text },
    ),
    rows: totals.map((total, i) => ({ number: i + 1, total })),
  };
}

describe("a combined text in print", () => {
  it("prints as a notes document whose text gives back every line and tuple", async () => {
    const entries = [front("S", 30, false), front("M", 34, false), front("L", 38, true)];
    const combined = combineSizeWriting(entries, translate, { words: rowWords("US") });
    const lines = combined.text.split("\n");
    expect(lines).toEqual([
      "Row 1 (RS): Sc in 2nd ch from hook and in each ch across, turn. [30 (34, 38) sts]",
      "Row 2: Ch 1, sc in each st across, turn. [30 (34, 38) sts]",
      "Size S",
      "Row 3: Ch 1, sc in each st across, turn. [30 sts]",
      "Fasten off.",
      "Size M",
      "Row 3: Ch 1, sc in each st across, turn. [34 sts]",
      "Fasten off.",
      "Size L",
      "Rows 3-7: Ch 1, sc in each st across, turn, except on the shaping rows below.",
      "Decrease rows 3, 5, 7: Ch 1, sc in first st, sc2tog, sc in each st to last 3 sts, sc2tog, sc in last st, turn [36, 34, 32 sts]",
    ]);
    const fonts = loadTestPrintFonts();
    const doc = buildPrintDocument({
      pattern: ringChart(12, 12, 2, "tapestry"),
      settings: patternSettings(4, {
        sections: { cover: false, notes: true, materials: false, chart: false, instructions: false, terms: false },
      }),
      fonts,
      info: { title: "Left front, sizes S, M and L", notes: combined.text },
    });
    expect(doc.pages.every((page) => page.kind === "notes")).toBe(true);
    const bytes = await printDocumentsPdf([doc], fonts, {
      creationDate: new Date(Date.UTC(2026, 0, 1)),
      lang: "en-US",
    });
    const path = writeChecked("combined-text.pdf", bytes);
    const listed = run("pdffonts", [path]).split("\n").slice(2).filter(Boolean);
    expect(listed.length).toBeGreaterThan(0);
    expect(listed.every((font) => /^[A-Z]{6}\+\S+ .* yes yes yes/.test(font))).toBe(true);
    // Lines the page wrapped are joined again before the combined lines are looked for.
    const printed = run("pdftotext", [path, "-"]).replace(/\s+/g, " ");
    for (const line of lines) expect(printed).toContain(line);
    expect(printed.match(/30 \(34, 38\)/g)).toHaveLength(2);
    mkdirSync(screenshots, { recursive: true });
    run("pdftoppm", [
      "-png",
      "-r",
      "80",
      "-f",
      "1",
      "-l",
      "1",
      "-singlefile",
      path,
      `${screenshots}print-combined-text`,
    ]);
  });
});
