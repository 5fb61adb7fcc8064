// The men's pullover of size M, drafted as worn and written as one garment
// file by garment-jacket-fixtures.ts, opens in the real program as one tab
// of 6 pieces with the back in front ("Back · 1 of 6"). Each chart is shown
// at its drafted size, its cells as much taller than wide as its gauge says;
// the back's stitches lie only inside its outline. The neckband shows its
// sideways construction markers, and the instruction panel writes the
// back's rows, Row 1 with the drafted 74 stitches. Screenshots
// (build/screenshots): the back, the sleeve and the neckband.
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { fromViewMenu, screenshot } from "./boot-support.mjs";
import {
  cellsAmiss,
  garmentFixtures,
  instructionRows,
  markers,
  pieceShown,
  settledBox,
  withGarmentWindow,
} from "./support/garment-charts.mjs";

let garmentFile;
let pieces;

before(() => {
  ({ file: garmentFile, pieces } = garmentFixtures("vq-garment-pullover-", "Pullover"));
});

const shotName = (piece) => `boot-garment-pullover-${piece.name.toLowerCase().replace(/ /g, "-")}`;

test("the drafted pullover opens as one garment of 6 pieces, each chart at its drafted size", async () => {
  await withGarmentWindow(garmentFile, "Pullover", async (session, id) => {
    assert.deepEqual(
      pieces.map((piece) => piece.name),
      ["Back", "Front", "Sleeve", "Hem rib", "Cuff", "Neckband"],
    );
    const [back] = pieces;
    assert.deepEqual([back.cols, back.rows], [74, 95]);
    await pieceShown(session, "Back · 1 of 6");
    const { box, file } = await settledBox(session, id, shotName(back), back.cols, back.rows);
    const wrong = cellsAmiss(session, file, box, back);
    assert.deepEqual(wrong, [], `the back's stitches lie inside its outline only: ${JSON.stringify(box)}`);

    for (const [index, piece] of pieces.entries()) {
      if (index > 0) {
        await fromViewMenu(session, id, "Next piece");
        await pieceShown(session, `${piece.name} · ${index + 1} of 6`);
      }
      const { box: chart } = await settledBox(session, id, shotName(piece), piece.cols, piece.rows);
      const tall = chart.cellHeight / chart.cell;
      assert.ok(
        Math.abs(tall - piece.tall) < 0.1,
        `${piece.name}: ${piece.cols} × ${piece.rows} cells ${piece.tall} as tall as wide: ${JSON.stringify(chart)}`,
      );
      if (piece.name === "Neckband") {
        assert.ok(await markers(session, "Start here. End. Attach edge. Free edge"), "the neckband's markers");
        screenshot(id, shotName(piece));
      }
    }
  });
});

test("the back's instructions write its 95 rows, Row 1 with its 74 drafted stitches", async () => {
  await withGarmentWindow(garmentFile, "Pullover", async (session, id) => {
    await pieceShown(session, "Back · 1 of 6");
    await fromViewMenu(session, id, "Instructions");
    const rows = await instructionRows(session, 95);
    assert.ok(rows, "the instruction panel writes the back's rows 1 to 95");
    // The row ends on its count of stitches, however it is worded.
    assert.match(rows[0].name, /^Row 1 \(RS\b.*\(74 (sc|sts)\)/, "Row 1 works 74 stitches");
    screenshot(id, "boot-garment-pullover-instructions");
  });
});
