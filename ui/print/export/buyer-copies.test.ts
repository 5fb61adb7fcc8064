import { describe, expect, it } from "vitest";
import { buildPrintDocument } from "../builder/build-document";
import type { BuyerMark, BuyerMarkPlacement } from "../buyer-mark/mark";
import { patternSettings, ringChart } from "../testing/pattern-document";
import { loadTestPrintFonts } from "../testing/print-font-files";
import { prepareBuyerCopyPdfs } from "./buyer-copies";
import { printDocumentsPdf } from "./pdf";
import { paintPrintPage } from "../painter/paint";
import { drawnTexts, recordingTarget } from "../testing/recording-target";
import { measureText } from "../text/print-text";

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

describe("the visible buyer line", () => {
  it.each(["bottom", "top"] as const)(
    "shows on every page, filled chart pages too, clear of their other texts (%s)",
    (placement) => {
      const buyer = mark("Ann Reader", "1042", "f773d32b", placement);
      const doc = buildPrintDocument({
        pattern,
        settings: { ...settings, fillChartPages: true },
        fonts,
        buyerMark: buyer,
        info: { title: buyer.title },
      });
      const kinds = doc.pages.map((page) => page.kind);
      expect(kinds).toContain("chart");
      doc.pages.forEach((page, i) => {
        const target = recordingTarget({ hiddenText: true });
        paintPrintPage(doc, i, target);
        const texts = drawnTexts(target.ops);
        const line = texts.find((t) => t.text === "Licensed to Ann Reader · Order 1042");
        expect(line, `page ${i + 1} (${page.kind})`).toBeDefined();
        // Each recorded run starts at its left edge.
        const span = (t: (typeof texts)[number]) => [t.x, t.x + measureText(fonts, t.font as "sans", t.size, t.text)];
        if (page.kind !== "chart") return;
        const [l0, l1] = span(line!);
        expect((l0 + l1) / 2).toBeCloseTo(doc.width / 2, 6);
        for (const other of texts.filter((t) => t !== line && Math.abs(t.y - line!.y) < 7)) {
          const [o0, o1] = span(other);
          expect(o1 <= l0 || o0 >= l1, `"${other.text}" beside the line on page ${i + 1}`).toBe(true);
        }
      });
    },
  );
});
