import { describe, expect, it } from "vitest";
import { buildPrintDocument } from "../builder/build-document";
import type { BuyerMark, BuyerMarkPlacement } from "../buyer-mark/mark";
import { patternSettings, ringChart } from "../testing/pattern-document";
import { loadTestPrintFonts } from "../testing/print-font-files";
import { prepareBuyerCopyPdfs } from "./buyer-copies";
import { printDocumentsPdf } from "./pdf";

const fonts = loadTestPrintFonts();
const pattern = ringChart(46, 30, 4);
const settings = patternSettings(4.2);
const created = new Date(Date.UTC(2026, 2, 1, 9, 30));
const mark = (name: string, order: string, copyId: string, placement: BuyerMarkPlacement): BuyerMark => ({
  name,
  order,
  copyId,
  madeOn: "2026-03-01",
  title: "Harvest Rings",
  placement,
});
const build = (buyerMark: BuyerMark) =>
  buildPrintDocument({ pattern, settings, fonts, buyerMark, info: { title: buyerMark.title } });
/** The file the export writes for one buyer, laid out and painted whole. */
const exported = (m: BuyerMark) => printDocumentsPdf([build(m)], fonts, { creationDate: created, lang: "en-US" });

describe("buyer copies from one painting", () => {
  it.each(["bottom", "top", "firstPage", "hidden"] as const)(
    "writes each buyer's copy with the bytes of its whole export (placement %s)",
    async (placement) => {
      const buyers = [
        mark("Ann Reader", "1042", "f773d32b", placement),
        // Letters the first copy's line never drew, one the font lacks, and no order.
        mark("Łucja Żółć-Quixby", "", "0a1b2c3d", placement),
        mark("W".repeat(70), "Ø-77 ✂", "ffffffff", placement),
      ];
      const copies = await prepareBuyerCopyPdfs(build(buyers[0]), fonts, { lang: "en-US" });
      for (const buyer of [...buyers.slice(1), buyers[0]]) {
        expect(Buffer.from(await copies.pdf(buyer, created)).equals(Buffer.from(await exported(buyer)))).toBe(true);
      }
    },
  );

  it("refuses a mark of another title or placement, which would change the pages", async () => {
    const first = mark("Ann Reader", "1042", "f773d32b", "bottom");
    const copies = await prepareBuyerCopyPdfs(build(first), fonts, { lang: "en" });
    await expect(copies.pdf({ ...first, placement: "top" }, created)).rejects.toThrow(RangeError);
    await expect(copies.pdf({ ...first, title: "Other" }, created)).rejects.toThrow(RangeError);
  });
});
