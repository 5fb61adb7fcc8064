/**
 * Colours of converted art made to fit the chart they land in: reuse the
 * chart's own colours when one is very close, else snap to the chart's
 * catalogue, else keep the colour.
 */
import type { Rgb } from "../../base/vocabulary";
import { createNearestColorFinder, packRgb } from "../../document";
import { catalogRef, snapToCatalog, type CatalogRef, type ColorCatalog } from "../convert/catalog";

/** A palette entry of the target chart. */
export interface ArtPaletteEntry {
  readonly key: number;
  readonly rgb: Rgb;
  readonly catalog?: { readonly catalogId: string; readonly code: string };
}

export interface ResolvedColor {
  /** "p:{key}" for a reused palette entry, "c:{catalogId}:{code}" for a shade, "r:{packed}" for the colour itself. */
  readonly id: string;
  readonly rgb: Rgb;
  readonly catalog?: CatalogRef | { readonly catalogId: string; readonly code: string };
  readonly reusedPaletteKey?: number;
}

export interface ResolveOptions {
  readonly palette: readonly ArtPaletteEntry[];
  readonly catalog: ColorCatalog | null;
  readonly reuse: boolean;
  readonly reuseDeltaE: number;
}

function reused(entry: ArtPaletteEntry): ResolvedColor {
  const base = { id: `p:${entry.key}`, rgb: entry.rgb, reusedPaletteKey: entry.key };
  return entry.catalog ? { ...base, catalog: entry.catalog } : base;
}

/** One resolution per colour, in input order. */
export function resolveArtColors(colors: readonly Rgb[], options: ResolveOptions): ResolvedColor[] {
  const out: (ResolvedColor | undefined)[] = colors.map(() => undefined);
  const { palette, catalog, reuse } = options;
  if (reuse && palette.length > 0) {
    const finder = createNearestColorFinder(palette.map((entry, key) => ({ key, rgb: entry.rgb })));
    colors.forEach((rgb, i) => {
      const near = finder.nearest(rgb);
      if (near.deltaE <= options.reuseDeltaE) out[i] = reused(palette[near.key]);
    });
  }
  const left = colors.map((_, i) => i).filter((i) => !out[i]);
  if (catalog && catalog.colors.length > 0 && left.length > 0) {
    const snapped = snapToCatalog(
      left.map((i) => colors[i]),
      catalog,
    );
    left.forEach((i, k) => {
      const shade = snapped.colors[snapped.indexOf[k]];
      const ref = catalogRef(catalog, shade);
      const entry = reuse
        ? palette.find((e) => e.catalog?.catalogId === ref.catalogId && e.catalog.code === ref.code)
        : undefined;
      out[i] = entry ? reused(entry) : { id: `c:${ref.catalogId}:${ref.code}`, rgb: shade.rgb, catalog: ref };
    });
  }
  return colors.map((rgb, i) => out[i] ?? { id: `r:${packRgb(rgb)}`, rgb });
}
