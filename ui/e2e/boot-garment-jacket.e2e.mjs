// The first drafted garment in the real program: the men's varsity jacket of
// size M, drafted as worn and written as one garment file by
// garment-jacket-fixtures.ts, opens as one tab of 10 pieces with the back in
// front ("Back · 1 of 10" in the status bar). Stepping through the pieces
// with the View menu's Next piece shows each chart at its drafted size, its
// cells as much taller than wide as its gauge says; the back's stitches lie
// only inside its outline, every other cell marked no stitch. The collar and
// the folded snap band show their construction markers. The instruction
// panel writes the back's 96 rows, Row 1 with 82 stitches worked into the
// foundation chain, and the chart
// settings read "Crochet garment". Screenshots (build/screenshots): the back,
// the collar and the snap band.
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { clickNode, fromViewMenu, isButton, screenshot, shown } from "./boot-support.mjs";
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
  ({ file: garmentFile, pieces } = garmentFixtures("vq-garment-jacket-", "Jacket"));
});

test("the drafted jacket opens as one garment of 10 pieces, each chart at its drafted size", async () => {
  await withGarmentWindow(garmentFile, "Jacket", async (session, id) => {
    const [back] = pieces;
    assert.deepEqual([back.name, back.cols, back.rows], ["Back", 84, 96]);
    await pieceShown(session, "Back · 1 of 10");
    const { box, file } = await settledBox(session, id, "boot-garment-jacket-back", back.cols, back.rows);
    const wrong = cellsAmiss(session, file, box, back);
    assert.deepEqual(wrong, [], `the back's stitches lie inside its outline only: ${JSON.stringify(box)}`);

    for (const [index, piece] of pieces.entries()) {
      if (index > 0) {
        await fromViewMenu(session, id, "Next piece");
        await pieceShown(session, `${piece.name} · ${index + 1} of 10`);
      }
      const shot = `boot-garment-jacket-${piece.name.toLowerCase().replace(/ /g, "-")}`;
      const { box: chart } = await settledBox(session, id, shot, piece.cols, piece.rows);
      const tall = chart.cellHeight / chart.cell;
      assert.ok(
        Math.abs(tall - piece.tall) < 0.1,
        `${piece.name}: ${piece.cols} × ${piece.rows} cells ${piece.tall} as tall as wide: ${JSON.stringify(chart)}`,
      );
      if (piece.name === "Collar") {
        assert.ok(await markers(session, "Start here. End. Attach edge. Free edge"), "the collar's markers");
        screenshot(id, shot);
      }
      if (piece.name === "Snap band") {
        assert.ok(
          await markers(session, "Start here. Visible face. Attach edge. Free edge. Fold here — visible face"),
          "the snap band's markers",
        );
        screenshot(id, shot);
      }
    }
  });
});

test("the back's instructions write its 96 rows, and its chart settings read Crochet garment", async () => {
  await withGarmentWindow(garmentFile, "Jacket", async (session, id) => {
    await pieceShown(session, "Back · 1 of 10");
    await fromViewMenu(session, id, "Instructions");
    // The shoulders' last rows are written twice, once for each shoulder: every row 1 to 96 is there.
    const rows = await instructionRows(session, 96);
    assert.ok(rows, "the instruction panel writes the back's rows 1 to 96");
    assert.match(
      rows[0].name,
      /^Row 1 \(RS\): Sc in 2nd ch from hook and in each ch across\. \(82 sts\)/,
      "Row 1 works 82 stitches into the foundation chain",
    );
    assert.match(rows.at(-1).name, /^Row 96\b/);
    screenshot(id, "boot-garment-jacket-instructions");

    // The Instructions toggle closes the panel again, back to the layers and the chart row.
    clickNode(
      id,
      await shown(session, "the Instructions toggle", (n) => n.role === "toggle button" && n.name === "Instructions"),
    );
    clickNode(id, await shown(session, "the chart row", (n) => isButton(n) && n.name?.startsWith("Chart settings: ")));
    const craft = await shown(session, "the craft field", (n) => n.role === "entry" && n.name?.startsWith("Craft"));
    assert.equal(craft.text, "Crochet garment");
  });
});
