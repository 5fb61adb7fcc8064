// Matching a photo chart to real yarn: the yarn state of the colours step,
// when matching is offered, the chosen lines and the catalogue of their
// matchable shades that the conversion snaps its colours to.
import { useLayoutEffect, useState, useSyncExternalStore, type RefObject } from "react";
import { hiddenLineIds, libraryWithout, type YarnLibrary, type YarnLine } from "../../../document/yarn-library";
import {
  hasYarnWeight,
  projectCraft,
  type ColorCatalog,
  type ConversionResult,
  type PhotoProject,
} from "../../../photo";
import { useCore } from "../../../shell/core";
import type { YarnState } from "../settings/yarn-state";

/** The built-in yarn library less the lines the remote settings hide, following a newer settings document. */
export function useYarnLibrary(): YarnLibrary {
  const { remoteConfig } = useCore();
  const group = useSyncExternalStore(remoteConfig.subscribe, () => remoteConfig.getSnapshot()).config.flags.yarnLibrary;
  return libraryWithout(hiddenLineIds(group));
}

/**
 * Matching is offered for crafts worked in yarn when a line has a shade to
 * match, or when the user has yarn of their own to match to (`stashYarn`,
 * the stash's usable entries of any weight).
 */
export function yarnOffered(library: YarnLibrary, project: PhotoProject, stashYarn = 0): boolean {
  return hasYarnWeight(projectCraft(project)) && (stashYarn > 0 || library.lines.some((l) => l.matchable.length > 0));
}

/** The chosen ids that name a line of the library, in their order. */
export function chosenLines(library: YarnLibrary, lineIds: readonly string[]): YarnLine[] {
  return lineIds.flatMap((id) => library.findLine(id) ?? []);
}

/** Matching to lines is in effect: on, with at least one chosen line. */
export const linesMatching = (lines: readonly YarnLine[], state: YarnState): boolean => state.on && lines.length > 0;

/**
 * The catalogue the conversion snaps to: every matchable shade of the lines,
 * each naming its line; null when none of them has one. Build it once per
 * set of lines: it is thousands of shades.
 */
export { yarnLinesCatalog as yarnCatalog } from "../../../yarn";

/** "Match to real yarn" turned on or off: on opens the picker while no line is chosen and "Yarn I have" is off; off closes it. */
export function yarnToggled(state: YarnState, on: boolean, chosen: number): YarnState {
  return on
    ? { ...state, on: true, pickerOpen: chosen === 0 && !state.stash }
    : { ...state, on: false, pickerOpen: false };
}

/** A line chosen in the picker, or chosen again to take it out. */
export function lineToggled(state: YarnState, id: string): YarnState {
  const lineIds = state.lineIds.includes(id) ? state.lineIds.filter((l) => l !== id) : [...state.lineIds, id];
  return { ...state, lineIds };
}

/** "Yarn I have" ticked or unticked in the picker; either way the closest shades are no longer kept unasked. */
export const stashTicked = (state: YarnState): YarnState => ({ ...state, stash: !state.stash, closestKept: false });

/** The picker closed: with no line chosen and "Yarn I have" off, matching goes off again. */
export function pickerClosed(state: YarnState, chosen: number): YarnState {
  return { ...state, pickerOpen: false, on: state.on && (chosen > 0 || state.stash) };
}

/** The chosen lines whose weight is not the project's (only for crafts that take a weight). */
export function weightMismatches(lines: readonly YarnLine[], project: PhotoProject): YarnLine[] {
  return hasYarnWeight(projectCraft(project)) ? lines.filter((line) => line.weight !== project.weight) : [];
}

export type YarnNote =
  | { readonly key: "photo.yarn.fewer.one" }
  | { readonly key: "photo.yarn.fewer.many"; readonly got: number; readonly asked: number }
  | { readonly key: "photo.yarn.noneMatchable"; readonly line: string }
  | { readonly key: "photo.yarn.approx" };

/**
 * The notes under the yarn field while lines or the stash are matched:
 * colours merged onto one shade (not in pixel art), lines without a shade
 * to match (not with the stash), and that colours on screen are
 * approximate. With the stash, `stashMerged` counts the colours its match
 * merged.
 */
export function yarnNotes(
  lines: readonly YarnLine[],
  catalog: ColorCatalog | null,
  chart: ConversionResult | null,
  asked: number,
  pixelArt: boolean,
  stashMerged?: number,
): YarnNote[] {
  const notes: YarnNote[] = [];
  const merged = stashMerged ?? chart?.stats.catalogMerged ?? 0;
  const got = chart ? chart.colors.filter((c) => !c.background).length : 0;
  if (!pixelArt && merged > 0 && got < asked)
    notes.push(merged === 1 ? { key: "photo.yarn.fewer.one" } : { key: "photo.yarn.fewer.many", got, asked });
  if (catalog === null && stashMerged === undefined)
    notes.push({ key: "photo.yarn.noneMatchable", line: lines.map((l) => l.fullName).join(", ") });
  notes.push({ key: "photo.yarn.approx" });
  return notes;
}

export interface PickerPlace {
  readonly left: number;
  readonly top: number;
  readonly width: number;
  readonly maxHeight: number;
}

/** Where the picker stands: right of the controls panel, a gap away, 280 to 460 px wide (regular layout; narrower elsewhere). */
export function pickerPlacement(
  panel: { readonly right: number; readonly top: number; readonly bottom: number },
  windowWidth: number,
  regular: boolean,
): PickerPlace {
  const gap = regular ? 24 : 16;
  const left = panel.right + gap;
  const room = windowWidth - left - gap;
  const width = Math.max(280, regular ? Math.min(460, room) : room);
  return { left, top: panel.top, width, maxHeight: Math.max(0, panel.bottom - panel.top) };
}

/** The picker's place beside the panel while it is shown, measured again whenever the window is resized. */
export function usePickerPlace(
  panel: RefObject<HTMLElement | null>,
  shown: boolean,
  regular: boolean,
): PickerPlace | null {
  const [place, setPlace] = useState<PickerPlace | null>(null);
  useLayoutEffect(() => {
    if (!shown) return;
    const measure = () => {
      const box = panel.current?.getBoundingClientRect();
      if (box) setPlace(pickerPlacement(box, window.innerWidth, regular));
    };
    measure();
    window.addEventListener("resize", measure);
    return () => window.removeEventListener("resize", measure);
  }, [panel, shown, regular]);
  return shown ? place : null;
}
