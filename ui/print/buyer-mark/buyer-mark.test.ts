import { describe, expect, it } from "vitest";
import { buildPrintDocument } from "../builder/build-document";
import { pdfPagesOf } from "../painter/pdf-pages";
import { defaultDeflater } from "../pdf/deflate";
import { writePdf } from "../pdf/write-pdf";
import { chartSymbolPath } from "../symbols/symbol-paths";
import { writeChecked } from "../testing/pdf-file";
import { patternSettings, ringChart } from "../testing/pattern-document";
import { loadTestPrintFonts } from "../testing/print-font-files";
import { run } from "../testing/tools";
import { DEFAULT_PRINT_WORDING as wording } from "../wording/default-wording";
import { copyIdBits, crc8, encodeBuyerMarkPayload, printableBuyerText, type BuyerMark } from "./mark";
import { planBuyerMarkForPrint } from "./plan";
import { printDocumentsPdf } from "../export/pdf";
import { buyerMarkXmp } from "./xmp";

const fonts = loadTestPrintFonts();
const plan: BuyerMark = {
  name: "Ann Reader",
  order: "1042",
  copyId: "f773d32b",
  madeOn: "2026-03-01",
  title: "Harvest Rings",
  placement: "bottom",
};

const fromBits = (bits: readonly number[]) => bits.reduce((n, b) => n * 2 + b, 0);

describe("the buyer mark's content", () => {
  it("checks the CRC-8 against its check value and lays out the copy id's 41 grid bits", () => {
    expect(crc8([..."123456789"].map((c) => c.charCodeAt(0)))).toBe(0xf4);
    const bits = copyIdBits("f773d32b");
    expect(bits).toHaveLength(41);
    expect(fromBits(bits.slice(0, 32))).toBe(0xf773d32b);
    expect(fromBits(bits.slice(32, 40))).toBe(0xef);
    expect(bits[40]).toBe(0);
    expect(bits.reduce((a, b) => a + b, 0) % 2).toBe(0);
    expect(() => copyIdBits("F773D32B")).toThrow(new RangeError("Not a copy id: F773D32B"));
  });

  it("writes the payload as compact JSON in member order, UTF-8, base64url without padding", () => {
    const mark = { ...plan, name: 'Zoë "Z" Ng', title: "Ünder/Över?" };
    const token = encodeBuyerMarkPayload(mark);
    expect(token).toMatch(/^[A-Za-z0-9_-]+$/);
    const json = new TextDecoder().decode(
      Uint8Array.from(atob(token.replace(/-/g, "+").replace(/_/g, "/")), (c) => c.charCodeAt(0)),
    );
    expect(json).toBe(
      '{"v":1,"n":"Zoë \\"Z\\" Ng","o":"1042","id":"f773d32b","d":"2026-03-01","t":"Ünder/Över?","c":["metadata","text","grid"]}',
    );
  });

  const lacking = (missing: string) => (cp: number) => !missing.includes(String.fromCodePoint(cp));
  it.each([
    [
      "replaces from the table and drops accents the font lacks, keeping what it has",
      "Łucja Żółć",
      lacking("ŁŻć"),
      "Lucja Zółc",
      true,
      false,
    ],
    ["prints ? for a character with no replacement the font draws", "Ann ☃", lacking("☃"), "Ann ?", true, false],
    ["prints a 60-character name whole", "a".repeat(60), lacking(""), "a".repeat(60), false, false],
    ["cuts a 61-character name to 59 and …", "a".repeat(61), lacking(""), `${"a".repeat(59)}…`, false, true],
  ])("%s", (_, text, hasGlyph, printed, simplified, shortened) => {
    expect(printableBuyerText(text, hasGlyph)).toEqual({ text: printed, simplified, shortened });
  });
});

describe("a buyer copy's document", () => {
  const settings = patternSettings(4.2, {
    sections: { cover: true, notes: false, materials: true, chart: true, instructions: false, terms: false },
  });
  const build = (buyerMark: BuyerMark | null) =>
    buildPrintDocument({ pattern: ringChart(20, 16, 3), settings, fonts, buyerMark });

  it.each([
    ["bottom", "Licensed to Ann Reader · Order 1042", 0, 11],
    ["top", "Licensed to Ann Reader · Order 1042", 11, 11],
    ["firstPage", "Licensed to Ann Reader · Order 1042", 0, 11],
    ["hidden", "", 0, 0],
  ] as const)("reserves the band for placement %s", (placement, line, down, band) => {
    const plain = build(null);
    const doc = build({ ...plan, placement });
    expect(doc.buyerMark).toMatchObject({
      line,
      placement,
      token: encodeBuyerMarkPayload(plan),
      gridBits: copyIdBits(plan.copyId),
      simplified: false,
    });
    expect(doc.buyerMarkHeight).toBe(band);
    expect(doc.content.y - plain.content.y).toBe(down);
    expect(plain.content.h - doc.content.h).toBe(band);
  });

  it("prints the order-less line and notes a name the font cannot draw, the token keeping the exact words", () => {
    const mark = planBuyerMarkForPrint({ ...plan, name: "Ann 李", order: " " }, wording, fonts)!;
    expect(mark.line).toBe("Licensed to Ann ?");
    expect(mark.simplified).toBe(true);
    expect(mark.token).toBe(encodeBuyerMarkPayload({ ...plan, name: "Ann 李", order: " " }));
    expect(planBuyerMarkForPrint(null, wording, fonts)).toBeNull();
  });

  it("writes the visible line and the hidden token on every page of the file", async () => {
    const doc = build(plan);
    const bytes = await writePdf(pdfPagesOf(doc), fonts, {
      symbolPath: chartSymbolPath,
      deflate: defaultDeflater,
      info: { title: "Copy", creationDate: new Date(Date.UTC(2026, 0, 1)) },
    });
    const pages = run("pdftotext", [writeChecked("buyer-copy.pdf", bytes), "-"])
      .split("\f")
      .slice(0, -1);
    expect(pages).toHaveLength(doc.pages.length);
    for (const page of pages) {
      expect(page).toContain("Licensed to Ann Reader · Order 1042");
      expect(page).toContain(`Marrowlace buyer mark: ${doc.buyerMark!.token}`);
    }
  });

  it("writes the metadata channel from the first document with a mark: the Info entry and the XMP stream", async () => {
    const bytes = await printDocumentsPdf([build(null), build(plan)], fonts, {
      creationDate: new Date(Date.UTC(2026, 0, 1)),
      lang: "en",
    });
    const path = writeChecked("buyer-copy-metadata.pdf", bytes);
    const token = encodeBuyerMarkPayload(plan);
    expect(run("pdfinfo", ["-meta", path])).toContain(buyerMarkXmp(plan, token));
    expect(run("pdfinfo", ["-custom", path])).toMatch(new RegExp(`^MarrowlaceBuyerMark: *${token}$`, "m"));
    const text = new TextDecoder("latin1").decode(bytes);
    expect(text).toMatch(/\/Type \/Metadata \/Subtype \/XML[^>]*>>\s*stream\r?\n<\?xpacket/);
  });
});
