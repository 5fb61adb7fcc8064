// The same-counts check as each runtime runs it (node in the unit tests,
// chromium and the program's web view in the end-to-end tests): every case
// of every registered engine drafted here against golden.json.
import { sameCountsCases, sameCountsMismatches, sameCountsRecord, type SameCountsRecord } from "..";
import stored from "./golden.json";

// JSON reads a literal choice such as `dressRevision: 2` as any number.
export const SAME_COUNTS_GOLDEN = stored as SameCountsRecord;

export interface SameCountsCheck {
  /** By engine and case: the chart set's digest, or "refused" and the error's code. */
  readonly digests: Readonly<Record<string, Readonly<Record<string, string>>>>;
  /** Each case that differs from the golden record, naming where it first differs. */
  readonly mismatches: readonly string[];
}

export async function checkSameCounts(): Promise<SameCountsCheck> {
  const here = await sameCountsRecord(sameCountsCases());
  const digests = Object.fromEntries(
    Object.entries(here).map(([engine, cases]) => [
      engine,
      Object.fromEntries(
        Object.entries(cases).map(([name, counts]) => [
          name,
          "refused" in counts ? `refused ${counts.refused}` : counts.digest,
        ]),
      ),
    ]),
  );
  return { digests, mismatches: sameCountsMismatches(SAME_COUNTS_GOLDEN, here) };
}
