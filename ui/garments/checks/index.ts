// The same counts on every machine: the inputs every registered engine is
// drafted from, the digests of what each drafts to, and where two records of
// them part.
export { engineCases, sameCountsCases } from "./cases";
export type { SameCountsCase } from "./cases";
export { canonicalJson, sha256Hex } from "./canonical";
export {
  caseCounts,
  chartSetCounts,
  rowCountsOf,
  rowCountsText,
  sameCountsMismatches,
  sameCountsRecord,
  sameCountsText,
} from "./counts";
export type { CaseCounts, DraftedCounts, PartCounts, RefusedCounts, SameCountsRecord } from "./counts";
