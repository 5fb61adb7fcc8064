// Values read from chart files: own data members only, and records copied
// into objects without a prototype, so that a member a file names
// "__proto__", "constructor" or "prototype" can neither reach nor shadow
// the language's own objects.

/** An object that is not a list. */
export const isPlainRecord = (value: unknown): value is Readonly<Record<string, unknown>> =>
  typeof value === "object" && value !== null && !Array.isArray(value);

/** The value of the own data member `key` of an object; undefined for inherited members, accessors and non-objects. */
export function ownField(value: unknown, key: string): unknown {
  if (typeof value !== "object" || value === null) return undefined;
  const member = Object.getOwnPropertyDescriptor(value, key);
  return member && "value" in member ? member.value : undefined;
}

/** The elements of a list, read as own members; undefined for anything else and for a list longer than `max`. */
export function ownList(value: unknown, max = Infinity): readonly unknown[] | undefined {
  if (!Array.isArray(value) || value.length > max) return undefined;
  const out: unknown[] = [];
  for (let i = 0; i < value.length; i++) out.push(ownField(value, String(i)));
  return out;
}

/** Members a copy leaves out: the names that mean something to every object of the language. */
const RESERVED = new Set(["__proto__", "constructor", "prototype"]);

/** How many records and lists deep a copy goes; the chart text nests no deeper. */
const MAX_DEPTH = 64;

/**
 * A deep copy of a plain value: records become objects without a prototype
 * (reserved names, accessors and members that cannot be copied left out),
 * lists stay lists. Undefined for functions, symbols and big integers, for a
 * list holding one of them, and for anything nested past 64 levels.
 */
export function plainCopy(value: unknown, depth = MAX_DEPTH): unknown {
  if (value === null || typeof value === "string" || typeof value === "number" || typeof value === "boolean")
    return value;
  if (typeof value !== "object" || depth <= 0) return undefined;
  if (Array.isArray(value)) {
    const out: unknown[] = [];
    for (const element of ownList(value)!) {
      const copy = plainCopy(element, depth - 1);
      if (copy === undefined) return undefined;
      out.push(copy);
    }
    return out;
  }
  const out: Record<string, unknown> = Object.create(null);
  for (const key of Object.keys(value)) {
    if (RESERVED.has(key)) continue;
    const copy = plainCopy(ownField(value, key), depth - 1);
    if (copy !== undefined) out[key] = copy;
  }
  return out;
}

/** A record copied as `plainCopy` copies it; undefined for anything that is not a record. */
export const copyRecord = (value: unknown): Readonly<Record<string, unknown>> | undefined =>
  isPlainRecord(value) ? (plainCopy(value) as Readonly<Record<string, unknown>> | undefined) : undefined;
