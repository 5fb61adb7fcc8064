// The women's garments in the real program, drafted as worn and written as
// garment files by garment-jacket-fixtures.ts: the women's varsity jacket of
// size M with cup D opens as one tab of 12 charts, each front followed by
// the chart of its bust short rows; the women's fit-and-flare dress of size
// M (the bell skirt, cup C) as one tab of 7, the front bodice followed by
// its bust passes. Stepping through the pieces with the View menu's Next
// piece shows each chart at its drafted size, its stitches only where it was
// drafted. The instruction panel writes the jacket back's rows, Row 1 with
// its drafted stitches. Screenshots (build/screenshots): the jacket's back,
// left front and its bust chart, the back's instructions, the dress's front
// bodice, its bust passes and the front skirt.
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { fromViewMenu, screenshot } from "./boot-support.mjs";
import {
  garmentFixtures,
  instructionRows,
  misplacedCells,
  pieceShown,
  settledBox,
  withGarmentWindow,
} from "./support/garment-charts.mjs";

let jacket;
let dress;

before(() => {
  jacket = garmentFixtures("vq-garment-womens-jacket-", "Womens jacket");
  dress = garmentFixtures("vq-garment-womens-dress-", "Womens dress");
});

const shotName = (prefix, piece) => `${prefix}-${piece.name.toLowerCase().replace(/[: ]+/g, "-")}`;

/** The columns a piece's stitches span, from the first holding one to the last: what its box on screen covers. */
function stitchedSpan(piece) {
  const columns = piece.cells.flatMap((row) => [...row].flatMap((cell, c) => (cell === "#" ? [c] : [])));
  return { first: Math.min(...columns), cols: Math.max(...columns) - Math.min(...columns) + 1 };
}

/**
 * Steps through a garment's charts, checking each is drawn at its drafted size, and the cells of those in
 * `shots` (no construction label stands over a piece of these) against the drafted stitches.
 */
async function stepThrough({ file, pieces }, title, prefix, names, shots) {
  await withGarmentWindow(file, title, async (session, id) => {
    assert.deepEqual(
      pieces.map((piece) => piece.name),
      names,
    );
    for (const [index, piece] of pieces.entries()) {
      if (index > 0) await fromViewMenu(session, id, "Next piece");
      await pieceShown(session, `${piece.name} · ${index + 1} of ${pieces.length}`);
      const span = stitchedSpan(piece);
      const { box, file: shot } = await settledBox(session, id, shotName(prefix, piece), span.cols, piece.rows);
      const tall = box.cellHeight / box.cell;
      assert.ok(
        Math.abs(tall - piece.tall) < 0.1,
        `${piece.name}: ${span.cols} × ${piece.rows} cells ${piece.tall} as tall as wide: ${JSON.stringify(box)}`,
      );
      if (shots.includes(piece.name)) {
        const shown = {
          ...piece,
          cols: span.cols,
          cells: piece.cells.map((row) => row.slice(span.first, span.first + span.cols)),
        };
        const { wrong } = misplacedCells(session, shot, box, shown, /^(Start here|End)/);
        assert.deepEqual(wrong, [], `${piece.name}: its stitches lie where they were drafted`);
      }
    }
  });
}

test("the women's jacket opens as one garment of 12 charts, each front followed by its bust short rows", async () => {
  await stepThrough(
    jacket,
    "Womens jacket",
    "boot-garment-womens-jacket",
    [
      "Back",
      "Left front",
      "Left front: bust short rows",
      "Right front",
      "Right front: bust short rows",
      "Sleeve",
      "Collar",
      "Cuff",
      "Waistband",
      "Snap band",
      "Pocket welt",
      "Pocket pouch",
    ],
    ["Back", "Left front", "Left front: bust short rows", "Right front: bust short rows"],
  );
});

test("the jacket back's instructions write its rows, Row 1 with its drafted stitches", async () => {
  const [back] = jacket.pieces;
  const stitches = [...back.cells.at(-1)].filter((cell) => cell === "#").length;
  assert.equal(stitches, 74);
  await withGarmentWindow(jacket.file, "Womens jacket", async (session, id) => {
    await pieceShown(session, `Back · 1 of ${jacket.pieces.length}`);
    await fromViewMenu(session, id, "Instructions");
    const rows = await instructionRows(session, back.rows);
    assert.ok(rows, `the instruction panel writes the back's rows 1 to ${back.rows}`);
    assert.match(rows[0].name, new RegExp(`^Row 1 \\(RS\\b.*\\(${stitches} (sc|sts)\\)`), `Row 1 works ${stitches}`);
    screenshot(id, "boot-garment-womens-jacket-instructions");
  });
});

test("the women's dress opens as one garment of 7 charts, the front bodice followed by its bust passes", async () => {
  await stepThrough(
    dress,
    "Womens dress",
    "boot-garment-womens-dress",
    [
      "Front bodice",
      "Front bodice bust passes",
      "Back bodice",
      "Front skirt",
      "Back skirt",
      "Dress neckline band",
      "Dress armhole band",
    ],
    ["Front bodice", "Front bodice bust passes", "Front skirt"],
  );
});
