import { paletteKey, type PaletteEntry, type ThreadRef, type YarnInfo } from "../../document";
import { findYarnLine, findYarnShade } from "../../document/yarn-library";
import type { ConvertedColor } from "../index";
import { allocateSymbols, letterLabel, pickDistinctSymbols } from "../../render";
import { nameColor, type Translate } from "./color-names";

/** Cross-stitch charts name threads; every other craft names yarn. */
export type PaletteKind = "thread" | "yarn";

const SEPARATOR = " · ";

/**
 * A catalogue name already given to an earlier colour, made distinct by
 * what tells the two apart: the brand (once per brand), the line, the
 * code, else all three.
 */
function distinctCatalogName(
  name: string,
  ref: NonNullable<ConvertedColor["catalog"]>,
  isTaken: (n: string) => boolean,
  brandsUsed: Set<string>,
): string {
  const candidates: string[] = [];
  if (ref.brand && !brandsUsed.has(ref.brand)) candidates.push(`${name}${SEPARATOR}${ref.brand}`);
  if (ref.line) candidates.push(`${name}${SEPARATOR}${ref.line}`);
  candidates.push(`${name}${SEPARATOR}${ref.code}`);
  const free = candidates.find((c) => !isTaken(c));
  return free ?? `${name}${SEPARATOR}${ref.brand} ${ref.line ?? ""} ${ref.code}`.replace(/\s+/g, " ").trim();
}

function yarnOf(ref: NonNullable<ConvertedColor["catalog"]>): YarnInfo {
  const yarn: { -readonly [K in keyof YarnInfo]: YarnInfo[K] } = {
    brand: ref.brand,
    colorName: ref.name,
    colorCode: ref.code,
  };
  if (ref.line) yarn.line = ref.line;
  // A shade of a built-in line (hidden ones too) links the line and brings its weight and skein size.
  const line = findYarnLine(ref.catalogId);
  if (line && findYarnShade(line.id, ref.code)) {
    yarn.lineId = line.id;
    yarn.weight = String(line.weight);
    if (line.yards !== undefined) yarn.yardsPerSkein = line.yards;
    if (line.grams !== undefined) yarn.gramsPerSkein = line.grams;
  }
  return yarn;
}

/**
 * The palette of a conversion: one entry per colour in order (key = position
 * + 1), named by its catalogue shade or automatically, with letters, the
 * thread or yarn record of its shade, and symbols handed out by cell count.
 */
export function paletteFromConversion(
  colors: readonly ConvertedColor[],
  translate: Translate,
  kind: PaletteKind,
): PaletteEntry[] {
  const names: string[] = [];
  const taken = new Set<string>();
  const isTaken = (name: string) => taken.has(name.toLowerCase());
  const brandsByName = new Map<string, Set<string>>();
  const entries = colors.map((color, position): PaletteEntry => {
    const ref = color.catalog;
    let name: string;
    if (ref) {
      const brands = brandsByName.get(ref.name) ?? new Set<string>();
      brandsByName.set(ref.name, brands);
      name = isTaken(ref.name) ? distinctCatalogName(ref.name, ref, isTaken, brands) : ref.name;
      if (ref.brand) brands.add(ref.brand);
    } else {
      name = nameColor(translate, color.rgb, names);
    }
    names.push(name);
    taken.add(name.toLowerCase());
    const thread: ThreadRef | undefined =
      ref && kind === "thread" ? { brand: ref.brand, code: ref.code, name: ref.name } : undefined;
    return {
      key: paletteKey(position + 1),
      name,
      ...(ref ? {} : { nameAuto: true }),
      abbrev: letterLabel(position),
      rgb: { ...color.rgb },
      symbolId: "",
      ...(thread ? { thread } : {}),
      ...(ref && kind === "yarn" ? { yarn: yarnOf(ref) } : {}),
      order: position,
    };
  });
  const symbols = allocateSymbols(
    entries.map((e, i) => ({ key: e.key, rgb: e.rgb, order: e.order, count: colors[i].count })),
    pickDistinctSymbols(entries.length),
  );
  return entries.map((e) => ({ ...e, symbolId: symbols.get(e.key) ?? "" }));
}
