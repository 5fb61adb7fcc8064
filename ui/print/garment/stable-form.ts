// The form in which saved records and inputs are compared: JSON with the
// keys of every plain object sorted at every depth, so that two records
// holding the same values in another key order are the same.

/** One fixed collator, so the interface thread and the preparation worker sort alike whatever the language. */
const collator = new Intl.Collator("en");

/** Keys the collator holds equal (canonically equivalent spellings) keep a fixed order by their code units. */
const byKey = (a: string, b: string): number => collator.compare(a, b) || (a < b ? -1 : a > b ? 1 : 0);

function sorted(value: unknown): unknown {
  if (Array.isArray(value)) return value.map(sorted);
  if (typeof value !== "object" || value === null) return value;
  // No prototype: a key a file names "__proto__" stays a key.
  const out: Record<string, unknown> = Object.create(null);
  for (const key of Object.keys(value).sort(byKey)) out[key] = sorted((value as Record<string, unknown>)[key]);
  return out;
}

/** The value's JSON text with every plain object's keys sorted; arrays keep their order. */
export function stableJson(value: unknown): string | undefined {
  return JSON.stringify(sorted(value));
}

/** Whether two values are the same in the stable form. */
export const sameStable = (a: unknown, b: unknown): boolean => stableJson(a) === stableJson(b);
