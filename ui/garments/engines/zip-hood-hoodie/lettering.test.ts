import { describe, expect, it } from "vitest";
import { GLYPHS, isLetteringFailure, layoutLettering, letterCells, letterPiece, type LetteringLayout } from ".";

// The block letters as charted: three characters a line, each as its seven rows of five cells, top row first.
const CHARTED = `
| A | 01110 11011 11011 11111 11011 11011 11011 | M | 11011 11111 11111 10101 10101 10001 10001 | Y | 11011 11011 01010 00100 00100 00100 00100 |
| B | 11110 11011 11011 11110 11011 11011 11110 | N | 11001 11101 11101 10111 10111 10011 10011 | Z | 11111 00011 00110 00100 01100 11000 11111 |
| C | 01111 11000 11000 11000 11000 11000 01111 | O | 01110 11011 11011 11011 11011 11011 01110 | 0 | 01110 11011 11111 11111 11011 11011 01110 |
| D | 11110 11011 11011 11011 11011 11011 11110 | P | 11110 11011 11011 11110 11000 11000 11000 | 1 | 00100 01100 00100 00100 00100 00100 01110 |
| E | 11111 11000 11000 11110 11000 11000 11111 | Q | 01110 11011 11011 11011 11111 01110 00011 | 2 | 11110 00011 00011 01110 11000 11000 11111 |
| F | 11111 11000 11000 11110 11000 11000 11000 | R | 11110 11011 11011 11110 11100 11010 11011 | 3 | 11110 00011 00011 01110 00011 00011 11110 |
| G | 01111 11000 11000 11011 11001 11011 01110 | S | 01111 11000 11000 01110 00011 00011 11110 | 4 | 11011 11011 11011 11111 00011 00011 00011 |
| H | 11011 11011 11011 11111 11011 11011 11011 | T | 11111 00100 00100 00100 00100 00100 00100 | 5 | 11111 11000 11000 11110 00011 00011 11110 |
| I | 11111 00100 00100 00100 00100 00100 11111 | U | 11011 11011 11011 11011 11011 11011 01110 | 6 | 01111 11000 11000 11110 11011 11011 01110 |
| J | 01111 00011 00011 00011 11011 11011 01110 | V | 11011 11011 11011 11011 01010 01010 00100 | 7 | 11111 00011 00010 00100 00100 01100 01100 |
| K | 11011 11010 11100 11100 11010 11011 11011 | W | 10001 10001 10001 10101 10101 11011 01010 | 8 | 01110 11011 11011 01110 11011 11011 01110 |
| L | 11000 11000 11000 11000 11000 11000 11111 | X | 11011 11011 01010 00100 01010 11011 11011 | 9 | 01110 11011 11011 01111 00011 00011 11110 |
`;

const charted = CHARTED.trim()
  .split("\n")
  .flatMap((line) => {
    const cells = line.split("|").map((cell) => cell.trim());
    return [1, 3, 5].map((at) => [cells[at], cells[at + 1].split(" ")] as const);
  });

const picture = (cells: readonly (readonly string[])[]) =>
  [...cells]
    .reverse()
    .map((row) =>
      row.map((cell) => (cell === "letteringFill" ? "#" : cell === "letteringOutline" ? "+" : ".")).join(""),
    )
    .join("\n");

const gauge = { stitchesPer4in: 14, rowsPer4in: 16 };
const fine = { stitchesPer4in: 60, rowsPer4in: 60 };
const areas = {
  chest: { width: 10, height: 5 },
  hood: { width: 6, height: 3.5 },
  hoodBack: { width: 6, height: 3.5 },
  sleeve: { width: 3.5, height: 4 },
};
const wide = { ...areas, chest: { width: 40, height: 40 } };
const texts = (chest: string, more: Partial<Record<"hood" | "hoodBack" | "sleeve", string>> = {}) => ({
  chest,
  hood: "",
  hoodBack: "",
  sleeve: "",
  ...more,
});

describe("the block letters", () => {
  it("holds A–Z and 0–9 exactly as charted, cell by cell", () => {
    expect(charted).toHaveLength(36);
    expect([...GLYPHS.keys()].sort()).toEqual(charted.map(([char]) => char).sort());
    for (const [char, rows] of charted) {
      expect(
        GLYPHS.get(char)!.map((row) => row.map((cell) => (cell ? "1" : "0")).join("")),
        char,
      ).toEqual(rows);
    }
  });

  it("draws a letter at scale 1 with its fill, outline and empty cells", () => {
    expect(picture(letterCells("1", 1))).toBe(
      ["..+++..", ".++#+..", ".+##+..", ".++#+..", "..+#+..", "..+#+..", ".++#++.", ".+###+.", ".+++++."].join("\n"),
    );
  });

  it("draws a letter at scale 2, each glyph cell two by two", () => {
    expect(picture(letterCells("L", 2))).toBe(
      [
        "++++++......",
        ...Array.from({ length: 11 }, () => "+####+......"),
        "+####+++++++",
        "+##########+",
        "+##########+",
        "++++++++++++",
      ].join("\n"),
    );
  });

  it("charts a patch as the runs of its cells, from its first stitch", () => {
    const one = letterPiece("1", "chest", 4, 1, gauge);
    expect(one).toMatchObject({ id: "hoodie_letter_chest_4", cols: 5, rows: 9, counts: { glyph_scale: 1 } });
    expect(one.profile[0]).toEqual([[1, 6]]);
    expect(one.sectionByCell![1]).toEqual([
      "letteringOutline",
      "letteringFill",
      "letteringFill",
      "letteringFill",
      "letteringOutline",
    ]);
    expect(one.counts.outline_cells).toBe(picture(letterCells("1", 1)).split("+").length - 1);
    // The M's legs leave a gap in the outline under it.
    const m = letterPiece("M", "hood", 1, 1, gauge);
    expect([m.cols, m.intervals[0]]).toEqual([
      7,
      [
        [0, 3],
        [4, 7],
      ],
    ]);
  });
});

describe("the lettering layout", () => {
  const layout = (chest: string, size = areas) => layoutLettering(texts(chest), gauge, size) as LetteringLayout;

  it("trims and upper-cases the text, centres its block and lets the blank make no piece", () => {
    const laid = layout("  ab 1 ");
    expect(laid.areas.chest).toMatchObject({
      text: "AB 1",
      availableCols: 35, // 10 × 3.5
      availableRows: 20, // 5 × 4
      maxCharacters: 4, // floor(36 / 8)
      scale: 1, // min(floor((35 − 12 + 1) / 20), floor(18 / 7))
    });
    expect(laid.pieces.map((piece) => piece.id)).toEqual([
      "hoodie_letter_chest_1",
      "hoodie_letter_chest_2",
      "hoodie_letter_chest_4",
    ]);
    // The block is 4 × 7 + 3 = 31 stitches, 2 to spare each side; each letter 8 stitches on from the last.
    expect(laid.placements.map((placement) => placement.xIn * 3.5)).toEqual(
      [2, 10, 26].map((x) => expect.closeTo(x, 12)),
    );
  });

  it("guards a whole number of stitches from flooring one short", () => {
    // 5.6 in at 11.25 stitches and rows an inch is 62.99999999999999: the guard makes it 63.
    const at = { stitchesPer4in: 45, rowsPer4in: 45 };
    const laid = layoutLettering(texts("A"), at, { ...areas, chest: { width: 5.6, height: 5.6 } }) as LetteringLayout;
    expect([laid.areas.chest.availableCols, laid.areas.chest.availableRows]).toEqual([63, 63]);
  });

  it.each([
    ["none under 9 rows", { width: 10, height: 2 }, 0],
    ["32 at the most, however wide", { width: 40, height: 5 }, 17],
  ])("allows as many characters as fit: %s", (_, chest, most) => {
    expect(layout("", { ...areas, chest }).areas.chest.maxCharacters).toBe(most);
  });

  it.each([
    ["a gauge over 60", texts("A"), { stitchesPer4in: 61, rowsPer4in: 16 }, areas, "hoodieLetteringGauge", undefined],
    [
      "an area over 40 in",
      texts("A"),
      gauge,
      { ...areas, sleeve: { width: 41, height: 4 } },
      "hoodieLetteringArea",
      "sleeve",
    ],
    [
      "an area of no height",
      texts("A"),
      gauge,
      { ...areas, hood: { width: 6, height: 0 } },
      "hoodieLetteringArea",
      "hood",
    ],
    ["a character not drawn", texts("A", { hood: "Ñ" }), gauge, areas, "hoodieLetteringCharacters", "hood"],
    ["a text too long for its area", texts("ABCDE"), gauge, areas, "hoodieLetteringOverflow", "chest"],
    ["33 characters, even where they would fit", texts("A".repeat(33)), fine, wide, "hoodieLetteringOverflow", "chest"],
  ])("refuses %s", (_, given, at, size, code, area) => {
    const laid = layoutLettering(given, at, size);
    expect(isLetteringFailure(laid) && laid).toEqual(area ? { code, area } : { code });
  });

  it("lays out 32 characters where the area takes them", () => {
    expect((layoutLettering(texts("A".repeat(32)), fine, wide) as LetteringLayout).pieces).toHaveLength(32);
  });
});
