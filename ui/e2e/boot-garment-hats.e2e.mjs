// The hats and the scarf drafted as worn and written as garment files by
// garment-jacket-fixtures.ts, opened in the real program. The beanie of
// size M with a folded brim opens as one tab of 2 pieces ("Hat body · 1 of
// 2"): the body's 25 rounds from a crown of 6 stitches out to 72, each round
// centred, every other cell marked no stitch, with the crown at the top;
// the brim shows its sideways markers and its fold line. The earflap hat
// opens as 3 pieces (body, earflap, edge round), each at its drafted size,
// the flap narrowing row by row to its tip.
// The scarf of size adult-m opens as its one body of 27 × 265, and the
// instruction panel writes its 265 rows, Row 1 with 27 stitches.
// Screenshots (build/screenshots): the hat body, the brim and the scarf.
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { fromViewMenu, screenshot } from "./boot-support.mjs";
import {
  garmentFixtures,
  instructionsWritten,
  markers,
  misplacedCells,
  pieceShown,
  settledBox,
  withGarmentOpen,
} from "./support/garment-charts.mjs";

let beanie;
let earflap;
let scarf;

before(() => {
  beanie = garmentFixtures("vq-garment-beanie-", "Beanie");
  earflap = garmentFixtures("vq-garment-earflap-", "Earflap hat");
  scarf = garmentFixtures("vq-garment-scarf-", "Scarf");
});

const shotName = (garment, piece) => `boot-garment-${garment}-${piece.name.toLowerCase().replace(/ /g, "-")}`;

/** Steps through the pieces of a garment, each shown at its drafted size with its cells as tall as its gauge says. */
async function stepThrough(session, id, garment, pieces, onPiece = async () => {}) {
  for (const [index, piece] of pieces.entries()) {
    if (index > 0) {
      await fromViewMenu(session, id, "Next piece");
      await pieceShown(session, `${piece.name} · ${index + 1} of ${pieces.length}`);
    }
    const { box, file } = await settledBox(session, id, shotName(garment, piece), piece.cols, piece.rows);
    // A chart of a single row is a strip a few pixels high: its height is read to the grid line either side.
    const tall = box.cellHeight / box.cell;
    const near =
      piece.rows > 1 ? Math.abs(tall - piece.tall) < 0.1 : Math.abs(box.cellHeight - box.cell * piece.tall) <= 2;
    assert.ok(
      near,
      `${piece.name}: ${piece.cols} × ${piece.rows} cells ${piece.tall} as tall as wide: ${JSON.stringify(box)}`,
    );
    await onPiece(piece, box, file);
  }
}

test("the beanie opens as its body in rounds from the crown and its folded brim", async () => {
  const { pieces } = beanie;
  const expected = [
    ["Hat body", 72, 25],
    ["Brim", 98, 16],
  ];
  await withGarmentOpen(beanie, "Beanie", expected, async (session, id) => {
    await stepThrough(session, id, "beanie", pieces, async (piece, box, file) => {
      if (piece.name === "Hat body") {
        // The crown's first round of 6 is the top row, centred in the 72 of the body.
        assert.equal(piece.cells[0], `${".".repeat(33)}${"#".repeat(6)}${".".repeat(33)}`);
        // The construction labels ("Start here — crown", "Brim") stand over a few cells; those are not read.
        const { wrong, labels } = misplacedCells(session, file, box, piece, /^(Start here|Brim)/);
        assert.ok(labels > 0, "the body's start and end labels are shown");
        assert.deepEqual(wrong, [], `the body's rounds lie where drafted: ${JSON.stringify(box)}`);
        assert.ok(await markers(session, "Start here — crown. Brim"), "the body's markers");
        screenshot(id, shotName("beanie", piece));
      } else {
        assert.ok(
          await markers(session, "Start here. Visible face. Attach edge. Free edge. Fold here — visible face"),
          "the folded brim's markers and fold line",
        );
        screenshot(id, shotName("beanie", piece));
      }
    });
  });
});

test("the earflap hat opens as its body, earflap and edge round", async () => {
  const { pieces } = earflap;
  const expected = [
    ["Hat body", 72, 28],
    ["Earflap", 10, 12],
    ["Edge round", 98, 1],
  ];
  await withGarmentOpen(earflap, "Earflap hat", expected, async (session, id) => {
    await stepThrough(session, id, "earflap-hat", pieces, async (piece, box, file) => {
      if (piece.name !== "Earflap") return;
      // Worked onto the body from its top row of 10 down to the tip's 1.
      assert.deepEqual([piece.cells[0], piece.cells.at(-1)], ["#".repeat(10), `${".".repeat(5)}#${".".repeat(4)}`]);
      const { wrong } = misplacedCells(session, file, box, piece, /^(Start here|End)/);
      assert.deepEqual(wrong, [], `the flap's rows lie where drafted: ${JSON.stringify(box)}`);
    });
  });
});

test("the scarf opens as its one body, and its instructions write its 265 rows", async () => {
  const { pieces } = scarf;
  await withGarmentOpen(scarf, "Scarf", [["Scarf body", 27, 265]], async (session, id) => {
    await stepThrough(session, id, "scarf", pieces, async (piece) => screenshot(id, shotName("scarf", piece)));
    await instructionsWritten(session, id, 265, 27, "boot-garment-scarf-instructions");
  });
});
