import { describe, expect, it } from "vitest";
import { CLIPART_REGISTRY, clipArtPath, clipArtSvg, filterClipArt, silhouetteSvg, type ClipArtQuery } from ".";

const items = CLIPART_REGISTRY.items;
const query = (over: Partial<ClipArtQuery>): ClipArtQuery => ({
  style: "flat",
  shelf: "all",
  search: "",
  favourites: [],
  recent: [],
  ...over,
});
const ids = (q: Partial<ClipArtQuery>) => filterClipArt(items, query(q)).map((i) => i.id);

describe("filterClipArt", () => {
  it("applies the search within the style and the shelf, on name, tags or id", () => {
    const flatHearts = ids({ search: "  HEART " });
    expect(flatHearts).toContain("fluent-emoji-flat.red-heart");
    expect(flatHearts).toContain("fluent-emoji-hc.heart-suit");
    expect(flatHearts.every((id) => id.startsWith("fluent-emoji-"))).toBe(true);
    // The same words in the stitch style find our own hearts only.
    expect(ids({ style: "stitch", search: "heart" })).toEqual(
      ["bold-geometric", "folk-nordic", "stitch-pixel"].flatMap((s) => [
        `originals-${s}.heart`,
        `originals-${s}.two-hearts`,
      ]),
    );
    expect(ids({ style: "silhouette", search: "heart" }).every((id) => id.startsWith("fluent-emoji-flat."))).toBe(true);
    expect(ids({ shelf: "food", search: "heart" })).toEqual([]);
    // A match by id alone.
    expect(ids({ style: "stitch", search: "originals-folk-nordic.tu" })).toEqual(["originals-folk-nordic.tulip"]);
  });

  it("shows the favourites and recent shelves in registry order, whatever the lists' order", () => {
    const favourites = ["fluent-emoji-flat.red-heart", "originals-stitch-pixel.heart", "fluent-emoji-flat.anchor-gone"];
    expect(ids({ shelf: "favourites", favourites: [...favourites].reverse() })).toEqual([
      "fluent-emoji-flat.red-heart",
    ]);
    expect(ids({ style: "stitch", shelf: "recent", recent: favourites })).toEqual(["originals-stitch-pixel.heart"]);
    const all = ids({});
    expect(all).toEqual(
      [...all].sort((a, b) => items.findIndex((i) => i.id === a) - items.findIndex((i) => i.id === b)),
    );
    expect(all.length).toBe(398);
  });
});

describe("silhouetteSvg", () => {
  it("turns every flat drawing into one colour", () => {
    for (const item of filterClipArt(items, query({ style: "silhouette" }))) {
      const out = silhouetteSvg(clipArtSvg(clipArtPath(item)!)!);
      const paints = [...out.matchAll(/(?:fill|stroke)\s*[=:]\s*"?([^";>\s]+)/g)].map((m) => m[1]);
      expect(new Set(paints.filter((p) => p !== "none")), item.id).toEqual(new Set(["currentColor"]));
      expect(out).not.toMatch(/<defs|opacity|url\(/);
    }
  });

  it("keeps none, rewrites style properties and drops opacities", () => {
    expect(
      silhouetteSvg(
        `<svg><defs><linearGradient id="g"/></defs><path fill="url(#g)" stroke='none' opacity=".5" style="fill: #fff; stroke-opacity:.2;stroke:red"/></svg>`,
      ),
    ).toBe(`<svg><path fill="currentColor" stroke='none' style="fill:currentColor;stroke:currentColor"/></svg>`);
  });
});
