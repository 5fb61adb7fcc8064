// Stash entries as colours to match: their shades, the entries a library
// shows, and the shades of yarn lines to buy.
import type { Rgb } from "../../base/vocabulary";
import { rgbToLab, type Lab } from "../../document";
import type { YarnLibrary, YarnLine, YarnShade } from "../../document/yarn-library";
import { itemKindOf, libraryEntryId, type StashEntry, type StashItemKind } from "./entry";
import { ownedSkeins, type StashSettings } from "./settings";

/** A colour that can be matched: a stash entry's, or a library shade to buy. */
export interface MatchShade {
  /** The stash entry's id; for a library shade `lib:` + line id + ":" + code. */
  readonly id: string;
  readonly rgb: Rgb;
  /** The colour in L*a*b*, when it is known already; matching works it out otherwise. */
  readonly lab?: Lab;
  readonly name: string;
  readonly brand?: string;
  readonly line?: string;
  readonly lineId?: string;
  readonly code?: string;
  readonly weight?: number;
  readonly yardsPerSkein?: number;
  readonly gramsPerSkein?: number;
  /** Known for stash entries. */
  readonly skeinsOwned?: number;
}

export interface StashShade extends MatchShade {
  readonly itemKind: StashItemKind;
  readonly skeinsOwned: number;
}

/** A library shade with its line's facts; `skeinsOwned` left for the caller. */
function libraryShade(line: YarnLine, shade: YarnShade, rgb: Rgb): MatchShade {
  return {
    id: libraryEntryId(line.id, shade.code),
    rgb,
    lab: shade.lab ?? rgbToLab(rgb),
    name: shade.name,
    brand: line.brand,
    line: line.line,
    lineId: line.id,
    code: shade.code,
    weight: line.weight,
    ...(line.yards !== undefined ? { yardsPerSkein: line.yards } : {}),
    ...(line.grams !== undefined ? { gramsPerSkein: line.grams } : {}),
  };
}

/** Each entry as a shade; library entries whose line or shade the library does not know, or whose shade has no colour, are skipped. */
export function stashShades(
  entries: readonly StashEntry[],
  settings: Pick<StashSettings, "bitLeftPercent">,
  library: YarnLibrary,
): StashShade[] {
  return entries.flatMap((entry): StashShade[] => {
    const skeinsOwned = ownedSkeins(entry.count, settings);
    if (entry.kind === "own") {
      const { id, rgb, name, brand, weight, yardsPerSkein } = entry;
      return [
        {
          id,
          rgb,
          lab: rgbToLab(rgb),
          name,
          ...(brand !== undefined ? { brand } : {}),
          ...(weight !== undefined ? { weight } : {}),
          ...(yardsPerSkein !== undefined ? { yardsPerSkein } : {}),
          itemKind: itemKindOf(entry),
          skeinsOwned,
        },
      ];
    }
    const line = library.findLine(entry.lineId);
    const shade = library.findShade(entry.lineId, entry.code);
    if (!line || !shade?.rgb) return [];
    return [{ ...libraryShade(line, shade, shade.rgb), itemKind: "yarn", skeinsOwned }];
  });
}

/** Own entries, and library entries of lines the library knows: those of hidden lines stay in the file, unseen and unused. */
export function visibleStash(entries: readonly StashEntry[], library: YarnLibrary): StashEntry[] {
  return entries.filter((entry) => entry.kind === "own" || library.findLine(entry.lineId) !== undefined);
}

/** The yarn of the stash that can be matched to a chart's colours: library shades and own yarn, not thread or beads. */
export function usableStash(
  entries: readonly StashEntry[],
  settings: Pick<StashSettings, "bitLeftPercent">,
  library: YarnLibrary,
): StashShade[] {
  return stashShades(visibleStash(entries, library), settings, library).filter((shade) => shade.itemKind === "yarn");
}

/** The matchable shades of yarn lines, as shades to buy. */
export function fallbackShades(lines: readonly YarnLine[]): MatchShade[] {
  return lines.flatMap((line) =>
    line.matchable.flatMap((shade) => (shade.rgb ? [libraryShade(line, shade, shade.rgb)] : [])),
  );
}
