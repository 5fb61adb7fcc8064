// Writes a contact sheet of a chart time-lapse, 12 frames spread over the
// whole video (reveal, fill, hold, end card, product card) at the preview's
// 0.3 scale, for each look: build/screenshots/timelapse-<look>.png, for
// review by eye.
//   cd ui && npx tsx ../tools/timelapse-contact-sheet.mts
import { mkdirSync, writeFileSync } from "node:fs";
import { resolve } from "node:path";
import { deflateSync } from "node:zlib";
import { chart } from "../ui/document/testing/fixtures";
import { loadTestPrintFonts } from "../ui/print/testing/print-font-files";
import { blitPicture, newRgbaImage } from "../ui/render";
import { encodePng } from "../ui/seller/png";
import { TimelapseVideo } from "../ui/video/timelapse";
import {
  blockLogos,
  cellsStep,
  colour,
  drag,
  journal,
  outline,
  paint,
  paletteStep,
  rect,
  solidLogo,
  startOf,
  videoOptions,
  wholeStep,
} from "../ui/video/timelapse/testing";

const COLS = 40;
const ROWS = 30;
const FRAMES = 12;
const PER_ROW = 6;
const GAP = 12;

const entries = [
  colour(1, { r: 244, g: 236, b: 220 }),
  colour(2, { r: 176, g: 65, b: 62 }),
  colour(3, { r: 79, g: 122, b: 40 }),
  colour(4, { r: 42, g: 93, b: 143 }),
  colour(5, { r: 224, g: 176, b: 64 }),
];

/** A cream ground with rings of colour, as a converted photo arrives, then edits drawn on it. */
function sampleJournal() {
  const cells = Array.from({ length: COLS * ROWS }, (_, i) => {
    const ring = Math.floor(Math.hypot((i % COLS) - 20, Math.floor(i / COLS) - 15) / 3);
    return ring >= 2 && ring <= 4 ? 2 + (ring % 3) : 1;
  });
  return journal(startOf(COLS, ROWS, entries), [
    wholeStep("reveal", 1_000, COLS, ROWS, cells, entries),
    cellsStep(20_000, paint(outline(COLS, 2, 2, 36, 26), 4)),
    ...drag(COLS, 40_000, 12, 120, 5, 4, 4),
    paletteStep(60_000, [...entries.slice(0, 4), colour(5, { r: 153, g: 51, b: 85 })]),
    cellsStep(60_000, paint(rect(COLS, 17, 12, 6, 6), 5)),
  ]);
}

const fonts = loadTestPrintFonts();
const folder = resolve(import.meta.dirname, "../build/screenshots");
mkdirSync(folder, { recursive: true });
for (const look of ["colors", "finished"]) {
  const options = videoOptions(fonts, {
    look,
    brand: { businessName: "Thistle & Loop", logo: solidLogo(160, 80, { r: 79, g: 122, b: 40 }) },
    marrowlaceLogos: blockLogos(160, 80),
    previewLabel: "Digital preview",
  });
  const video = new TimelapseVideo(chart({ cols: COLS, rows: ROWS, craft: "crossStitch" }), sampleJournal(), options);
  const lines = Math.ceil(FRAMES / PER_ROW);
  const sheet = newRgbaImage(PER_ROW * (video.width + GAP) + GAP, lines * (video.height + GAP) + GAP, {
    r: 60,
    g: 60,
    b: 60,
  });
  for (let k = 0; k < FRAMES; k++) {
    const e = Math.round((k * (video.frameCount - 1)) / (FRAMES - 1));
    const x = GAP + (k % PER_ROW) * (video.width + GAP);
    const y = GAP + Math.floor(k / PER_ROW) * (video.height + GAP);
    blitPicture(sheet, video.frame(e), x, y);
  }
  const out = resolve(folder, `timelapse-${look}.png`);
  const png = await encodePng(sheet, { deflate: async (bytes) => deflateSync(bytes) });
  writeFileSync(out, png);
  console.log(`${out}: ${video.frameCount} frames, ${png.length} bytes`);
}
