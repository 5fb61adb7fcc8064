// The adult lounge pants of size M with the drawstring, drafted as worn and
// written as a garment file by garment-jacket-fixtures.ts, opened in the
// real program: one tab of 7 pieces ("Right front leg · 1 of 7"), each at
// its drafted size. The right front leg's rows lie where drafted, and the
// instruction panel writes its 141 rows, Row 1 with its drafted 26
// stitches; the casing, worked in rounds, shows its fold line. The
// children's overalls of size 4T open as one tab of their 14 pieces, the
// front bib at its drafted size.
// Screenshots (build/screenshots): the front leg, its instructions, the
// casing and the overalls' front bib.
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

let pants;
let overalls;

before(() => {
  pants = garmentFixtures("vq-garment-pants-", "Lounge pants");
  overalls = garmentFixtures("vq-garment-overalls-", "Overalls");
});

test("the lounge pants open as their legs, casing, cuffs and drawstring", async () => {
  const { pieces } = pants;
  const [front] = pieces;
  const expected = [
    ["Right front leg", 47, 141],
    ["Left front leg", 47, 141],
    ["Left back leg", 57, 147],
    ["Right back leg", 57, 147],
    ["Waist casing", 140, 14],
    ["Cuff", 60, 10],
    ["Optional drawstring", 232, 1],
  ];
  await withGarmentOpen(pants, "Lounge pants", expected, async (session, id) => {
    const { box, file } = await settledBox(session, id, "boot-garment-pants-front-leg", front.cols, front.rows);
    assert.ok(Math.abs(box.cellHeight / box.cell - front.tall) < 0.1, `the leg's cells: ${JSON.stringify(box)}`);
    const { wrong } = misplacedCells(session, file, box, front, /^(Start here|End)/);
    assert.deepEqual(wrong, [], `the front leg's rows lie where drafted: ${JSON.stringify(box)}`);
    screenshot(id, "boot-garment-pants-front-leg");

    for (let index = 1; index <= 4; index++) {
      await fromViewMenu(session, id, "Next piece");
      await pieceShown(session, `${pieces[index].name} · ${index + 1} of 7`);
    }
    const casing = pieces[4];
    await settledBox(session, id, "boot-garment-pants-casing", casing.cols, casing.rows);
    assert.ok(
      await markers(session, "Start here — attach edge. Visible face. Fold here — visible face"),
      "the casing's fold line",
    );
    screenshot(id, "boot-garment-pants-casing");
  });
});

test("the instruction panel writes the front leg's rows, Row 1 with its drafted stitches", async () => {
  const [front] = pants.pieces;
  await withGarmentOpen(pants, "Lounge pants", null, (session, id) =>
    instructionsWritten(session, id, front.rows, 26, "boot-garment-pants-front-leg-instructions"),
  );
});

test("the children's overalls open as their 14 pieces, the front bib as drafted", async () => {
  const { pieces } = overalls;
  assert.equal(pieces.length, 14);
  const at = pieces.findIndex((piece) => piece.name === "Front bib");
  assert.deepEqual([pieces[0].name, at], ["Right front leg", 6]);
  const bib = pieces[at];
  await withGarmentOpen(overalls, "Overalls", null, async (session, id) => {
    for (let index = 1; index <= at; index++) {
      await fromViewMenu(session, id, "Next piece");
      await pieceShown(session, `${pieces[index].name} · ${index + 1} of 14`);
    }
    const { box, file } = await settledBox(session, id, "boot-garment-overalls-bib", bib.cols, bib.rows);
    const { wrong } = misplacedCells(session, file, box, bib, /^(Start here|End)/);
    assert.deepEqual(wrong, [], `the bib's ${bib.cols} × ${bib.rows} rows lie where drafted: ${JSON.stringify(box)}`);
    screenshot(id, "boot-garment-overalls-bib");
  });
});
