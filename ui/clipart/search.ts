// Which drawings the clip-art dialog shows, and the one-colour form of a
// drawing for the silhouette style.
import type { ClipArtCategory, ClipArtItem } from "./registry";

/** The dialog's style choice: "Flat colour", "Silhouettes", "Stitch motifs". */
export type ClipArtStyle = "flat" | "silhouette" | "stitch";

/** The side list's choice: Favourites, Recent, all clip art, or a category. */
export type ClipArtShelf = "favourites" | "recent" | "all" | ClipArtCategory;

const STYLE_SETS: Readonly<Record<ClipArtStyle, readonly string[]>> = {
  flat: ["fluent-emoji-flat", "fluent-emoji-hc"],
  silhouette: ["fluent-emoji-flat"],
  stitch: ["originals-bold-geometric", "originals-folk-nordic", "originals-stitch-pixel"],
};

export interface ClipArtQuery {
  readonly style: ClipArtStyle;
  readonly shelf: ClipArtShelf;
  readonly search: string;
  readonly favourites: readonly string[];
  readonly recent: readonly string[];
}

/** The items the query shows, in registry order. */
export function filterClipArt(items: readonly ClipArtItem[], query: ClipArtQuery): ClipArtItem[] {
  const sets = STYLE_SETS[query.style];
  const words = query.search.trim().toLowerCase();
  const favourites = new Set(query.favourites);
  const recent = new Set(query.recent);
  const onShelf = (item: ClipArtItem): boolean => {
    switch (query.shelf) {
      case "favourites":
        return favourites.has(item.id);
      case "recent":
        return recent.has(item.id);
      case "all":
        return true;
      default:
        return item.category === query.shelf;
    }
  };
  const matches = (item: ClipArtItem): boolean =>
    words === "" ||
    item.name.toLowerCase().includes(words) ||
    item.tags.some((tag) => tag.includes(words)) ||
    item.id.toLowerCase().includes(words);
  return items.filter((item) => sets.includes(item.set) && onShelf(item) && matches(item));
}

const PAINT = /^(fill|stroke)$/;

/**
 * The drawing in one colour: every `defs` block and opacity attribute
 * removed, every fill and stroke that is not "none" (attribute or style
 * property) turned into currentColor. Clip paths, masks and filters pointed
 * at the removed blocks go too: left pointing at nothing, a mask would hide
 * its shape.
 */
export function silhouetteSvg(svg: string): string {
  return svg
    .replace(/<defs\b[^>]*\/>/gi, "")
    .replace(/<defs\b[\s\S]*?<\/defs>/gi, "")
    .replace(/\s(?:clip-path|mask|filter)\s*=\s*("url\([^)]*\)"|'url\([^)]*\)')/gi, "")
    .replace(/\s(?:fill-opacity|stroke-opacity|opacity)\s*=\s*("[^"]*"|'[^']*')/gi, "")
    .replace(/\s(fill|stroke)\s*=\s*("[^"]*"|'[^']*')/gi, (whole, name: string, quoted: string) =>
      quoted.slice(1, -1).trim().toLowerCase() === "none" ? whole : ` ${name}="currentColor"`,
    )
    .replace(/\sstyle\s*=\s*("([^"]*)"|'([^']*)')/gi, (_whole, _quoted, dq?: string, sq?: string) => {
      const declarations = (dq ?? sq ?? "")
        .split(";")
        .map((d) => d.trim())
        .filter(Boolean)
        .filter((d) => !/^(fill-opacity|stroke-opacity|opacity)\s*:/i.test(d))
        .map((d) => {
          const [name, ...rest] = d.split(":");
          const value = rest.join(":").trim();
          return PAINT.test(name.trim().toLowerCase()) && value.toLowerCase() !== "none"
            ? `${name.trim()}:currentColor`
            : d;
        });
      return ` style="${declarations.join(";")}"`;
    });
}
