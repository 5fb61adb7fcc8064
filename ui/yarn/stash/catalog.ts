// The colour catalogue of yarn lines that photo conversion snaps its colours to.
import type { Rgb } from "../../base/vocabulary";
import type { YarnLibrary, YarnLine } from "../../document/yarn-library";

/** One shade of the catalogue, naming the line it belongs to. */
export interface YarnCatalogShade {
  readonly code: string;
  readonly name: string;
  readonly rgb: Rgb;
  readonly source: { readonly catalogId: string; readonly brand: string; readonly line: string };
}

export interface YarnColorCatalog {
  /** `yarn:` and the line ids joined by "+". */
  readonly id: string;
  readonly brand: "";
  readonly kind: "yarn";
  readonly colors: readonly YarnCatalogShade[];
}

/**
 * Every matchable shade of the lines, each naming its line; null when none
 * has one. Build it once per set of lines: it can be thousands of shades.
 */
export function yarnLinesCatalog(lines: readonly YarnLine[]): YarnColorCatalog | null {
  const colors = lines.flatMap((line) =>
    line.matchable.flatMap((shade) =>
      shade.rgb
        ? [
            {
              code: shade.code,
              name: shade.name,
              rgb: shade.rgb,
              source: { catalogId: line.id, brand: line.brand, line: line.line },
            },
          ]
        : [],
    ),
  );
  return colors.length === 0
    ? null
    : { id: `yarn:${lines.map((line) => line.id).join("+")}`, brand: "", kind: "yarn", colors };
}

/** The catalogue of the lines the library knows among the ids, in their order. */
export function yarnCatalogOf(lineIds: readonly string[], library: YarnLibrary): YarnColorCatalog | null {
  return yarnLinesCatalog(lineIds.flatMap((id) => library.findLine(id) ?? []));
}
