// Writes golden.json again from the jacket as it drafts now, and prints what
// changed. Run from ui/: npx tsx garments/engines/varsity-jacket-mens/testing/update-golden.ts
import { existsSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { goldenChanges, goldenText, jacketGolden, type JacketGolden } from "./golden";

const file = join(import.meta.dirname, "golden.json");
const before: JacketGolden = existsSync(file) ? JSON.parse(readFileSync(file, "utf8")) : {};
const after = await jacketGolden();
const changes = goldenChanges(before, after);
writeFileSync(file, goldenText(after));
console.log(changes.length === 0 ? "golden.json: nothing changed" : changes.join("\n"));
