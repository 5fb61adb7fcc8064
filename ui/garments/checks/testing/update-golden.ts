// Writes golden.json again from every registered engine as it drafts now, and
// prints what changed. Run from ui/: npx tsx garments/checks/testing/update-golden.ts
import { existsSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { sameCountsCases, sameCountsMismatches, sameCountsRecord, sameCountsText, type SameCountsRecord } from "..";

const file = join(import.meta.dirname, "golden.json");
const before: SameCountsRecord = existsSync(file) ? JSON.parse(readFileSync(file, "utf8")) : {};
const after = await sameCountsRecord(sameCountsCases());
const changes = sameCountsMismatches(before, after);
writeFileSync(file, sameCountsText(after));
console.log(changes.length === 0 ? "golden.json: nothing changed" : changes.join("\n"));
