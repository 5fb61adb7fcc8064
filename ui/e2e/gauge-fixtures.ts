// Writes the swatch photos the gauge dialog's end-to-end test chooses:
//   npx tsx e2e/gauge-fixtures.ts <folder>
// A single-crochet swatch at 16 × 18 per 4 in under an inch ruler
// ("ruler-swatch.jpg") and under a bank-style card ("card-swatch.jpg", with
// the dialog's first corners and the card's in its pixels in
// "card-swatch.json"), printed by the
// gauge reader's test sheets at 150 dpi and "photographed" straight down on
// a wooden table.
import { copyFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { centredCard } from "../screens/photo-tools/gauge/gauge-state";
import {
  atDpi,
  CARD,
  CARD_CORNERS,
  readPicture,
  RULER_AND_SWATCH,
  sheetAboveSwatch,
  straightCopy,
  swatchSheet,
} from "../vision/testing/gauge-sheets";

const DPI = 150;
const folder = process.argv[2];
if (!folder) throw new Error("Usage: npx tsx e2e/gauge-fixtures.ts <folder>");
copyFileSync((await straightCopy(RULER_AND_SWATCH, DPI)).path, join(folder, "ruler-swatch.jpg"));
const card = await straightCopy(sheetAboveSwatch(CARD, swatchSheet("singleCrochet", 16, 18)), DPI);
copyFileSync(card.path, join(folder, "card-swatch.jpg"));
const { width, height } = readPicture(card.path);
const corners = CARD_CORNERS.map((p) => card.map(atDpi(p, DPI)));
// Where the dialog puts the corners first, and where the card's are.
const start = centredCard(width, height);
writeFileSync(join(folder, "card-swatch.json"), JSON.stringify({ width, height, start, corners }));
