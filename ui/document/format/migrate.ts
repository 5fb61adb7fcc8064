import { FormatError } from "./errors";
import { isObject } from "./fatal-checks";

/** A step turns a record of version v (its key) into a record of version v + 1. */
export type MigrationTable = Readonly<Record<number, (record: Record<string, unknown>) => unknown>>;

/** Version 1 is the only chart format so far: there is nothing to migrate from. */
export const MIGRATIONS: MigrationTable = Object.freeze({});

/** Runs the steps from `fromVersion` up to `toVersion`, setting `formatVersion` after each. */
export function migratePattern(
  record: Record<string, unknown>,
  fromVersion: number,
  toVersion = 1,
  table: MigrationTable = MIGRATIONS,
): Record<string, unknown> {
  let current = record;
  for (let v = fromVersion; v < toVersion; v++) {
    const step = Object.prototype.hasOwnProperty.call(table, v) ? table[v] : undefined;
    if (!step) throw new FormatError("MIGRATION_MISSING", `No migration from format version ${v} to ${v + 1}.`);
    let next: unknown;
    try {
      next = step(current);
    } catch (error) {
      throw new FormatError("MIGRATION_FAILED", `Migration ${v} \u2192 ${v + 1} failed.`, { cause: error });
    }
    if (!isObject(next))
      throw new FormatError("MIGRATION_FAILED", `Migration ${v} \u2192 ${v + 1} did not return an object.`);
    current = { ...next, formatVersion: v + 1 };
  }
  return current;
}
