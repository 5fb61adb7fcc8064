// Reads a chart's cells for the crash-recovery and report end-to-end tests:
//   npx tsx e2e/boot-recovery-fixtures.ts <archive>
// prints the archive's cells as JSON.
import { readFileSync } from "node:fs";
import { deserializeChart } from "../document/serializer";

const { pattern } = deserializeChart(new Uint8Array(readFileSync(process.argv[2])));
console.log(JSON.stringify(Array.from(pattern.cells)));
