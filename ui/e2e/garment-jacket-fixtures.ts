// Writes drafted garments, each of size M drafted as worn, as garment files
// for the drafted-garment end-to-end tests:
//   npx tsx e2e/garment-jacket-fixtures.ts <folder>
// "Jacket.marrowlace" holds the men's varsity jacket's ten piece charts,
// "Pullover.marrowlace" the men's pullover's six and "Cardigan.marrowlace"
// the men's cardigan's eight, in draft order (the back in front), keyed by
// their names. Their sections take the boot fixtures' four band colours (the
// body the first, the sleeves the second, the stripes the third and fourth),
// so the tests find each chart on screen as they find the boot fixtures'.
// "Jacket edited" is the same jacket with one more cell of the back marked
// no stitch than its draft has. "Jacket.json", "Pullover.json" and "Cardigan.json" tell the tests what to
// expect of every piece: its name, its chart's columns and rows, how much
// taller than wide its cells are drawn, and, top row first, which cells hold
// a stitch ("#") and which are marked no stitch ("."). "Beanie" (its brim
// folded), "Earflap hat" and "Scarf" (size adult-m) are written the same way,
// and so are "Circular poncho" (women's M), "Two-rectangle poncho" (kids 8)
// and "Tiered skirt" (women's M), "Lounge pants" (adult M with the
// drawstring) and "Overalls" (children's 4T). "Hoodie" is the zip hoodie of size M with
// "AB 1" lettered on its chest. "Kids jacket" is the children's varsity
// jacket of size 4T, "Baby pullover" the children's pullover of size 12M,
// whose neck is the envelope at its defaults. "Womens jacket" is the women's
// varsity jacket of size M with cup D, "Womens dress" the women's
// fit-and-flare dress of size M with the bell skirt and cup C; each front
// with bust short rows is followed by the chart of its passes. "One piece"
// is a garment of a single small piece, "Damaged" one of two whose second
// piece's chart fails its checksum.
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { GARMENT_PIECE_KEY, noStitchOf, type GarmentPieceRecord, type Pattern } from "../document";
import { makePieceKey, writeGarmentArchive, type GarmentSavePiece } from "../document/garment";
import { breakChecksum, garmentRequest, readablePiece } from "../document/garment/testing";
import {
  beanieEngine,
  circularPonchoWomensEngine,
  draftGarmentAsWorn,
  earflapEngine,
  hoodieEngine,
  kidsJacketEngine,
  kidsPulloverEngine,
  loungePantsAdultEngine,
  mensCardiganEngine,
  mensJacketEngine,
  mensPulloverEngine,
  overallsKidsEngine,
  plainScarfEngine,
  twoRectanglePonchoKidsEngine,
  womensDressEngine,
  womensJacketEngine,
  womensSkirtEngine,
  type GarmentEngine,
  type GarmentInput,
} from "../garments";
import { BAND_GARMENT_COLORS } from "./support/band-palette";

const colors = BAND_GARMENT_COLORS;

/** One garment (of size M unless said), drafted as worn, as `title`.marrowlace and `title`.json. */
async function writeGarment(
  engine: GarmentEngine,
  title: string,
  input: GarmentInput = { size: "M" },
  edit?: (charts: readonly Pattern[]) => void,
) {
  const set = draftGarmentAsWorn(engine, input, colors, {
    title,
    idFor: (pieceId) => `e2e-${title.toLowerCase().replace(/ /g, "-")}-${pieceId}`,
    now: new Date(0),
  });

  const keys: string[] = [];
  const pieces: GarmentSavePiece[] = [];
  // A front with bust short rows is followed by its chart of the passes.
  const charts = set.patterns.pieces.flatMap(({ pattern, bust }) => (bust ? [pattern, bust.pattern] : [pattern]));
  edit?.(charts);
  const expected = charts.map((pattern) => {
    const record = pattern.extensions[GARMENT_PIECE_KEY] as GarmentPieceRecord;
    const key = makePieceKey(record.pieceName, keys);
    keys.push(key);
    pieces.push({ key, name: record.pieceName, pattern, assets: new Map(), extraEntries: new Map() });
    const { cols, rows } = pattern.grid;
    const none = noStitchOf(pattern)?.mask;
    const cells = Array.from({ length: rows }, (_, row) =>
      Array.from({ length: cols }, (_, col) => (none?.[row * cols + col] ? "." : "#")).join(""),
    );
    const gauge = pattern.gauge!;
    // A chart cell is a stitch across and a row up; a band drawn sideways has them the other way round.
    const turned = record.constructionDirection?.kind === "sidewaysBand";
    const tall = turned ? gauge.rowsPer4in / gauge.stitchesPer4in : gauge.stitchesPer4in / gauge.rowsPer4in;
    return { name: record.pieceName, cols, rows, tall, cells };
  });

  const bytes = await writeGarmentArchive({
    id: `e2e-${title.toLowerCase().replace(/ /g, "-")}`,
    title,
    activePiece: keys[0],
    extensions: {},
    pieces,
  });
  writeFileSync(join(folder, `${title}.marrowlace`), bytes);
  writeFileSync(join(folder, `${title}.json`), JSON.stringify(expected));
}

const [folder] = process.argv.slice(2);
await writeGarment(mensJacketEngine, "Jacket");
await writeGarment(mensJacketEngine, "Jacket edited", { size: "M" }, ([back]) => {
  // One stitched cell of the back's middle row marked no stitch, as an edit after drafting.
  const marks = noStitchOf(back)!;
  const cell = marks.mask.indexOf(0, Math.floor(back.grid.rows / 2) * back.grid.cols) + 5;
  marks.mask[cell] = 1;
  marks.under[cell] = back.cells[cell];
  back.cells[cell] = 0;
  marks.marksChanged();
});
await writeGarment(mensPulloverEngine, "Pullover");
await writeGarment(mensCardiganEngine, "Cardigan");
await writeGarment(hoodieEngine, "Hoodie", { size: "M", letterChest: "AB 1" });
await writeGarment(beanieEngine, "Beanie", { size: "M", brim: "folded" });
await writeGarment(earflapEngine, "Earflap hat");
await writeGarment(plainScarfEngine, "Scarf", { size: "adult-m" });
await writeGarment(circularPonchoWomensEngine, "Circular poncho");
await writeGarment(twoRectanglePonchoKidsEngine, "Two-rectangle poncho", { size: "8" });
await writeGarment(womensSkirtEngine, "Tiered skirt", { size: "M", skirtStyle: "tiered" });
await writeGarment(loungePantsAdultEngine, "Lounge pants", { size: "M", drawstring: true });
await writeGarment(kidsJacketEngine, "Kids jacket", { size: "4T" });
await writeGarment(kidsPulloverEngine, "Baby pullover", { size: "12M" });
await writeGarment(womensJacketEngine, "Womens jacket", { size: "M", cup: "D" });
await writeGarment(womensDressEngine, "Womens dress", { size: "M", cup: "C", dressRevision: 2 });
await writeGarment(overallsKidsEngine, "Overalls", { size: "4T" });
writeFileSync(
  join(folder, "One piece.marrowlace"),
  await writeGarmentArchive(garmentRequest([readablePiece("front", "Front")], { title: "One piece" })),
);
const twoPieces = garmentRequest([readablePiece("front", "Front"), readablePiece("back", "Back")], {
  title: "Damaged",
});
writeFileSync(
  join(folder, "Damaged.marrowlace"),
  breakChecksum(await writeGarmentArchive(twoPieces), "pieces/back/pattern.json"),
);
