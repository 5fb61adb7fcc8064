import type { Pattern, PatternField } from "../pattern/types";
import type { DocumentChange, DocumentEdit, DocumentState } from "./types";

/** The same value, or equal JSON texts. */
export function deepEqual(a: unknown, b: unknown): boolean {
  return a === b || JSON.stringify(a) === JSON.stringify(b);
}

export interface FieldChange {
  readonly key: PatternField;
  readonly had: boolean;
  readonly before: unknown;
  readonly has: boolean;
  readonly after: unknown;
}

/** A value of `undefined` removes the field. */
export type FieldValues = ReadonlyArray<readonly [PatternField, unknown]>;

function setField(pattern: Pattern, key: PatternField, present: boolean, value: unknown): void {
  const record = pattern as unknown as Record<string, unknown>;
  if (present) record[key] = value;
  else delete record[key];
}

/** Top-level fields of the chart record set or removed. */
export class PatternFieldsEdit implements DocumentEdit {
  readonly structural = false;

  constructor(readonly changes: readonly FieldChange[]) {}

  /** Builds and applies the edit for the values that differ; nothing when none does. */
  static apply(pattern: Pattern, values: FieldValues): PatternFieldsEdit | undefined {
    const record = pattern as unknown as Record<string, unknown>;
    const changes: FieldChange[] = [];
    for (const [key, value] of values) {
      const had = Object.prototype.hasOwnProperty.call(record, key);
      const before = record[key];
      if (deepEqual(before, value)) continue;
      changes.push({ key, had, before, has: value !== undefined, after: value });
    }
    if (changes.length === 0) return undefined;
    const edit = new PatternFieldsEdit(changes);
    edit.reapply({ pattern, selection: undefined });
    return edit;
  }

  /** One edit from this one's starting values to the later edit's results. */
  coalesce(later: PatternFieldsEdit): PatternFieldsEdit {
    const merged = new Map<PatternField, FieldChange>();
    for (const change of this.changes) merged.set(change.key, change);
    for (const change of later.changes) {
      const first = merged.get(change.key);
      merged.set(change.key, first ? { ...first, has: change.has, after: change.after } : change);
    }
    return new PatternFieldsEdit([...merged.values()]);
  }

  reapply(state: DocumentState): void {
    for (const c of this.changes) setField(state.pattern, c.key, c.has, c.after);
  }

  revert(state: DocumentState): void {
    for (let i = this.changes.length - 1; i >= 0; i--) {
      const c = this.changes[i];
      setField(state.pattern, c.key, c.had, c.before);
    }
  }

  describe(changes: DocumentChange[]): void {
    for (const c of this.changes) {
      changes.push({ kind: c.key === "meta" ? "meta" : c.key === "grid" ? "grid" : "settings" });
    }
  }
}
