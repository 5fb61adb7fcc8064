// The digests of the garments' golden same-counts record, as the page check
// answers them: by engine and case, the chart set's digest or "refused" and
// the error's code.
import { readFileSync } from "node:fs";
import { resolve } from "node:path";

const GOLDEN = resolve(import.meta.dirname, "../../garments/checks/testing/golden.json");

export function goldenDigests() {
  const golden = JSON.parse(readFileSync(GOLDEN, "utf8"));
  const byCase = (cases) =>
    Object.fromEntries(
      Object.entries(cases).map(([name, counts]) => [
        name,
        counts.refused ? `refused ${counts.refused}` : counts.digest,
      ]),
    );
  return Object.fromEntries(Object.entries(golden).map(([engine, cases]) => [engine, byCase(cases)]));
}
