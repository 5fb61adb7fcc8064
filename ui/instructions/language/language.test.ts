import { describe, expect, it } from "vitest";
import { ChartDocument, createPattern } from "../../document";
import {
  defaultInstructionLanguage,
  effectiveInstructionLanguage,
  INSTRUCTION_LANGUAGE_KEY,
  readInstructionLanguage,
  setInstructionLanguage,
} from "./chart-language";
import { languageInfo, languageLocale } from "./languages";

const chartWith = (stored?: unknown) => {
  const pattern = createPattern({ craft: "graphghan", cols: 2, rows: 2, id: "t", now: new Date(0) });
  if (stored !== undefined) pattern.extensions[INSTRUCTION_LANGUAGE_KEY] = stored;
  return pattern;
};

describe("chart instruction language", () => {
  it.each([
    [{ lang: "es", region: "ES" }, { lang: "es" }],
    [
      { lang: "es", region: "419" },
      { lang: "es", region: "419" },
    ],
    [{ lang: "es", region: "MX" }, { lang: "es" }],
    [
      { lang: "pt", region: "PT", note: 1 },
      { lang: "pt", region: "PT" },
    ],
    [{ lang: "de", region: 419 }, { lang: "de" }],
    [{ lang: "xx" }, null],
    ["es", null],
    [null, null],
  ])("reads %j as %j", (stored, expected) => {
    expect(readInstructionLanguage(stored)).toEqual(expected);
  });

  it("falls back to the application locale, then English", () => {
    expect(defaultInstructionLanguage("fr_CA")).toEqual({ lang: "fr" });
    expect(defaultInstructionLanguage("PT-br")).toEqual({ lang: "pt" });
    expect(defaultInstructionLanguage("ja-JP")).toEqual({ lang: "en" });
    expect(effectiveInstructionLanguage(chartWith({ lang: "zz" }), "nl-BE")).toEqual({ lang: "nl" });
    expect(effectiveInstructionLanguage(chartWith({ lang: "it" }), "nl-BE")).toEqual({ lang: "it" });
  });

  it("is set as one undoable step that keeps other fields and replaces the region", () => {
    const doc = new ChartDocument(chartWith({ lang: "es", region: "419", keep: true }));
    expect(doc.execute(setInstructionLanguage({ lang: "de" }, "Changed instruction language"))).toBe(true);
    expect(doc.pattern.extensions[INSTRUCTION_LANGUAGE_KEY]).toEqual({ lang: "de", keep: true });
    doc.undo();
    expect(doc.pattern.extensions[INSTRUCTION_LANGUAGE_KEY]).toEqual({ lang: "es", region: "419", keep: true });
  });

  it("changes nothing when the language is already stored, and makes an unreadable value English", () => {
    const doc = new ChartDocument(chartWith({ lang: "pt", region: "PT" }));
    expect(doc.execute(setInstructionLanguage({ lang: "pt", region: "PT" }, "Same"))).toBe(false);
    doc.execute(setInstructionLanguage("klingon", "Reset"));
    expect(doc.pattern.extensions[INSTRUCTION_LANGUAGE_KEY]).toEqual({ lang: "en" });
  });

  it("is refused by a read-only chart", () => {
    const doc = new ChartDocument(chartWith(), { readOnly: true });
    expect(() => doc.execute(setInstructionLanguage({ lang: "fr" }, "Change"))).toThrow();
    expect(doc.pattern.extensions[INSTRUCTION_LANGUAGE_KEY]).toBeUndefined();
  });
});

describe("language table", () => {
  it("lists the default region first and uses a further region's locale", () => {
    expect(languageInfo("es").regions.map((r) => `${r.id} ${r.label}`)).toEqual(["ES España", "419 Latinoamérica"]);
    expect(languageInfo("de").regions).toEqual([]);
    expect([
      languageLocale("es", "419"),
      languageLocale("es", "ES"),
      languageLocale("es", "MX"),
      languageLocale("pt", "PT"),
    ]).toEqual(["es-419", "es-ES", "es-ES", "pt-PT"]);
  });
});
