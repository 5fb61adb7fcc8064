import { describe, expect, it } from "vitest";
import { parseMessage, type MessagePart } from "../message/parse";
import { UK_TERMS, US_TERMS } from "../terms/stitch-terms";
import { MESSAGE_ARGUMENTS, type MessageKey } from "./catalog";
import { EN_CATALOG } from "./en-catalog";
import { enWording } from "./en-wording";

const w = enWording();

function argumentsRead(parts: readonly MessagePart[], into = new Set<string>()): Set<string> {
  for (const part of parts) {
    if (part.type === "argument") into.add(part.name);
    if (part.type === "choice") {
      into.add(part.name);
      for (const inner of part.cases.values()) argumentsRead(inner, into);
    }
  }
  return into;
}

// Arguments the code passes for other languages' grammar, which English does not print.
const NOT_PRINTED_IN_ENGLISH = new Set([
  "warnEmptyCells.blank",
  "countStitches.name",
  "cellMeans.name",
  "mergeSummary.count",
]);

describe("the English catalogue", () => {
  const keys = Object.keys(MESSAGE_ARGUMENTS) as MessageKey[];

  it("has a message for each of the 266 keys, each reading only what the code passes and printing all of it", () => {
    expect(keys).toHaveLength(266);
    for (const key of keys) {
      const read = argumentsRead(parseMessage(EN_CATALOG.messages[key]));
      const passed: readonly string[] = MESSAGE_ARGUMENTS[key];
      expect(
        [...read].filter((name) => !passed.includes(name)),
        key,
      ).toEqual([]);
      const unprinted = passed.filter(
        (name) => !read.has(name) && !name.endsWith("Id") && !NOT_PRINTED_IN_ENGLISH.has(`${key}.${name}`),
      );
      expect(unprinted, key).toEqual([]);
    }
  });
});

describe("enWording()", () => {
  it.each([
    [
      "a C2C corner note of a square chart",
      w.cornerNote(["bottomLeft", "topRight"], [], ["left", "top"]),
      "Corner reached (bottom left and top right). From the next row, decrease along the left and top edges.",
    ],
    [
      "a corner note that keeps increasing",
      w.cornerNote(["bottomLeft"], ["bottom"], ["right"]),
      "Corner reached (bottom left). From the next row, decrease along the right edge and keep increasing along the bottom edge.",
    ],
    ["the tile names in UK terms", w.c2cTileName("hdc", UK_TERMS), "mini htr tiles"],
    ["a dc tile recipe", w.c2cTileRecipe("dc", US_TERMS), "First tile: ch 6, dc in the 4th ch from the hook"],
    [
      "an sc tile, which has no recipe",
      w.c2cTileRecipe("sc", US_TERMS),
      "Each chart square is one single crochet tile.",
    ],
    [
      "a blank warning with more than ten rows",
      w.warnEmptyCells(2, [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12], "granny"),
      "Rows: 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 … (+2 more).",
    ],
    [
      "a foundation",
      w.foundation({ chains: 5, stitches: 4, turningChain: 1, firstStitchInChFromHook: 2, stitch: "sc" }, US_TERMS),
      "Foundation: ch 5 (4 sc + 1 turning ch). Row 1 begins in the 2nd ch from the hook. The turning ch does not count as a stitch.",
    ],
    [
      "a key line whose label is its name",
      w.keyLine({ label: "Navy", name: "Navy", detail: "", count: w.countTiles(1) }),
      "Navy (1 tile)",
    ],
    ["a braced run", w.runBraced(5, "A"), "{A}x5"],
    ["the qualifiers of a row", w.qualifierList([w.side.WS, w.direction.leftToRight]), " (WS, left to right)"],
    ["no qualifiers", w.qualifierList([]), ""],
    ["a stitch total", w.totalSuffix(w.countStitches(24, "sc")), " (24 sc)"],
    [
      "dye lots that need buying",
      w.dyeLotBuyMore({
        color: "Navy",
        lots: [
          { lot: "A1", skeins: 3 },
          { lot: "B2", skeins: 2 },
        ],
        unknownSkeins: 1,
        buy: 2,
        bestLot: "A1",
        enough: true,
      }),
      "Navy: you have 3 skeins in lot A1, 2 in lot B2 and 1 with no lot number — buy 2 more from lot A1 if you can, or plan the lot change where it won't show.",
    ],
  ])("words %s", (_, text, expected) => {
    expect(text).toContain(expected);
  });

  it("has English plurals, line words and the glossary of the chart's terms", () => {
    expect([0, 1, 2].map((n) => `${n} ${w.plural(n, "stitch", "stitches")}`)).toEqual([
      "0 stitches",
      "1 stitch",
      "2 stitches",
    ]);
    expect([w.lineWord("weaving"), w.lineWord("rows", true), w.rowWord, w.row(4)]).toEqual([
      "Pick",
      "Rnd",
      "Row",
      "Row 4",
    ]);
    const glossary = w.abbreviationGlossary(UK_TERMS);
    expect(glossary).toContainEqual({ abbr: "fdc", meaning: "foundation double crochet" });
    expect(glossary).toContainEqual({ abbr: "blk", meaning: "block", afterDigit: true });
    expect(glossary.some((entry) => entry.abbr === "bead")).toBe(false);
  });
});
