// The men's cardigan of size M, drafted as worn and written as one garment
// file by garment-jacket-fixtures.ts, opens in the real program as one tab
// of 8 pieces with the back in front ("Back · 1 of 8"). Each chart is shown
// at its drafted size, its cells as much taller than wide as its gauge says;
// the instruction panel writes the back's rows, Row 1 with the drafted 75
// stitches. Screenshots (build/screenshots): the back, the sleeve and the
// front band.
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { fromViewMenu, screenshot, withChartWindow } from "./boot-support.mjs";
import { garmentFixtures, instructionRows, pieceShown, settledBox } from "./support/garment-charts.mjs";

let garmentFile;
let pieces;

before(() => {
  ({ file: garmentFile, pieces } = garmentFixtures("vq-garment-cardigan-", "Cardigan"));
});

const shotName = (piece) =>
  `boot-garment-cardigan-${piece.name
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, "-")
    .replace(/-$/, "")}`;

test("the drafted cardigan opens as one garment of 8 pieces, each chart at its drafted size", async () => {
  await withChartWindow(garmentFile, "Cardigan", async (session, id) => {
    assert.deepEqual(
      pieces.map((piece) => piece.name),
      [
        "Back",
        "Left front",
        "Right front",
        "Sleeve",
        "Hem rib",
        "Cuff",
        "Front and neck band",
        "Patch pocket (optional)",
      ],
    );
    const [back] = pieces;
    assert.deepEqual([back.cols, back.rows], [75, 100]);
    await pieceShown(session, "Back · 1 of 8");
    for (const [index, piece] of pieces.entries()) {
      if (index > 0) {
        await fromViewMenu(session, id, "Next piece");
        await pieceShown(session, `${piece.name} · ${index + 1} of 8`);
      }
      const { box: chart } = await settledBox(session, id, shotName(piece), piece.cols, piece.rows);
      // A chart a few pixels high (the front band's 6 rows) is measured to within a pixel or two.
      const height = piece.tall * chart.cell * piece.rows;
      assert.ok(
        Math.abs(chart.cellHeight * piece.rows - height) < Math.max(2, 0.1 * height),
        `${piece.name}: ${piece.cols} × ${piece.rows} cells ${piece.tall} as tall as wide: ${JSON.stringify(chart)}`,
      );
    }
  });
});

test("the back's instructions write its 100 rows, Row 1 with its 75 drafted stitches", async () => {
  await withChartWindow(garmentFile, "Cardigan", async (session, id) => {
    await pieceShown(session, "Back · 1 of 8");
    await fromViewMenu(session, id, "Instructions");
    const rows = await instructionRows(session, 100);
    assert.ok(rows, "the instruction panel writes the back's rows 1 to 100");
    // The row ends on its count of stitches, however it is worded.
    assert.match(rows[0].name, /^Row 1 \(RS\b.*\(75 (sc|sts)\)/, "Row 1 works 75 stitches");
    screenshot(id, "boot-garment-cardigan-instructions");
  });
});
