import { describe, expect, it } from "vitest";
import { buildPrintDocument } from "../../builder/build-document";
import { patternSettings, ringChart } from "../../testing/pattern-document";
import { loadTestPrintFonts } from "../../testing/print-font-files";
import { DEFAULT_PRINT_WORDING as wording } from "../../wording/default-wording";
import { brandTermsInfo, layoutTermsPages, type TermsPage } from "./layout";

const fonts = loadTestPrintFonts();

describe("terms pages", () => {
  const info = {
    copyright: "© 2026 Ann Maker",
    title: "Rings",
    designer: "Ann Maker",
    terms: [],
    patternNumber: "",
    version: "",
    shop: "",
  } as never;
  const content = { x: 36, y: 62, w: 540, h: 672 };

  it.each([
    ["copyright only: one page with the facts and the note", info, [], 1, "© 2026 Ann Maker"],
    ["terms without copyright: no lead", { ...(info as object), copyright: "" }, ["Personal use only."], 1, ""],
    ["neither: no pages", { ...(info as object), copyright: " " }, ["  "], 0, undefined],
  ])("%s", (_, pageInfo, terms, count, lead) => {
    const pages = layoutTermsPages({ info: { ...(pageInfo as object), terms } as never, wording, fonts, content });
    expect(pages).toHaveLength(count);
    if (count === 0) return;
    expect(pages[0].lead).toBe(lead);
    expect(pages[0].defs.map((d) => d.value)).toEqual(["Rings", "Ann Maker"]);
    expect(pages[0].approximate).toBe(wording.approximateColorsNote);
  });

  it("moves terms that crowd the facts off the last page onto one more", () => {
    const many = Array.from({ length: 46 }, (_, i) => `Paragraph ${i + 1}.`).join("\n");
    const pages = layoutTermsPages({ info: { ...(info as object), terms: [many] } as never, wording, fonts, content });
    expect(pages).toHaveLength(2);
    expect(pages[0].defs).toEqual([]);
    expect(pages[1].defs.length).toBe(2);
    expect(pages.flatMap((p) => p.lines)).toHaveLength(46);
  });
});

describe("the brand kit on the terms pages", () => {
  const kit = { terms: "", patternNumber: "", version: "", shop: "" };

  it.each([
    ["no brand kit", null, {}],
    ["a blank kit", { terms: " \n\n ", patternNumber: " ", version: "", shop: "\t" }, {}],
    [
      "terms one paragraph a line, blank lines dropped, facts trimmed",
      {
        terms: " Personal use only. \r\n\r\nNo resale of the pattern.\n",
        patternNumber: " MG-014 ",
        version: "2",
        shop: "shop.example",
      },
      {
        terms: ["Personal use only.", "No resale of the pattern."],
        patternNumber: "MG-014",
        version: "2",
        shop: "shop.example",
      },
    ],
  ])("reads %s", (_, source, expected) => {
    expect(brandTermsInfo(source)).toEqual(expected);
  });

  const termsOf = (extra: object) => {
    const settings = patternSettings(6.35, {
      sections: { cover: false, notes: false, materials: false, chart: false, instructions: false, terms: true },
    });
    return buildPrintDocument({ pattern: ringChart(10, 10, 2), settings, fonts, ...extra }).pages.filter(
      (p): p is TermsPage => p.kind === "terms",
    );
  };

  it("prints the kit's terms and facts after the chart's title and designer, the caller's info winning over the kit", () => {
    const pages = termsOf({
      info: { title: "Rings", designer: "Ann Maker", copyright: "© 2026 Ann Maker", version: "3" },
      brandKit: {
        terms: "Personal use only.\nNo resale.",
        patternNumber: "MG-014",
        version: "2",
        shop: "shop.example",
      },
    });
    expect(pages).toHaveLength(1);
    expect(pages[0].lines).toEqual(["Personal use only.", "", "No resale."]);
    expect(pages[0].defs.map((d) => [d.label, d.value])).toEqual([
      ["Pattern", "Rings"],
      ["Designer", "Ann Maker"],
      ["Pattern no.", "MG-014"],
      ["Version", "3"],
      ["Shop", "shop.example"],
    ]);
  });

  it("gives no terms pages for a chart without copyright and a kit whose terms are all blank", () => {
    expect(termsOf({ info: { copyright: "" }, brandKit: { ...kit, terms: "  \n  ", shop: "shop.example" } })).toEqual(
      [],
    );
    expect(termsOf({ info: { copyright: "" }, brandKit: { ...kit, terms: "Personal use only." } })[0].lead).toBe("");
  });
});
