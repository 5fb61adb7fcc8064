// Finished measurements: what each value of a draft's finished record
// measures, its label, and the list the screens and print show.

export type MeasurementVisibility = "finished" | "drafting";

/** One value of a finished record, as the size table and its letters name it. */
export interface MeasurementField {
  readonly field: string;
  readonly meaning: string;
  readonly label: string;
  readonly visibility: MeasurementVisibility;
  /** The catalogue key of the printed label. */
  readonly labelKey?: string;
  /** The body measurements it corresponds to. */
  readonly bodyFields?: readonly string[];
  readonly value?: number;
}

interface Meaning {
  readonly label: string;
  readonly labelKey?: string;
  readonly bodyFields?: readonly string[];
}

const finishedKey = (letter: string) => `print.sizes.finished.${letter}`;

/** The finished-measurement vocabulary, by meaning. */
const VOCABULARY: Readonly<Record<string, Meaning>> = Object.freeze({
  neckWidth: { label: "Neck width", labelKey: finishedKey("A") },
  collarHeight: { label: "Collar height", labelKey: finishedKey("B") },
  shoulderWidth: { label: "Shoulder width", labelKey: finishedKey("C") },
  chestWidth: { label: "Chest flat width", labelKey: finishedKey("D") },
  hemWidth: { label: "Hem flat width", labelKey: finishedKey("E") },
  waistbandWidthClosed: { label: "Waistband flat width", labelKey: finishedKey("F") },
  sleeveLengthIncludingCuff: { label: "Sleeve length", labelKey: finishedKey("G") },
  cuffHeight: { label: "Cuff height", labelKey: finishedKey("H") },
  armholeStraightSeam: { label: "Armhole straight seam", labelKey: finishedKey("I") },
  totalLength: { label: "Length from shoulder", labelKey: finishedKey("J") },
  weltWidth: { label: "Pocket welt width", labelKey: finishedKey("K") },
  pocketLength: { label: "Pocket opening length", labelKey: finishedKey("L") },
  chestCircumference: { label: "Chest circumference", bodyFields: ["chest"] },
  bustCircumference: { label: "Bust circumference", bodyFields: ["bust", "chest"] },
  hipCircumference: { label: "Hip circumference", bodyFields: ["hip", "hips"] },
  waistCircumference: { label: "Waist circumference", bodyFields: ["waist"] },
  centreBackNeckToCuff: { label: "Centre back neck to cuff", labelKey: finishedKey("cbnToCuff") },
  armholeDepth: { label: "Armhole depth", labelKey: finishedKey("armholeDepthVertical") },
});

/** Keys that stand for a meaning of another name. */
const ALIASES: Readonly<Record<string, string>> = Object.freeze({
  cbnToCuff: "centreBackNeckToCuff",
  armholeDepthVertical: "armholeDepth",
});

/** Meanings that only drafting uses: never listed for the user. */
const DRAFTING_ONLY: ReadonlySet<string> = new Set([
  "armholeOffset",
  "shoulderDrop",
  "shoulderDropCap",
  "bodyMidChest",
  "bodyMidBust",
  "bodyAtBandCentre",
  "highHipEstimate",
  "easeChestOverMid",
  "easeChestOverTop",
  "easeBustOverMid",
  "shoulderOverCrossBack",
]);

/** A letter of a garment's size table: its meaning, or a record that also overrides the vocabulary's words. */
export type MeasurementLetter =
  | string
  | {
      readonly meaning: string;
      readonly label?: string;
      readonly labelKey?: string;
      readonly bodyFields?: readonly string[];
      /** A letter only drafting uses, whatever its meaning. */
      readonly visibility?: MeasurementVisibility;
    };

/** The letters of the upper-body garments; an engine may add K and L. */
export const UPPER_BODY_LETTERS: Readonly<Record<string, MeasurementLetter>> = Object.freeze({
  A: "neckWidth",
  B: "collarHeight",
  C: "shoulderWidth",
  D: "chestWidth",
  E: "hemWidth",
  F: "waistbandWidthClosed",
  G: "sleeveLengthIncludingCuff",
  H: "cuffHeight",
  I: { meaning: "armholeStraightSeam", label: "Armhole straight seam" },
  J: "totalLength",
});

/** "armholeOffset" → "Armhole offset", "snap_band-width" → "Snap band width". */
export function labelFromKey(key: string): string {
  const words = key
    .replace(/([a-z0-9])([A-Z])/g, "$1 $2")
    .split(/[\s_-]+/)
    .filter((word) => word !== "")
    .join(" ")
    .toLowerCase();
  return words.charAt(0).toUpperCase() + words.slice(1);
}

function vocabularyOf(meaning: string): Meaning | undefined {
  return Object.hasOwn(VOCABULARY, meaning) ? VOCABULARY[meaning] : undefined;
}

/** One field per key of a finished record, in key order, named by its letter or by the vocabulary. */
export function measurementFieldsFor(
  finished: Readonly<Record<string, unknown>>,
  letters: Readonly<Record<string, MeasurementLetter>>,
): MeasurementField[] {
  return Object.keys(finished).map((field) => {
    const letter = Object.hasOwn(letters, field) ? letters[field] : undefined;
    const given = typeof letter === "object" ? letter : undefined;
    const meaning =
      typeof letter === "string"
        ? letter
        : (given?.meaning ?? (Object.hasOwn(ALIASES, field) ? ALIASES[field] : field));
    const known = vocabularyOf(meaning);
    const labelKey = given?.labelKey ?? known?.labelKey;
    const bodyFields = given?.bodyFields ?? known?.bodyFields;
    return {
      field,
      meaning,
      label: given?.label ?? known?.label ?? labelFromKey(meaning),
      visibility: given?.visibility ?? (DRAFTING_ONLY.has(meaning) ? "drafting" : "finished"),
      ...(labelKey !== undefined && { labelKey }),
      ...(bodyFields !== undefined && { bodyFields: [...bodyFields] }),
    };
  });
}

/**
 * A draft's finished values for display, in key order, each with its value: drafting-only values, a
 * meaning already listed and values that are not finite numbers are left out. Without the draft's
 * measurement fields every value is listed under its own key.
 */
export function finishedMeasurementList(draft: {
  readonly finished: Readonly<Record<string, unknown>>;
  readonly measurementFields?: readonly MeasurementField[];
}): MeasurementField[] {
  const byField = new Map((draft.measurementFields ?? []).map((entry) => [entry.field, entry]));
  const listed = new Set<string>();
  const list: MeasurementField[] = [];
  for (const [field, value] of Object.entries(draft.finished)) {
    const entry = byField.get(field) ?? {
      field,
      meaning: field,
      label: labelFromKey(field),
      visibility: "finished" as const,
    };
    if (entry.visibility === "drafting" || listed.has(entry.meaning)) continue;
    if (typeof value !== "number" || !Number.isFinite(value)) continue;
    listed.add(entry.meaning);
    list.push({ ...entry, value });
  }
  return list;
}
