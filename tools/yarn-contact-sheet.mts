// Writes the contact sheet of the yarn models to
// build/screenshots/yarn-contact-sheet.png for review by eye.
//   cd ui && npx tsx ../tools/yarn-contact-sheet.mts
import { mkdirSync, writeFileSync } from "node:fs";
import { dirname, resolve } from "node:path";
import { deflateSync } from "node:zlib";
import { yarnContactSheet } from "../ui/render/testing/yarn-sheet";
import { encodePng } from "../ui/seller/png";

const out = resolve(import.meta.dirname, "../build/screenshots/yarn-contact-sheet.png");
const png = await encodePng(yarnContactSheet(), { deflate: async (bytes) => deflateSync(bytes) });
mkdirSync(dirname(out), { recursive: true });
writeFileSync(out, png);
console.log(`${out}: ${png.length} bytes`);
