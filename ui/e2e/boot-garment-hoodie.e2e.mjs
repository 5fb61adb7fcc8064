// The zip hoodie of size M with "AB 1" on its chest, drafted as worn and
// written as one garment file by garment-jacket-fixtures.ts, opens in the
// real program as one tab of 18 pieces with the back in front ("Back · 1 of
// 18"): the blank between B and 1 makes no patch, so three letter patches end
// the list. The instruction panel writes the back's rows, Row 1 with the
// drafted 80 stitches. Screenshots (build/screenshots): the back, the left
// mask and the first letter patch.
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { fromViewMenu, screenshot, withChartWindow } from "./boot-support.mjs";
import { garmentFixtures, instructionRows, pieceShown, settledBox } from "./support/garment-charts.mjs";

let garmentFile;
let pieces;

before(() => {
  ({ file: garmentFile, pieces } = garmentFixtures("vq-garment-hoodie-", "Hoodie"));
});

const LETTER = "Letter appliqué patch";
const MASK = "Left jacket-front mask continuation";

test("the drafted hoodie opens as one garment of 18 pieces, three of them letter patches", async () => {
  await withChartWindow(garmentFile, "Hoodie", async (session, id) => {
    assert.equal(pieces.length, 18);
    assert.equal(pieces.filter((piece) => piece.name === LETTER).length, 3);
    const [back] = pieces;
    assert.deepEqual([back.name, back.cols, back.rows], ["Back", 80, 90]);
    await pieceShown(session, "Back · 1 of 18");
    await settledBox(session, id, "boot-garment-hoodie-back", back.cols, back.rows);
    const shots = new Map([
      [pieces.findIndex((piece) => piece.name === MASK), "boot-garment-hoodie-mask"],
      [pieces.findIndex((piece) => piece.name === LETTER), "boot-garment-hoodie-letter"],
    ]);
    const last = Math.max(...shots.keys());
    for (let index = 1; index <= last; index++) {
      await fromViewMenu(session, id, "Next piece");
      const piece = pieces[index];
      await pieceShown(session, `${piece.name} · ${index + 1} of 18`);
      const shot = shots.get(index);
      if (!shot) continue;
      const { box } = await settledBox(session, id, shot, piece.cols, piece.rows);
      assert.ok(box.cell > 0, `${piece.name} is drawn: ${JSON.stringify(box)}`);
    }
  });
});

test("the back's instructions write its 90 rows, Row 1 with its 80 drafted stitches", async () => {
  await withChartWindow(garmentFile, "Hoodie", async (session, id) => {
    await pieceShown(session, "Back · 1 of 18");
    await fromViewMenu(session, id, "Instructions");
    const rows = await instructionRows(session, 90);
    assert.ok(rows, "the instruction panel writes the back's rows 1 to 90");
    assert.match(rows[0].name, /^Row 1 \(RS\b.*\(80 (sc|sts)\)/, "Row 1 works 80 stitches");
    screenshot(id, "boot-garment-hoodie-instructions");
  });
});
