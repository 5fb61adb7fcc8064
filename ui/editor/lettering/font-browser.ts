// What the font browser shows of the web-font store: each listed family as
// a browser entry, and whether a family is already here to use.
import { browserKind, feelIdsOf, type BrowserEntry, type FontMeasureFacts } from "../../fonts";
import type { CatalogueFamily, WebFontStore } from "../../fonts/stores";
import { downloadedMeasureKey } from "./font-list";

/**
 * The store's families as browser entries. The list entry adds pixel, feels,
 * width and readable minimum where known; a family measured here adds pixel
 * and the readable minimum where the list has none.
 */
export function browserEntries(
  store: WebFontStore,
  families: readonly CatalogueFamily[],
  measured: (key: string) => FontMeasureFacts | undefined = () => undefined,
): BrowserEntry[] {
  return families.map((family) => {
    const entry = store.entry(family.id);
    const facts = measured(downloadedMeasureKey(family.id));
    const category = family.categories[0] ?? "other";
    return {
      familyId: family.id,
      name: family.name,
      kind: browserKind(category, entry?.pixel === true || facts?.pixel === true),
      category,
      weights: entry?.weights ?? [400],
      italic: entry?.styles?.includes("italic") === true || family.styles.some((s) => s.style === "italic"),
      variable: entry?.variable ?? family.axes.length > 0,
      ...(entry?.hasLowercase !== undefined ? { lowercase: entry.hasLowercase } : {}),
      ...(entry?.widthClass ? { width: entry.widthClass } : {}),
      feels: feelIdsOf(entry?.feel ?? []),
      minRows: entry?.minRows !== undefined ? entry.minRows : facts?.minRows,
    };
  });
}

/** Where a family already is: downloaded ("yours"), installed ("computer"), else null (it can be got). */
export function familyHere(
  store: WebFontStore,
  familyId: string,
  installed: (name: string) => boolean,
  name: string,
): "yours" | "computer" | null {
  if (store.cachedDownloaded().some((r) => r.familyId === familyId && r.files.regular)) return "yours";
  return installed(name) ? "computer" : null;
}
