import { contrastRatio } from "../../render";
import type { FontKey, PrintTarget, Rgb } from "../core/target";
import type { PrintFontSet } from "../fonts/print-fonts";

const ELLIPSIS = "…";
/** Marks a paragraph to be set in bold; it is never printed. */
export const BOLD_MARK = "\u2063";

export const BLACK: Rgb = { r: 0, g: 0, b: 0 };
export const WHITE: Rgb = { r: 255, g: 255, b: 255 };

export type TextAlign = "left" | "center" | "right";

/** A line of `wrapParagraphs`: its text, its indent from the left, and whether it is set in bold. */
export interface WrappedLine {
  readonly text: string;
  readonly indent: number;
  readonly bold?: boolean;
}

/** Width of the text in one font, no fallback: the sum of its glyph advances. */
export function measureText(fonts: PrintFontSet, font: FontKey, size: number, text: string): number {
  return fonts[font].measure(text, size);
}

/**
 * The text itself when it fits the width; else its longest prefix of whole
 * characters, trailing blanks removed, that fits with "…" after it; "" when
 * not even one character does.
 */
export function fitText(fonts: PrintFontSet, font: FontKey, size: number, text: string, width: number): string {
  if (measureText(fonts, font, size, text) <= width) return text;
  const chars = [...text];
  const cut = (n: number) => chars.slice(0, n).join("").trimEnd() + ELLIPSIS;
  let lo = 0;
  let hi = chars.length - 1;
  while (lo < hi) {
    const mid = Math.ceil((lo + hi) / 2);
    if (measureText(fonts, font, size, cut(mid)) <= width) lo = mid;
    else hi = mid - 1;
  }
  if (lo === 0) return "";
  const result = cut(lo);
  return result === ELLIPSIS ? "" : result;
}

/**
 * Wraps each paragraph (the text split at line breaks) into lines within the
 * width; lines after a paragraph's first get the width minus `indent`. Words
 * wider than a line are broken between characters, and every line takes at
 * least one character, so a width narrower than any glyph still ends.
 */
export function wrapText(
  fonts: PrintFontSet,
  font: FontKey,
  size: number,
  text: string,
  width: number,
  indent = 0,
): string[] {
  const lines: string[] = [];
  for (const paragraph of text.split(/\r\n|\r|\n/))
    lines.push(...wrapParagraph(fonts, font, size, paragraph, width, indent));
  return lines;
}

function wrapParagraph(
  fonts: PrintFontSet,
  font: FontKey,
  size: number,
  paragraph: string,
  width: number,
  indent: number,
): string[] {
  const words = paragraph.split(/\s+/).filter((w) => w !== "");
  if (words.length === 0) return [""];
  // Widths add up glyph by glyph in whole font units, so each line's width is
  // kept as a running sum (long rows of written instructions would otherwise
  // be measured again for every word) and compared exactly as `measureText`
  // of the whole line would be.
  const face = fonts[font];
  const em = face.metrics.unitsPerEm;
  const units = (s: string) => face.measure(s, em);
  const space = units(" ");
  const out: string[] = [];
  const fits = (u: number) => (u * size) / em <= (out.length === 0 ? width : width - indent);
  let line = "";
  let lineUnits = 0;
  for (const word of words) {
    const wordUnits = units(word);
    const joined = line === "" ? wordUnits : lineUnits + space + wordUnits;
    if (fits(joined)) {
      line = line === "" ? word : `${line} ${word}`;
      lineUnits = joined;
      continue;
    }
    if (line !== "") {
      out.push(line);
      line = "";
    }
    if (fits(wordUnits)) {
      line = word;
      lineUnits = wordUnits;
      continue;
    }
    // Broken by glyph advances; each piece holds at least one character.
    let piece = "";
    let pieceUnits = 0;
    for (const ch of word) {
      const chUnits = units(ch);
      if (piece !== "" && !fits(pieceUnits + chUnits)) {
        out.push(piece);
        piece = "";
        pieceUnits = 0;
      }
      piece += ch;
      pieceUnits += chUnits;
    }
    line = piece;
    lineUnits = pieceUnits;
  }
  if (line !== "") out.push(line);
  return out;
}

/**
 * Wraps text into lines with their indents: every line of a paragraph after
 * its first carries `indent`. A paragraph that starts with the bold mark is
 * set in sansBold (when sans was asked for) and flagged bold, without the mark.
 */
export function wrapParagraphs(
  fonts: PrintFontSet,
  font: FontKey,
  size: number,
  text: string,
  width: number,
  indent: number,
): WrappedLine[] {
  const out: WrappedLine[] = [];
  for (const paragraph of text.split(/\r\n|\r|\n/)) {
    const bold = paragraph.startsWith(BOLD_MARK);
    const body = bold ? paragraph.slice(BOLD_MARK.length) : paragraph;
    const face = bold && font === "sans" ? "sansBold" : font;
    wrapParagraph(fonts, face, size, body, width, indent).forEach((line, i) => {
      out.push(
        bold ? { text: line, indent: i === 0 ? 0 : indent, bold } : { text: line, indent: i === 0 ? 0 : indent },
      );
    });
  }
  return out;
}

const FALLBACK: Readonly<Record<FontKey, FontKey>> = {
  sans: "mono",
  mono: "sans",
  sansBold: "monoBold",
  monoBold: "sansBold",
};

interface Run {
  readonly text: string;
  readonly font: FontKey;
}

/** The text split into runs of one font: a character the font lacks and its fallback has goes to the fallback. */
function textRuns(fonts: PrintFontSet, font: FontKey, text: string): Run[] {
  const other = FALLBACK[font];
  const runs: { text: string; font: FontKey }[] = [];
  for (const ch of text) {
    const cp = ch.codePointAt(0)!;
    const use = fonts[font].hasGlyph(cp) || !fonts[other].hasGlyph(cp) ? font : other;
    const last = runs[runs.length - 1];
    if (last && last.font === use) last.text += ch;
    else runs.push({ text: ch, font: use });
  }
  return runs;
}

/** Width of the text as `drawTextRun` sets it, with font fallback. */
export function measureTextRun(fonts: PrintFontSet, text: string, font: FontKey, size: number): number {
  return textRuns(fonts, font, text).reduce((sum, run) => sum + measureText(fonts, run.font, size, run.text), 0);
}

/**
 * Sets the text on the baseline y, aligned at x, each character in the font
 * asked for or in its fallback (sans and mono stand in for each other) when
 * only the fallback has it. Gives the run's width; with no target it only measures.
 */
export function drawTextRun(
  target: PrintTarget | null,
  fonts: PrintFontSet,
  text: string,
  x: number,
  y: number,
  font: FontKey,
  size: number,
  rgb: Rgb,
  align: TextAlign = "left",
): number {
  const runs = textRuns(fonts, font, text);
  const widths = runs.map((run) => measureText(fonts, run.font, size, run.text));
  const width = widths.reduce((a, b) => a + b, 0);
  if (target) {
    let pen = align === "center" ? x - width / 2 : align === "right" ? x - width : x;
    runs.forEach((run, i) => {
      target.text(run.text, pen, y, run.font, size, rgb);
      pen += widths[i];
    });
  }
  return width;
}

/** Black or white, whichever contrasts more with the colour by the WCAG ratio; black on a tie. */
export function contrastInk(rgb: Rgb): Rgb {
  return contrastRatio(rgb, BLACK) >= contrastRatio(rgb, WHITE) ? BLACK : WHITE;
}
