// Writes the finished look's sheets (each look plain, with a border, a long
// fringe, in a hoop and draped) to build/screenshots/finished-<look>.png for
// review by eye.
//   cd ui && npx tsx ../tools/finished-look-sheets.mts
import { mkdirSync, writeFileSync } from "node:fs";
import { resolve } from "node:path";
import { deflateSync } from "node:zlib";
import { FINISHED_SHEET_LOOKS, finishedLookSheet } from "../ui/render/testing/finished-sheet";
import type { YarnLook } from "../ui/render/yarn/model";
import { encodePng } from "../ui/seller/png";

const folder = resolve(import.meta.dirname, "../build/screenshots");
mkdirSync(folder, { recursive: true });
for (const look of Object.keys(FINISHED_SHEET_LOOKS) as YarnLook[]) {
  const out = resolve(folder, `finished-${look}.png`);
  const png = await encodePng(finishedLookSheet(look), { deflate: async (bytes) => deflateSync(bytes) });
  writeFileSync(out, png);
  console.log(`${out}: ${png.length} bytes`);
}
