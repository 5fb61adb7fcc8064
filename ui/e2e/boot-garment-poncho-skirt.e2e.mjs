// The ponchos and the tiered skirt drafted as worn and written as garment
// files by garment-jacket-fixtures.ts, opened in the real program. The
// women's circular poncho of size M opens as one tab of its circle body (41
// rounds out to 552 stitches) and its neck band; the children's
// two-rectangle poncho of size 8 as its two panels, the neck notch at the
// top of each, and the neck edging round; the women's tiered skirt of size M
// as its two quarter panels, two tiers and waistband, and the instruction
// panel writes the front panel's rows, Row 1 with its drafted stitches.
// Screenshots (build/screenshots): the circle body, the front panel with its
// notch, the skirt's top panel and its instructions.
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { fromViewMenu, screenshot, withChartWindow } from "./boot-support.mjs";
import { garmentFixtures, instructionRows, misplacedCells, pieceShown, settledBox } from "./support/garment-charts.mjs";

let circle;
let panels;
let skirt;

before(() => {
  circle = garmentFixtures("vq-garment-poncho-circle-", "Circular poncho");
  panels = garmentFixtures("vq-garment-poncho-panels-", "Two-rectangle poncho");
  skirt = garmentFixtures("vq-garment-skirt-", "Tiered skirt");
});

/** The first piece of a garment on screen, at its drafted size with its cells as tall as its gauge says. */
async function firstPiece(session, id, piece, shot) {
  const { box, file } = await settledBox(session, id, shot, piece.cols, piece.rows);
  const tall = box.cellHeight / box.cell;
  assert.ok(
    Math.abs(tall - piece.tall) < 0.1,
    `${piece.name}: ${piece.cols} × ${piece.rows} cells ${piece.tall} as tall as wide: ${JSON.stringify(box)}`,
  );
  return { box, file };
}

test("the circular poncho opens as its circle of rounds and its neck band", async () => {
  const { file: garmentFile, pieces } = circle;
  assert.deepEqual(
    pieces.map(({ name, cols, rows }) => [name, cols, rows]),
    [
      ["Circular body", 552, 41],
      ["Optional neck band", 124, 8],
    ],
  );
  // Worked out from the foundation ring of 84 at the neck, the first round at the top.
  const body = pieces[0];
  assert.equal(body.cells[0], `${"#".repeat(84)}${".".repeat(552 - 84)}`);
  assert.equal(body.cells.at(-1), "#".repeat(552));
  await withChartWindow(garmentFile, "Circular poncho", async (session, id) => {
    await pieceShown(session, "Circular body · 1 of 2");
    await firstPiece(session, id, body, "boot-garment-poncho-circle-body");
    screenshot(id, "boot-garment-poncho-circle-body");
  });
});

test("the two-rectangle poncho opens as two panels notched at the neck and the neck edging", async () => {
  const { file: garmentFile, pieces } = panels;
  assert.deepEqual(
    pieces.map(({ name, cols, rows }) => [name, cols, rows]),
    [
      ["Front panel", 90, 33],
      ["Back panel", 90, 33],
      ["Neck edging", 76, 1],
    ],
  );
  const front = pieces[0];
  // The front notch: 4 rows at the top with the gap of 28 between the shoulders of 31.
  const notch = `${"#".repeat(31)}${".".repeat(28)}${"#".repeat(31)}`;
  assert.deepEqual(front.cells.slice(0, 5), [notch, notch, notch, notch, "#".repeat(90)]);
  await withChartWindow(garmentFile, "Two-rectangle poncho", async (session, id) => {
    await pieceShown(session, "Front panel · 1 of 3");
    const { box, file } = await firstPiece(session, id, front, "boot-garment-poncho-front-panel");
    const { wrong } = misplacedCells(session, file, box, front, /^(Start here|End)/);
    assert.deepEqual(wrong, [], `the panel's rows and its notch lie where drafted: ${JSON.stringify(box)}`);
    screenshot(id, "boot-garment-poncho-front-panel");
  });
});

test("the tiered skirt opens as its panels, tiers and waistband, and writes the front panel's rows", async () => {
  const { file: garmentFile, pieces } = skirt;
  assert.deepEqual(
    pieces.map(({ name, cols, rows }) => [name, cols, rows]),
    [
      ["Front skirt panel", 36, 48],
      ["Back skirt panel", 36, 48],
      ["Middle tier panel", 97, 48],
      ["Lower tier panel", 131, 48],
      ["Skirt waistband", 149, 7],
    ],
  );
  const top = pieces[0];
  // A tiered skirt's top panel is straight: the hip's 36 stitches in every row.
  assert.ok(top.cells.every((row) => row === "#".repeat(36)));
  await withChartWindow(garmentFile, "Tiered skirt", async (session, id) => {
    await pieceShown(session, "Front skirt panel · 1 of 5");
    const { box, file } = await firstPiece(session, id, top, "boot-garment-skirt-top-panel");
    const { wrong } = misplacedCells(session, file, box, top, /^(Start here|End)/);
    assert.deepEqual(wrong, [], `the panel's rows lie where drafted: ${JSON.stringify(box)}`);
    screenshot(id, "boot-garment-skirt-top-panel");
    await fromViewMenu(session, id, "Instructions");
    const rows = await instructionRows(session, 48);
    assert.ok(rows, "the instruction panel writes the front panel's rows 1 to 48");
    assert.match(rows[0].name, /^Row 1 \(RS\b.*\(36 (sc|sts)\)/, "Row 1 works the drafted 36 stitches");
    screenshot(id, "boot-garment-skirt-instructions");
  });
});
