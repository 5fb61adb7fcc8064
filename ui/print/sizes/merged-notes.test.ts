import { describe, expect, it } from "vitest";
import { englishGarmentWording } from "../../garments";
import { piece } from "../testing/garment-pieces";
import { ringChart } from "../testing/pattern-document";
import { mergePieceNotes } from "./merged-notes";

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
