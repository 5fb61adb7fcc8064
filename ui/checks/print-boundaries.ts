// Prints the import-boundary report of the tree, with the known violations
// and every import circle: `npx tsx checks/print-boundaries.ts` in ui/.
import { fileURLToPath } from "node:url";
import { checkBoundaries, describeReport } from "./boundaries";
import { boundaryTable } from "./levels";
import { readSourceTree } from "./tree";

const report = checkBoundaries(readSourceTree(fileURLToPath(new URL("..", import.meta.url))), boundaryTable);
console.log(describeReport(report) || "no violations");
console.log(
  `\naccepted as known (${report.accepted.violations.length} imports, ${report.accepted.circles.length} circles):`,
);
for (const v of report.accepted.violations) console.log(`  ${v.rule}: ${v.from} -> ${v.to}`);
for (const c of report.accepted.circles) console.log(`  circle of ${c.length} files: ${c.join(", ")}`);
process.exit(
  report.violations.length + report.circles.length + report.subfolderCircles.length + report.stale.length > 0 ? 1 : 0,
);
