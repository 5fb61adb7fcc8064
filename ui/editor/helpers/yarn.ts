import type { YarnInfo } from "../../document";
import {
  defaultLibrary,
  normalizeShadeCode,
  type YarnLibrary,
  type YarnLine,
  type YarnShade,
} from "../../document/yarn-library";

/**
 * A palette entry's yarn record as written from the library: `weight` holds
 * the line's weight class (0..7), which the chart record's `YarnInfo` types
 * as text; records typed by hand may still carry a text.
 */
export type YarnRecord = Omit<YarnInfo, "weight"> & { readonly weight?: number | string };

type Mutable<T> = { -readonly [K in keyof T]: T[K] };

/** Facts about one particular skein or purchase: they stop being true for another shade. */
const PURCHASE_FIELDS = ["lots", "shopUrl"] as const;
/** Facts about the yarn line itself: they stop being true for another line. */
const LINE_FIELDS = [
  "skeinsNeeded",
  "skeinsNeededOverride",
  "lots",
  "shopUrl",
  "fiber",
  "yardsPerSkein",
  "gramsPerSkein",
] as const;

function sameWeight(weight: unknown, lineWeight: number): boolean {
  if (typeof weight === "number") return weight === lineWeight;
  return typeof weight === "string" && weight.trim() !== "" && Number(weight) === lineWeight;
}

/**
 * The yarn record of an entry once a library shade is chosen for it. What the
 * user recorded stays where it still holds: the same shade keeps everything;
 * another shade of the same line loses its dye lots and shop link; another
 * line loses everything about amounts, fibre and skein size. A changed
 * weight drops the hook size, which was chosen for the old weight.
 */
export function assignShade(yarn: YarnRecord | undefined, line: YarnLine, shade: YarnShade): YarnRecord {
  const next: Mutable<YarnRecord> = { ...yarn };
  if (yarn?.lineId === line.id) {
    if (normalizeShadeCode(yarn.colorCode) !== shade.code) for (const field of PURCHASE_FIELDS) delete next[field];
  } else {
    for (const field of LINE_FIELDS) delete next[field];
  }
  if (yarn?.weight !== undefined && !sameWeight(yarn.weight, line.weight)) delete next.hook;
  next.brand = line.brand;
  next.line = line.line;
  next.colorName = shade.name;
  next.colorCode = shade.code;
  next.lineId = line.id;
  next.weight = line.weight;
  if (next.yardsPerSkein === undefined && line.yards !== undefined) next.yardsPerSkein = line.yards;
  if (next.gramsPerSkein === undefined && line.grams !== undefined) next.gramsPerSkein = line.grams;
  return next;
}

/**
 * The code shown beside an entry's name: "#310" for a code of digits, other
 * codes ("B5200") as written, and nothing for no code or for a library item
 * number, which names a product rather than a colour.
 */
export function entryYarnCode(
  entry: { readonly yarn?: YarnRecord },
  library: Pick<YarnLibrary, "findShade"> = defaultLibrary,
): string {
  const yarn = entry.yarn;
  if (!yarn) return "";
  // Stored charts may hold the code as a number.
  const code: unknown = yarn.colorCode;
  if (yarn.lineId !== undefined && library.findShade(yarn.lineId, code)?.codeKind === "item") return "";
  let text = "";
  if (typeof code === "number") text = Number.isFinite(code) ? String(code) : "";
  else if (typeof code === "string") text = code.trim();
  return /^\d+$/.test(text) ? `#${text}` : text;
}
