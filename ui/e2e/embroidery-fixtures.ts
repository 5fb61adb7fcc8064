// Writes the end-to-end tests' embroidery design, as HUS or DST by the
// file's extension, and prints its thread colours as JSON:
//   npx tsx e2e/embroidery-fixtures.ts <file.hus|file.dst>
import { writeFileSync } from "node:fs";
import { FLOWER_THREADS, flowerDst, flowerHus } from "./embroidery-flower";

const [file] = process.argv.slice(2);
if (!file || !/\.(hus|dst)$/i.test(file)) throw new Error("usage: embroidery-fixtures.ts <file.hus|file.dst>");
writeFileSync(file, /\.dst$/i.test(file) ? flowerDst() : flowerHus());
process.stdout.write(JSON.stringify(FLOWER_THREADS));
