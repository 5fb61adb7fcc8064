import { describe, expect, it } from "vitest";
import { englishGarmentWording } from "../../garments";
import { generateInstructions } from "../../instructions";
import { checkOtherSizes } from "../garment/other-sizes";
import { piece } from "../testing/garment-pieces";
import { decoratedJacket, USER_NOTE } from "../testing/graded-garment";
import { ringChart } from "../testing/pattern-document";
import { translatePrintEnglish as translate } from "../wording/default-wording";
import { gradeGarmentSizes, gradingBudgetFor } from "./grading";
import { mergeAbbreviationsAndNotes, mergePieceNotes } from "./merged-notes";

const mirror = englishGarmentWording.text("note.mirror");

describe("piece notes merged over sizes", () => {
  it("prints each line once under the scopes that have it, leaving out printed lines and mirror notes", () => {
    const charts = [
      piece({ id: "Back", notes: "Block to size.\nPlace marker at row 20.\nWork loosely." }),
      piece({
        id: "Left front",
        notes: `Block to size.\n  ${mirror}  \n\nPlace marker at row 20.`,
        record: { size: "L" },
      }),
      { ...ringChart(4, 4, 2), meta: { ...ringChart(4, 4, 2).meta, title: "Pocket", notes: "Block to size." } },
    ];
    expect(mergePieceNotes(charts, "Notes:\nWork loosely.").split("\n")).toEqual([
      "Back · M · Left front · L · Pocket",
      "Block to size.",
      "",
      "Back · M · Left front · L",
      "Place marker at row 20.",
    ]);
    expect(mergePieceNotes(charts.slice(0, 2), "", ["M", "L", "XL"]).split("\n")).toEqual([
      "Back · M (L, XL) · Left front · M (L, XL)",
      "Block to size.",
      "Place marker at row 20.",
      "",
      "Back · M (L, XL)",
      "Work loosely.",
    ]);
    expect(mergePieceNotes([piece({ notes: mirror })], "")).toBe("");
  });
});

describe("abbreviations and notes merged over pieces and sizes", () => {
  const source = checkOtherSizes(decoratedJacket());
  const graded = gradeGarmentSizes(source, ["S", "M", "L"], gradingBudgetFor(source));
  const entries = graded.sizes.flatMap((size) =>
    size.patterns.pieces
      .filter(({ piece }) => piece.id === "back" || piece.id === "front_left")
      .map(({ piece, pattern }) => ({
        result: generateInstructions(pattern, { mode: "garment" }),
        input: { pattern },
        scope: `${piece.id} · ${size.size}`,
      })),
  );
  const blocksOf = (text: string) => text.split("\n\n").map((block) => block.split("\n"));

  it("prints shared notes once under the notes heading and a piece's notes combined over its sizes", () => {
    const printed = new Set<string>();
    const blocks = blocksOf(mergeAbbreviationsAndNotes(entries, printed, false, translate, 3));
    expect(blocks.map((b) => b[0])).toEqual(["Abbreviations:", "Notes:", "back", "front_left"]);
    expect(blocks[0].filter((line) => line === "sc = single crochet")).toHaveLength(1);
    expect(blocks[1]).toContain(`- ${USER_NOTE}`);
    expect(blocks.flat().filter((line) => line.includes(USER_NOTE))).toHaveLength(1);
    // The pocket opening ends on another row in each size: one line with the rows as a tuple.
    const pocket = blocks[3].filter((line) => line.startsWith("- Pocket opening"));
    expect(pocket).toHaveLength(1);
    expect(pocket[0]).toMatch(/rows 12 to \d+ \(\d+, \d+\)/);
    expect(printed.has(`Notes:\n- ${USER_NOTE}`)).toBe(true);
    expect(printed.has("Abbreviations:\nsc = single crochet")).toBe(true);
  });

  it("prints each size apart when the size count differs, and joins lines without a translator", () => {
    const apart = blocksOf(mergeAbbreviationsAndNotes(entries, new Set(), false, translate, 4));
    const front = apart.find((b) => b[0] === "front_left")!;
    expect(front.filter((line) => /^Size [SML]$/.test(line))).toHaveLength(3);
    const plain = blocksOf(mergeAbbreviationsAndNotes(entries, new Set(), false));
    expect(plain.find((b) => b[0] === "front_left")!.filter((l) => l.startsWith("- Pocket opening"))).toHaveLength(3);
  });

  it("takes the notes printed with a chart when its rows are not printed", () => {
    const blocks = blocksOf(mergeAbbreviationsAndNotes(entries, new Set(), true, translate, 3));
    expect(blocks[0][0]).toBe("Abbreviations:");
    expect(blocks[1][0]).toBe("Notes:");
    expect(blocks[1]).toContain(USER_NOTE);
    expect(blocks.find((b) => b[0] === "back")!.some((line) => /^Foundation: ch \d+ \(\d+, \d+\)\.$/.test(line))).toBe(
      true,
    );
  });
});
