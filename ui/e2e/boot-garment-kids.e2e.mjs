// The children's garments in the real program, drafted as worn and written
// as garment files by garment-jacket-fixtures.ts: the varsity jacket of size
// 4T opens as one tab of 10 pieces, the pullover of size 12M (its neck the
// envelope) as one tab of 7, the back in front of each. Stepping through the
// pieces with the View menu's Next piece shows each chart at its drafted
// size; the backs' stitches lie only inside their outlines. The jacket's
// striped collar and its folded snap band, and the pullover's two open neck
// trims, show their construction markers. The instruction panel writes each
// back's rows, Row 1 with its drafted stitches. Screenshots
// (build/screenshots): the jacket's back, collar and snap band, the
// pullover's back and both neck trims, and both backs' instructions.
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

const SIDEWAYS = "Start here. End. Attach edge. Free edge";
const FOLDED = "Start here. Visible face. Attach edge. Free edge. Fold here — visible face";

let jacket;
let pullover;

before(() => {
  jacket = garmentFixtures("vq-garment-kids-jacket-", "Kids jacket");
  pullover = garmentFixtures("vq-garment-kids-pullover-", "Baby pullover");
});

const shotName = (prefix, piece) => `${prefix}-${piece.name.toLowerCase().replace(/ /g, "-")}`;

/** Opens a garment, checks its back, then steps through every piece, checking the markers of those named. */
async function stepThrough({ file, pieces }, title, prefix, names, marked) {
  await withGarmentWindow(file, title, async (session, id) => {
    assert.deepEqual(
      pieces.map((piece) => piece.name),
      names,
    );
    const [back] = pieces;
    await pieceShown(session, `Back · 1 of ${pieces.length}`);
    const { box, file: shot } = await settledBox(session, id, shotName(prefix, back), back.cols, back.rows);
    assert.deepEqual(cellsAmiss(session, shot, box, back), [], `the back's stitches lie inside its outline only`);
    for (const [index, piece] of pieces.entries()) {
      if (index > 0) {
        await fromViewMenu(session, id, "Next piece");
        await pieceShown(session, `${piece.name} · ${index + 1} of ${pieces.length}`);
      }
      const { box: chart } = await settledBox(session, id, shotName(prefix, piece), piece.cols, piece.rows);
      const tall = chart.cellHeight / chart.cell;
      assert.ok(
        Math.abs(tall - piece.tall) < 0.1,
        `${piece.name}: ${piece.cols} × ${piece.rows} cells ${piece.tall} as tall as wide: ${JSON.stringify(chart)}`,
      );
      if (marked[piece.name]) {
        assert.ok(await markers(session, marked[piece.name]), `the ${piece.name}'s markers`);
        screenshot(id, shotName(prefix, piece));
      }
    }
  });
}

/** The back's instructions: every row written, Row 1 with the back's drafted stitches. */
async function backRows({ file, pieces }, title, shot) {
  const [back] = pieces;
  const stitches = back.cells
    .at(-1)
    .split("")
    .filter((cell) => cell === "#").length;
  await withGarmentWindow(file, title, async (session, id) => {
    await pieceShown(session, `Back · 1 of ${pieces.length}`);
    await fromViewMenu(session, id, "Instructions");
    const rows = await instructionRows(session, back.rows);
    assert.ok(rows, `the instruction panel writes the back's rows 1 to ${back.rows}`);
    assert.match(rows[0].name, new RegExp(`^Row 1 \\(RS\\b.*\\(${stitches} (sc|sts)\\)`), `Row 1 works ${stitches}`);
    screenshot(id, shot);
  });
}

test("the children's jacket opens as one garment of 10 pieces, its collar striped and its snap band folded", async () => {
  assert.deepEqual([jacket.pieces[0].cols, jacket.pieces[0].rows], [56, 51]);
  await stepThrough(
    jacket,
    "Kids jacket",
    "boot-garment-kids-jacket",
    [
      "Back",
      "Left front",
      "Right front",
      "Sleeve",
      "Collar",
      "Cuff",
      "Waistband",
      "Snap band",
      "Pocket welt",
      "Pocket pouch",
    ],
    { Collar: SIDEWAYS, "Snap band": FOLDED },
  );
});

test("the baby pullover opens as one garment of 7 pieces with the envelope neck's two open trims", async () => {
  assert.deepEqual([pullover.pieces[0].cols, pullover.pieces[0].rows], [38, 36]);
  await stepThrough(
    pullover,
    "Baby pullover",
    "boot-garment-kids-pullover",
    ["Back", "Front", "Sleeve", "Cuff", "Hem rib", "Front neck trim", "Back neck trim"],
    { "Front neck trim": SIDEWAYS, "Back neck trim": SIDEWAYS },
  );
});

test("each back's instructions write its rows, Row 1 with its drafted stitches", async () => {
  await backRows(jacket, "Kids jacket", "boot-garment-kids-jacket-instructions");
  await backRows(pullover, "Baby pullover", "boot-garment-kids-pullover-instructions");
});
