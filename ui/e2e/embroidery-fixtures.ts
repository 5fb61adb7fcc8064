// Writes the end-to-end tests' embroidery design and prints its thread
// colours as JSON:
//   npx tsx e2e/embroidery-fixtures.ts <file.hus>
import { writeFileSync } from "node:fs";
import { FLOWER_THREADS, flowerHus } from "./embroidery-flower";

const [file] = process.argv.slice(2);
if (!file) throw new Error("usage: embroidery-fixtures.ts <file.hus>");
writeFileSync(file, flowerHus());
process.stdout.write(JSON.stringify(FLOWER_THREADS));
