import { parseHex, rgbToLab } from "../color/convert";
import type { ShadeCodeKind, YarnLine, YarnShade, YarnSource, YarnWeight } from "./types";

const HEX = /^#[0-9A-F]{6}$/;
const ISO_DAY = /^(\d{4})-(\d{2})-(\d{2})$/;

type Fields = Record<string, unknown>;

/**
 * Validates the compiled table. Each line is read inside its own guard, so a
 * malformed line (or one whose check throws) is skipped and the rest still
 * load; the same goes for shades inside a line. A line keeps only its first
 * shade of a code, the table only its first line of an id, and a line left
 * without shades is dropped. Everything returned is frozen.
 */
export function readYarnTable(raw: unknown): readonly YarnLine[] {
  const lines: YarnLine[] = [];
  const ids = new Set<string>();
  for (const record of Array.isArray(raw) ? raw : []) {
    let line: YarnLine | undefined;
    try {
      line = readLine(record);
    } catch {
      line = undefined;
    }
    if (!line || ids.has(line.id)) continue;
    ids.add(line.id);
    lines.push(line);
  }
  return Object.freeze(lines);
}

function readLine(record: unknown): YarnLine | undefined {
  if (typeof record !== "object" || record === null) return undefined;
  const { id, brand, line, weight, shades: rawShades } = record as Fields;
  if (typeof id !== "string" || typeof brand !== "string" || typeof line !== "string") return undefined;
  if (!Array.isArray(rawShades) || !isWeight(weight)) return undefined;

  const shades: YarnShade[] = [];
  const codes = new Set<string>();
  for (const tuple of rawShades) {
    const shade = readShade(tuple);
    if (!shade || codes.has(shade.code)) continue;
    codes.add(shade.code);
    shades.push(shade);
  }
  if (shades.length === 0) return undefined;

  const fields = record as Fields;
  const yards = positive(fields.yards);
  const grams = positive(fields.grams);
  const checkedOn = calendarDay(fields.checkedOn);
  return Object.freeze({
    id,
    brand,
    line,
    fullName: `${brand} ${line}`,
    weight,
    ...(yards !== undefined && { yards }),
    ...(grams !== undefined && { grams }),
    shades: Object.freeze(shades),
    currentCount: shades.filter((shade) => !shade.discontinued).length,
    matchable: Object.freeze(shades.filter((shade) => shade.rgb && !shade.discontinued && !shade.notSolid)),
    ...(checkedOn !== undefined && { checkedOn }),
    source: readSource(fields.source),
  });
}

function readShade(tuple: unknown): YarnShade | undefined {
  if (!Array.isArray(tuple) || tuple.length < 4) return undefined;
  const [name, code, hex, flags] = tuple as unknown[];
  if (!nonBlank(name) || !nonBlank(code) || typeof flags !== "string") return undefined;
  const codeKind: ShadeCodeKind = flags.includes("i") ? "item" : "shade";
  const shade = { name, code, discontinued: flags.includes("d"), notSolid: flags.includes("m"), codeKind };
  if (typeof hex !== "string" || !HEX.test(hex)) return Object.freeze(shade);
  const rgb = Object.freeze(parseHex(hex));
  return Object.freeze({ ...shade, hex, rgb, lab: Object.freeze(rgbToLab(rgb)) });
}

function readSource(source: unknown): YarnSource {
  if (typeof source === "object" && source !== null) {
    const { kind, store } = source as Fields;
    if (kind === "official-store" && nonBlank(store)) return Object.freeze({ kind, store: store.trim() });
  }
  return Object.freeze({ kind: "maker" });
}

function isWeight(value: unknown): value is YarnWeight {
  return Number.isInteger(value) && (value as number) >= 0 && (value as number) <= 7;
}

function nonBlank(value: unknown): value is string {
  return typeof value === "string" && value.trim() !== "";
}

function positive(value: unknown): number | undefined {
  return typeof value === "number" && Number.isFinite(value) && value > 0 ? value : undefined;
}

/** The text when it is "YYYY-MM-DD" naming a day that exists. */
function calendarDay(value: unknown): string | undefined {
  const match = typeof value === "string" ? ISO_DAY.exec(value) : null;
  if (!match) return undefined;
  const [year, month, day] = [Number(match[1]), Number(match[2]), Number(match[3])];
  const date = new Date(Date.UTC(year, month - 1, day));
  const exists = date.getUTCFullYear() === year && date.getUTCMonth() === month - 1 && date.getUTCDate() === day;
  return exists ? (value as string) : undefined;
}
