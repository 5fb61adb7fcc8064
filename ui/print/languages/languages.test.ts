import { describe, expect, it } from "vitest";
import {
  makePrintTranslator,
  PRINT_LANGUAGES,
  printLanguageLabel,
  printLocale,
  printTranslationStrings,
  readPrintLanguageChoice,
} from "./languages";
import { PRINT_DOC_TRANSLATIONS, type PrintTranslation } from "./translations";

const chartWith = (record: unknown) => ({
  extensions: record === undefined ? {} : { "marrowlace.instructions": record },
});

describe("the chart's document language", () => {
  it.each([
    ["no record", undefined, { lang: "en" }],
    ["a plain language", { lang: "de" }, { lang: "de" }],
    ["an unknown language", { lang: "xx", region: "419" }, { lang: "en" }],
    ["a language that is not text", { lang: 7 }, { lang: "en" }],
    ["a record that is not an object", "es", { lang: "en" }],
    ["a further region", { lang: "es", region: "419" }, { lang: "es", region: "419" }],
    ["the default region", { lang: "pt", region: "BR" }, { lang: "pt" }],
    ["a region of another language", { lang: "es", region: "PT" }, { lang: "es" }],
    ["a region for a language without regions", { lang: "de", region: "AT" }, { lang: "de" }],
  ])("%s", (_case, record, expected) => {
    expect(readPrintLanguageChoice(chartWith(record))).toEqual(expected);
  });
});

// A stand-in table: it shows how lookups fall back, it is not a translation.
const FIXTURE: Readonly<Record<string, PrintTranslation>> = {
  pt: {
    _meta: { language: "pt", status: "preview" },
    strings: { "k.plain": "plain {n}", "k.region": "default region {n}" },
    regions: { PT: { "k.region": "further region {n}" } },
  },
};
const english = (key: string, values: Readonly<Record<string, string | number>> = {}) =>
  `en:${key}:${JSON.stringify(values)}`;

describe("the print translator", () => {
  it("holds no invented texts: every language but English prints in English in this build", () => {
    expect(Object.keys(PRINT_DOC_TRANSLATIONS)).toEqual([]);
    expect(Object.isFrozen(PRINT_DOC_TRANSLATIONS)).toBe(true);
    expect(PRINT_LANGUAGES.map((l) => [l.lang, l.available])).toEqual([
      ["en", true],
      ["es", false],
      ["de", false],
      ["fr", false],
      ["nl", false],
      ["pt", false],
      ["it", false],
    ]);
    for (const { lang } of PRINT_LANGUAGES) expect(makePrintTranslator(english, { lang })).toBe(english);
  });

  it("falls back to English key by key, with the same values", () => {
    const t = makePrintTranslator(english, { lang: "pt" }, FIXTURE);
    expect(t("k.plain", { n: 3 })).toBe("plain 3");
    expect(t("k.missing", { n: 3 })).toBe(english("k.missing", { n: 3 }));
  });

  // The numbers show the document locale: Brazil groups four digits, Portugal does not.
  it.each([
    [{ lang: "pt" } as const, "default region {n}", "default region 1.234,5", "Português (Brasil)"],
    [{ lang: "pt", region: "PT" } as const, "further region {n}", "further region 1234,5", "Português (Portugal)"],
    [{ lang: "pt", region: "BR" } as const, "default region {n}", "default region 1.234,5", "Português (Brasil)"],
  ])("overlays a further region's texts only: %j", (choice, message, text, label) => {
    expect(printTranslationStrings(choice, FIXTURE)?.["k.region"]).toBe(message);
    expect(makePrintTranslator(english, choice, FIXTURE)("k.region", { n: 1234.5 })).toBe(text);
    expect(printLanguageLabel(choice)).toBe(label);
  });

  it("names languages and locales", () => {
    expect(printLanguageLabel({ lang: "de" })).toBe("Deutsch");
    expect(printLanguageLabel({ lang: "es", region: "419" })).toBe("Español (Latinoamérica)");
    expect(printLocale({ lang: "en" }, "de-DE")).toBe("de-DE");
    expect(printLocale({ lang: "es", region: "419" }, "en-US")).toBe("es-419");
    expect(printLocale({ lang: "es", region: "ES" }, "en-US")).toBe("es-ES");
  });
});
