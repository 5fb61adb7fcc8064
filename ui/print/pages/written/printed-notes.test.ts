import { describe, expect, it } from "vitest";
import { dropPrintedAbbreviations } from "./printed-notes";

const KNOWN = new Set(["ch = chain", "sc = single crochet", "sl st = slip stitch"]);
const ROWS = ["Worked in rows.", "", "Abbreviations:", "  ch = chain", "  sc = single crochet", "", "Row 1: sc 4."];

describe("abbreviations an earlier document printed", () => {
  it.each([
    ["all of them: the heading and its gap go too", "Abbreviations:\nsc = single crochet\nch = chain", ROWS, [0, 1, 6]],
    [
      "some of them: the heading stays",
      "Abbreviations:\nch = chain\n\nNotes:\nsc = single crochet",
      ROWS,
      [0, 1, 2, 4, 5, 6],
    ],
    ["under another heading: nothing", "Notes:\nch = chain\nsc = single crochet", ROWS, [0, 1, 2, 3, 4, 5, 6]],
    [
      "beside a line that is no abbreviation: nothing",
      "Abbreviations:\nch = chain\nsc = single crochet",
      [...ROWS.slice(0, 5), "  Keep the tension even.", ...ROWS.slice(5)],
      [0, 1, 2, 3, 4, 5, 6, 7],
    ],
    [
      "lines that are not indented: nothing",
      "Abbreviations:\nch = chain\nsc = single crochet",
      ROWS.map((line) => line.trim()),
      [0, 1, 2, 3, 4, 5, 6],
    ],
  ])("leave out %s", (_, printed, lines, kept) => {
    const { text, dropped } = dropPrintedAbbreviations(lines.join("\n"), printed, "Abbreviations:", KNOWN);
    expect(text).toBe(kept.map((i) => lines[i]).join("\n"));
    expect(dropped).toEqual(lines.map((_, i) => i).filter((i) => !kept.includes(i)));
  });
});
