import { mkdirSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import type { Pattern } from "../../document";
import { buildPrintDocument } from "../builder/build-document";
import { printDocumentsPdf } from "../export/pdf";
import { writeChecked } from "../testing/pdf-file";
import { patternSettings } from "../testing/pattern-document";
import { loadTestPrintFonts } from "../testing/print-font-files";
import { editRecord, pieceIdOf, savedGarment } from "../testing/saved-garment";
import { run } from "../testing/tools";
import { translatePrintEnglish } from "../wording/default-wording";
import { printMessages } from "../wording/format";
import { PRINT_TEXT_EN } from "../wording/text.en";
import { checkSavedGarment } from "./saved-check";
import { assemblyText, garmentMeasurementsText, garmentSheetText, garmentSizeLabel } from "./sheet";

const screenshots = fileURLToPath(new URL("../../../build/screenshots/", import.meta.url));
const jacket = savedGarment("varsity-jacket-mens", { size: "M" });
const back = jacket[0];
const { made } = checkSavedGarment(jacket)!;
const lines = (text: string) => text.split("\n");

describe("the garment measurement sheet", () => {
  it("lists body and finished measurements, ease and gauges in inches, then the assembly", () => {
    const text = garmentMeasurementsText(made, back, translatePrintEnglish, "en-US");
    expect(lines(text).slice(0, 9)).toEqual([
      "To fit / body measurements (in)",
      "Chest: 39 in",
      "Waist: 34 in",
      "Hips: 41 in",
      "Cross back: 16.8 in",
      "Upper arm: 13 in",
      "Neck to wrist: 33.5 in",
      "Finished garment measurements (in)",
      "Neck width: 7.5 in",
    ]);
    expect(lines(text)).toEqual(
      expect.arrayContaining([
        "Chest flat width: 24 in",
        "Pocket opening length: 6.5 in",
        "Chest circumference: 48 in",
        "Armhole depth: 10 in",
        "Center back neck to cuff: 34.5 in",
        "Chest circumference ease (in): 9",
        "Body gauge: 14 sts × 16 rows = 4 in",
        "Band gauge: 14 sts × 20 rows = 4 in",
        "Putting it together",
      ]),
    );
    expect(text).toContain(assemblyText(made.patterns.assembly, "US"));
    expect(garmentMeasurementsText(made, back, translatePrintEnglish, "en-US", false)).not.toContain(
      "Putting it together",
    );
  });

  it("converts lengths, ease and gauges for a metric chart, with one decimal in the locale", () => {
    const metric: Pattern = { ...back, units: "metric" };
    const text = lines(garmentMeasurementsText(made, metric, printMessages(PRINT_TEXT_EN, "de-DE"), "de-DE"));
    expect(text).toEqual(
      expect.arrayContaining([
        "To fit / body measurements (cm)",
        "Chest: 99,1 cm",
        "Cross back: 42,5 cm",
        "Finished garment measurements (cm)",
        "Chest circumference: 121,9 cm",
        "Chest circumference ease (cm): 22,9",
        "Body gauge: 13,8 sts × 15,7 rows = 10 cm",
        "Band gauge: 13,8 sts × 19,7 rows = 10 cm",
      ]),
    );
  });

  it("names body fields from the pattern maker's catalogue, else by splitting the field name", () => {
    const translate = printMessages({ ...PRINT_TEXT_EN, "pm.field.crossBack": "Across the back" }, "en-US");
    const text = lines(garmentMeasurementsText(made, back, translate, "en-US"));
    expect(text).toContain("Across the back: 16.8 in");
    expect(text).toContain("Neck to wrist: 33.5 in");
  });

  it("opens with the standard-basis or the edited-gauge note when the check calls for them", () => {
    const plain = garmentSheetText(
      { made, standardBasis: false, editedGauge: false },
      back,
      translatePrintEnglish,
      "en-US",
    );
    expect(plain).toBe(garmentMeasurementsText(made, back, translatePrintEnglish, "en-US"));
    const unsaved = jacket.map((chart) => structuredClone(chart));
    for (const chart of unsaved) editRecord(chart, { input: undefined });
    const standard = garmentSheetText(checkSavedGarment(unsaved)!, back, translatePrintEnglish, "en-US");
    expect(standard.split("\n\n")[0]).toBe(
      "Saved drafting measurements are unavailable. This sheet uses the standard M draft; compare it with your blocked pieces.",
    );
    const gauge = garmentSheetText(
      { made, standardBasis: false, editedGauge: true },
      back,
      translatePrintEnglish,
      "en-US",
    );
    expect(
      gauge.startsWith("These measurements and assembly steps describe the saved draft. The gauge has changed;"),
    ).toBe(true);
  });

  it("gives a poncho's band chart its own assembly step when the assembly is left out", () => {
    const poncho = savedGarment("poncho-circular-kids", { size: "2" });
    const ponchoMade = checkSavedGarment(poncho)!.made;
    const band = poncho.find((chart) => pieceIdOf(chart) !== pieceIdOf(poncho[0]))!;
    const bandText = lines(garmentMeasurementsText(ponchoMade, band, translatePrintEnglish, "en-US", false));
    const at = bandText.indexOf("Putting it together");
    expect(bandText[at + 2]).toBe(`Pieces: ${band.meta.title} (1).`);
    expect(bandText.slice(at + 3)).toHaveLength(1);
    expect(bandText[at + 3]).toMatch(/^1\. Work the neck band onto the \d+ sts/);
    const bodyText = garmentMeasurementsText(ponchoMade, poncho[0], translatePrintEnglish, "en-US", false);
    expect(bodyText).not.toContain("Putting it together");
  });

  it("names a size by the garment's size words when it has them", () => {
    const translate = printMessages({ "pm.size.M": "Medium" }, "en-US");
    expect(garmentSizeLabel(translate, { sizeWords: ["M"] }, "M")).toBe("Medium");
    expect(garmentSizeLabel(translate, { sizeWords: ["M"] }, "L")).toBe("L");
    expect(garmentSizeLabel(translate, undefined, "M")).toBe("M");
  });

  it("prints as a notes document that qpdf, pdffonts and pdftotext accept", async () => {
    const fonts = loadTestPrintFonts();
    const notes = garmentSheetText(checkSavedGarment(jacket)!, back, translatePrintEnglish, "en-US");
    const doc = buildPrintDocument({
      pattern: back,
      settings: patternSettings(4, {
        sections: { cover: false, notes: true, materials: false, chart: false, instructions: false, terms: false },
      }),
      fonts,
      info: { title: "Varsity jacket (M)", notes },
    });
    expect(doc.pages.every((page) => page.kind === "notes")).toBe(true);
    const bytes = await printDocumentsPdf([doc], fonts, {
      creationDate: new Date(Date.UTC(2026, 0, 1)),
      lang: "en-US",
    });
    const path = writeChecked("garment-sheet.pdf", bytes);
    const listed = run("pdffonts", [path]).split("\n").slice(2).filter(Boolean);
    expect(listed.length).toBeGreaterThan(0);
    expect(listed.every((line) => /^[A-Z]{6}\+\S+ .* yes yes yes/.test(line))).toBe(true);
    const text = run("pdftotext", ["-layout", path, "-"]);
    expect(text).toContain("To fit / body measurements (in)");
    expect(text).toContain("Finished garment measurements (in)");
    expect(text).toMatch(/14 sts × 16 rows = 4 in/);
    mkdirSync(screenshots, { recursive: true });
    run("pdftoppm", ["-png", "-r", "80", "-f", "1", "-l", "1", "-singlefile", path, `${screenshots}garment-sheet`]);
  });
});
