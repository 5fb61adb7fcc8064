// Grams of seed beads.

/** Grams per seed bead by size. */
export const SeedBeadGrams: Readonly<Record<string, number>> = Object.freeze(
  Object.assign(Object.create(null), { "15/0": 0.0036, "11/0": 0.0077, "10/0": 0.0067, "8/0": 0.0222, "6/0": 0.05 }),
);

/** A bead size as typed ("11/0", " 11°/0 ") as the table keys it. */
const sizeKey = (size: string): string => size.trim().toLowerCase().replace(/[°\s]/g, "");

/** Grams of `beads` seed beads of a size, or none for a size the table does not know. */
export function beadGrams(size: string | undefined, beads: number): number | undefined {
  if (!(Number.isFinite(beads) && beads >= 0)) throw new RangeError("beadGrams: bead count must be ≥ 0.");
  if (size === undefined) return undefined;
  const key = sizeKey(size);
  return Object.hasOwn(SeedBeadGrams, key) ? SeedBeadGrams[key] * beads : undefined;
}
