import { isObject } from "./fatal-checks";

/**
 * How many objects and arrays deep a chart text may nest. The chart's own
 * structure stays under a dozen levels; the bound is for fields carried
 * through unread (unknown members, feature records), which are written back
 * as they came. Anything deeper could not be written again: the writer
 * would run out of stack on every save.
 */
export const MAX_NESTING = 64;

/**
 * Drops every member whose value nests past `MAX_NESTING` levels, from the
 * innermost object that still holds it, and returns the paths of the members
 * dropped. An array is kept or dropped whole, as removing elements would
 * shift the ones after them. Recurses at most `MAX_NESTING` levels.
 */
export function dropTooDeep(record: Record<string, unknown>): string[] {
  const dropped: string[] = [];
  fitObject(record, MAX_NESTING - 1, "", dropped);
  return dropped;
}

/** Whether the value fits in `levels` levels below it, after dropping what does not. */
function fits(value: unknown, levels: number, path: string, dropped: string[]): boolean {
  if (typeof value !== "object" || value === null) return true;
  if (levels <= 0) return false;
  if (isObject(value)) {
    fitObject(value, levels - 1, path, dropped);
    return true;
  }
  return (value as unknown[]).every((element, i) => fits(element, levels - 1, `${path}[${i}]`, dropped));
}

function fitObject(record: Record<string, unknown>, levels: number, path: string, dropped: string[]): void {
  for (const key of Object.keys(record)) {
    const at = path ? `${path}.${key}` : key;
    if (!fits(record[key], levels, at, dropped)) {
      delete record[key];
      dropped.push(at);
    }
  }
}
