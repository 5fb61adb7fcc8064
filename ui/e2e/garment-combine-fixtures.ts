// Writes the men's varsity jacket of size M, drafted as worn, the older way:
// one chart file per piece, named "Varsity jacket · M · <piece>", every
// piece's record carrying the same set id, for the combining end-to-end test:
//   npx tsx e2e/garment-combine-fixtures.ts <folder>
// "pieces.json" lists the pieces in draft order: each one's name and file.
// "Damaged jacket.marrowlace" is one garment file of the back and the
// sleeve whose sleeve chart fails its checksum.
// With "bench" after the folder it writes instead what the combining
// benchmark searches: 20 such jackets, their files named
// "Varsity jacket · M <n> · <piece>" and each with a set id of its own, and
// 200 charts of no garment named "Blanket · Throw · <n>".
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import {
  createPattern,
  GARMENT_PIECE_KEY,
  writeChartArchive,
  type GarmentPieceRecord,
  type Pattern,
} from "../document";
import { writeGarmentArchive } from "../document/garment";
import { breakChecksum } from "../document/garment/testing";
import { draftGarmentAsWorn, mensJacketEngine } from "../garments";
import { BAND_GARMENT_COLORS } from "./support/band-palette";

const colors = BAND_GARMENT_COLORS;

const [folder, mode] = process.argv.slice(2);
const set = draftGarmentAsWorn(mensJacketEngine, { size: "M" }, colors, {
  idFor: (pieceId) => `e2e-separate-${pieceId}`,
  now: new Date("2025-03-01T10:00:00Z"),
});

/** Writes the jacket's pieces as separate files named `<prefix> · <piece>`, all of set `setId`. */
async function writePieces(prefix: string, setId: string) {
  const pieces: { name: string; file: string }[] = [];
  const charts: Pattern[] = [];
  for (const { pattern } of set.patterns.pieces) {
    const record = pattern.extensions[GARMENT_PIECE_KEY] as GarmentPieceRecord;
    const file = `${prefix} · ${record.pieceName}.marrowlace`;
    const piece = { ...pattern, extensions: { ...pattern.extensions, [GARMENT_PIECE_KEY]: { ...record, setId } } };
    writeFileSync(join(folder, file), await writeChartArchive(piece));
    pieces.push({ name: record.pieceName, file });
    charts.push(piece);
  }
  return { pieces, charts };
}

if (mode === "bench") {
  for (let n = 1; n <= 20; n++) await writePieces(`Varsity jacket · M ${n}`, `bench-set-${n}`);
  const blanket = createPattern({ craft: "graphghan", cols: 60, rows: 80, title: "Blanket" });
  for (let n = 1; n <= 200; n++)
    writeFileSync(join(folder, `Blanket · Throw · ${n}.marrowlace`), await writeChartArchive(blanket));
  process.exit(0);
}

const { pieces, charts } = await writePieces("Varsity jacket · M", "e2e-set");
writeFileSync(join(folder, "pieces.json"), JSON.stringify(pieces));

const [back, , , sleeve] = charts;
const damaged = await writeGarmentArchive({
  id: "e2e-damaged-jacket",
  title: "Damaged jacket",
  activePiece: "back",
  extensions: {},
  pieces: [
    { key: "back", name: "Back", pattern: back, assets: new Map(), extraEntries: new Map() },
    { key: "sleeve", name: "Sleeve", pattern: sleeve, assets: new Map(), extraEntries: new Map() },
  ],
});
writeFileSync(join(folder, "Damaged jacket.marrowlace"), breakChecksum(damaged, "pieces/sleeve/pattern.json"));
