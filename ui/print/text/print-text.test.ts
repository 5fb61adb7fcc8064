import { describe, expect, it } from "vitest";
import { loadTestPrintFonts } from "../testing/print-font-files";
import { drawnTexts, recordingTarget } from "../testing/recording-target";
import {
  BOLD_MARK,
  contrastInk,
  drawTextRun,
  fitText,
  measureText,
  measureTextRun,
  wrapParagraphs,
  wrapText,
} from "./print-text";

const fonts = loadTestPrintFonts();
const ink = { r: 0, g: 0, b: 0 };
const width = (text: string, size = 10) => measureText(fonts, "sans", size, text);

describe("wrapText", () => {
  it.each([
    [
      "each paragraph wraps on its own; a blank paragraph is an empty line",
      "alpha beta\n\ngamma",
      width("alpha beta"),
      0,
      ["alpha beta", "", "gamma"],
    ],
    [
      "a word that does not fit starts the next line",
      "alpha beta gamma",
      width("alpha beta"),
      0,
      ["alpha beta", "gamma"],
    ],
    [
      "runs of blanks count as one, and lines lose trailing blanks",
      "alpha    beta   ",
      width("alpha beta"),
      0,
      ["alpha beta"],
    ],
    ["windows line breaks split paragraphs too", "alpha\r\nbeta", 1000, 0, ["alpha", "beta"]],
    ["empty text is one empty line", "", 100, 0, [""]],
  ])("%s", (_, text, w, indent, lines) => {
    expect(wrapText(fonts, "sans", 10, text, w, indent)).toEqual(lines);
  });

  it.each([7.5, 9, 11.25])(
    "a long row at %s pt fills each line as far as the whole line, measured at once, fits",
    (size) => {
      const text = Array.from({ length: 400 }, (_, i) => `${(i * 7) % 13} Shade ${(i % 40) + 1},`).join(" ");
      const room = 300.3;
      const lines = wrapText(fonts, "sans", size, text, room, 12);
      expect(lines.join(" ")).toBe(text);
      lines.forEach((line, i) => {
        const lineRoom = i === 0 ? room : room - 12;
        expect(measureText(fonts, "sans", size, line)).toBeLessThanOrEqual(lineRoom);
        if (i + 1 < lines.length)
          expect(measureText(fonts, "sans", size, `${line} ${lines[i + 1].split(" ")[0]}`)).toBeGreaterThan(lineRoom);
      });
    },
  );

  it("breaks a word longer than the line inside the word, and later lines get the width minus the indent", () => {
    const word = "abcdefghijklmnopqrstuvwxyz";
    const full = width("abcdefghij");
    const lines = wrapText(fonts, "sans", 10, word, full, width("abcde"));
    expect(lines.join("")).toBe(word);
    expect(lines[0]).toBe("abcdefghij");
    for (const line of lines.slice(1)) expect(width(line)).toBeLessThanOrEqual(full - width("abcde") + 1e-9);
    expect(lines[1].length).toBeLessThan(10);
  });

  it.each([0, 0.5, -20, Number.NaN])(
    "a width of %s, narrower than any glyph, still ends with one character per line",
    (w) => {
      expect(wrapText(fonts, "sans", 10, "abc de", w)).toEqual(["a", "b", "c", "d", "e"]);
    },
  );

  it("an indent wider than the line still takes one character per later line", () => {
    expect(wrapText(fonts, "sans", 10, "abcd", width("ab"), 500)).toEqual(["ab", "c", "d"]);
  });
});

describe("wrapParagraphs", () => {
  it("indents every line of a paragraph after its first, and sets marked paragraphs in bold without the mark", () => {
    const w = width("yarn hook");
    const lines = wrapParagraphs(fonts, "sans", 10, `${BOLD_MARK}Tools\nyarn hook scissors needle`, w, 6);
    expect(lines[0]).toEqual({ text: "Tools", indent: 0, bold: true });
    expect(lines.slice(1)).toEqual([
      { text: "yarn hook", indent: 0 },
      { text: "scissors", indent: 6 },
      { text: "needle", indent: 6 },
    ]);
  });

  it("a bold paragraph is measured in the bold face, so it may wrap where the regular face would not", () => {
    const text = "Wwwwww wwwwww wwwwww";
    const w = width(text) + 0.01;
    expect(wrapParagraphs(fonts, "sans", 10, text, w, 0)).toHaveLength(1);
    expect(wrapParagraphs(fonts, "sans", 10, BOLD_MARK + text, w, 0).length).toBeGreaterThan(1);
  });
});

describe("fitText", () => {
  it.each([
    ["text that fits stays whole", "Blanket", 1000, "Blanket"],
    ["too long text is cut with an ellipsis", "Blanket for the baby", width("Blanket for…"), "Blanket for…"],
    ["trailing blanks go before the ellipsis", "Blanket  for", width("Blanket …") + 0.01, "Blanket…"],
    ["no room for one character gives nothing", "Blanket", width("B") / 2, ""],
    ["nothing for a zero width", "Blanket", 0, ""],
  ])("%s", (_, text, w, want) => {
    expect(fitText(fonts, "sans", 10, text, w)).toBe(want);
  });

  it("the cut is the longest prefix that fits", () => {
    const text = "A pattern title that is much too long for its place";
    const w = 120;
    const cut = fitText(fonts, "sans", 10, text, w);
    expect(width(cut)).toBeLessThanOrEqual(w);
    const longer =
      [...text]
        .slice(0, [...cut].length)
        .join("")
        .trimEnd() + "…";
    expect(width(longer)).toBeGreaterThan(w);
  });
});

describe("text runs with font fallback", () => {
  it("sets a character that sans lacks but mono has in mono, and measures both runs", () => {
    const target = recordingTarget();
    const w = drawTextRun(target, fonts, "Done ✓ ok", 100, 50, "sans", 10, ink, "right");
    const runs = drawnTexts(target.ops);
    expect(runs.map((r) => [r.text, r.font])).toEqual([
      ["Done ", "sans"],
      ["✓", "mono"],
      [" ok", "sans"],
    ]);
    const sum = width("Done ") + measureText(fonts, "mono", 10, "✓") + width(" ok");
    expect(w).toBeCloseTo(sum, 9);
    expect(measureTextRun(fonts, "Done ✓ ok", "sans", 10)).toBeCloseTo(sum, 9);
    expect(runs[0].x).toBeCloseTo(100 - sum, 9);
    expect(runs[2].x + width(" ok")).toBeCloseTo(100, 9);
  });

  it("mono falls back to sans, bold to bold, and a character neither font has stays in the font asked for", () => {
    const target = recordingTarget();
    drawTextRun(target, fonts, "Ω▲", 0, 0, "monoBold", 8, ink, "center");
    expect(drawnTexts(target.ops).map((r) => [r.text, r.font])).toEqual([
      ["Ω", "sansBold"],
      ["▲", "monoBold"],
    ]);
    expect(drawTextRun(null, fonts, "abc", 0, 0, "sans", 10, ink)).toBeCloseTo(width("abc"), 9);
  });
});

describe("contrastInk", () => {
  it.each([
    [{ r: 255, g: 255, b: 255 }, "black"],
    [{ r: 0, g: 0, b: 0 }, "white"],
    [{ r: 255, g: 255, b: 0 }, "black"],
    [{ r: 0, g: 0, b: 180 }, "white"],
    // mid grey: the two ratios cross between 117 and 118
    [{ r: 117, g: 117, b: 117 }, "white"],
    [{ r: 118, g: 118, b: 118 }, "black"],
  ])("%j takes %s ink", (rgb, want) => {
    expect(contrastInk(rgb)).toEqual(want === "black" ? { r: 0, g: 0, b: 0 } : { r: 255, g: 255, b: 255 });
  });
});
