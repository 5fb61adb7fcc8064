import {
  frozenJournal,
  journalEstimate,
  type JournalCellChange,
  type CellsStep,
  type TimelapseJournalV2,
} from "./journal";

/**
 * One cells step holding what two adjacent ones did: the first's pairs (later
 * keys win), then the second's others. A journal over its budget merges its
 * last step into the one before at every flush, so the pairs that stay as
 * they were are taken over rather than made again.
 */
function mergeCellSteps(first: CellsStep, second: CellsStep): CellsStep {
  const later = new Map<number, number>();
  for (const [index, key] of second.changes) later.set(index, key);
  const changes: JournalCellChange[] = [];
  // Indexed loops: the script engine runs this once a flush, too seldom to
  // compile away an iterator's result for each pair.
  for (let i = 0; i < first.changes.length; i++) {
    const pair = first.changes[i];
    const next = later.get(pair[0]);
    if (next === undefined) changes.push(pair);
    else {
      changes.push([pair[0], next]);
      later.delete(pair[0]);
    }
  }
  for (let i = 0; i < second.changes.length; i++) {
    const pair = second.changes[i];
    if (later.has(pair[0])) changes.push(pair);
  }
  return Object.freeze({ kind: "cells", t: first.t, changes: Object.freeze(changes) });
}

/** Whether no cell index stands twice among a step's pairs. */
function hasUniqueIndexes(changes: readonly JournalCellChange[]): boolean {
  const seen = new Set<number>();
  for (let i = 0; i < changes.length; i++) {
    if (seen.has(changes[i][0])) return false;
    seen.add(changes[i][0]);
  }
  return true;
}

/**
 * A journal's last cells step, merged into in place. A journal that stays
 * over its budget with no two cells steps side by side (a big chart's first
 * snapshot alone can be over it) would otherwise merge each later cells step
 * into its last one with `mergeCellSteps`, copying every pair recorded so far
 * at each flush. The result is the same: each index keeps the place it first
 * took, with the latest key. Closed (frozen) once the journal is handed out.
 */
export class OpenCellsStep {
  /** Where each index stands among the step's pairs. */
  private readonly at = new Map<number, number>();
  private readonly changes: JournalCellChange[];
  readonly step: CellsStep;

  private constructor(from: CellsStep) {
    this.changes = from.changes.slice();
    this.step = { kind: "cells", t: from.t, changes: this.changes };
    for (let i = 0; i < this.changes.length; i++) this.at.set(this.changes[i][0], i);
  }

  /** An open copy of a step; null when an index stands twice in it, where merging in place would differ. */
  static of(step: CellsStep): OpenCellsStep | null {
    return hasUniqueIndexes(step.changes) ? new OpenCellsStep(step) : null;
  }

  /** Whether a later step can be merged in: no index stands twice in it. */
  static canMerge(step: CellsStep): boolean {
    return hasUniqueIndexes(step.changes);
  }

  /** Takes in a later step (one `canMerge` accepts); answers the estimated bytes the merge saves. */
  merge(second: CellsStep): number {
    const before = this.changes.length;
    for (let i = 0; i < second.changes.length; i++) {
      const pair = second.changes[i];
      const at = this.at.get(pair[0]);
      if (at !== undefined) this.changes[at] = pair;
      else {
        this.at.set(pair[0], this.changes.length);
        this.changes.push(pair);
      }
    }
    return 16 + 14 * (before + second.changes.length) - 14 * this.changes.length;
  }

  /** Freezes the step: it is handed out as it stands. */
  close(): void {
    Object.freeze(this.changes);
    Object.freeze(this.step);
  }
}

/**
 * Brings a journal under a budget of estimated bytes by merging the adjacent
 * cells steps closest in time (the earliest pair on a tie): the shape of the
 * recording stays, only intermediate states are lost. Without two adjacent
 * cells steps the journal stays over the budget.
 */
export function trimTimelapseJournal(journal: TimelapseJournalV2, maxBytes: number): TimelapseJournalV2 {
  let estimate = journalEstimate(journal);
  if (estimate <= maxBytes) return journal;
  const steps = [...journal.steps];
  while (estimate > maxBytes) {
    let best = -1;
    let bestGap = Infinity;
    for (let i = 0; i + 1 < steps.length; i++) {
      const a = steps[i];
      const b = steps[i + 1];
      if (a.kind !== "cells" || b.kind !== "cells") continue;
      const gap = Math.abs(b.t - a.t);
      if (gap < bestGap) {
        bestGap = gap;
        best = i;
      }
    }
    if (best < 0) break;
    const first = steps[best] as CellsStep;
    const second = steps[best + 1] as CellsStep;
    const merged = mergeCellSteps(first, second);
    estimate -= 16 + 14 * (first.changes.length + second.changes.length) - 14 * merged.changes.length;
    steps.splice(best, 2, merged);
  }
  return frozenJournal(journal.start, steps);
}
