/** Yarn and thread shades a conversion may snap its colours to. */
import type { Rgb } from "../../base/vocabulary";
import { createNearestColorFinder } from "../../document";
import { PhotoInputError } from "../errors";

/** Where a shade comes from when a catalogue mixes several lines. */
export interface ShadeSource {
  readonly catalogId: string;
  readonly brand: string;
  readonly line?: string;
}

export interface CatalogShade {
  readonly code: string;
  readonly name: string;
  readonly rgb: Rgb;
  readonly source?: ShadeSource;
}

export interface ColorCatalog {
  readonly id: string;
  readonly brand: string;
  readonly line?: string;
  readonly kind?: string;
  readonly colors: readonly CatalogShade[];
}

/** Which catalogue shade a colour became. */
export interface CatalogRef {
  readonly catalogId: string;
  readonly brand: string;
  readonly line?: string;
  readonly code: string;
  readonly name: string;
}

/** The reference of a shade: its own source when it has one, else the catalogue's; `line` only when not empty. */
export function catalogRef(catalog: ColorCatalog, shade: CatalogShade): CatalogRef {
  const from = shade.source ?? { catalogId: catalog.id, brand: catalog.brand, line: catalog.line };
  const ref = { catalogId: from.catalogId, brand: from.brand, code: shade.code, name: shade.name };
  return from.line ? { ...ref, line: from.line } : ref;
}

export interface SnappedColors {
  /** The shades used, in order of first use. */
  readonly colors: readonly CatalogShade[];
  /** For each input colour, its shade's index in `colors`. */
  readonly indexOf: readonly number[];
}

/** Every colour takes its nearest shade by CIEDE2000. */
export function snapToCatalog(colors: readonly Rgb[], catalog: ColorCatalog): SnappedColors {
  if (catalog.colors.length === 0) throw new PhotoInputError("catalog", `Catalog "${catalog.id}" has no colors.`);
  const finder = createNearestColorFinder(catalog.colors.map((shade, key) => ({ key, rgb: shade.rgb })));
  const used: CatalogShade[] = [];
  const position = new Map<number, number>();
  const indexOf = colors.map((rgb) => {
    const { key } = finder.nearest(rgb);
    let at = position.get(key);
    if (at === undefined) {
      position.set(key, (at = used.length));
      used.push(catalog.colors[key]);
    }
    return at;
  });
  return { colors: used, indexOf };
}
