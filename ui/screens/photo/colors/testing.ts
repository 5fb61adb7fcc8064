// The stash tests' yarn library, previews and matched views.
import type { Rgb } from "../../../base/vocabulary";
import { DEFAULT_CLOSENESS } from "../../../document";
import { createYarnCatalog } from "../../../document/yarn-library";
import { FIXTURE_TABLE } from "../../../document/yarn-library/testing/fixture-table";
import type { ConversionResult } from "../../../photo";
import { TypicalYardage, type StashEntry } from "../../../yarn";
import { START_TEXT_EN } from "../../start";
import type { PhotoSettings } from "../settings/state";
import { PHOTO_SCREEN_TEXT_EN } from "../text.en";
import { stashMatchView, stashMode, stashUse } from "./stash";
import { chosenLines } from "./yarn";

export const LIBRARY = createYarnCatalog(FIXTURE_TABLE).defaultLibrary;
export const texts = [PHOTO_SCREEN_TEXT_EN, START_TEXT_EN, { "action.close": "Close", "craft.c2c.short": "C2C" }];
export const SETTINGS = { bitLeftPercent: 33, threadBeads: true };

export const own = (id: string, name: string, hex: string, more: Partial<StashEntry> = {}): StashEntry =>
  ({
    id: `own:${id}`,
    kind: "own",
    name,
    rgb: { r: parseInt(hex.slice(1, 3), 16), g: parseInt(hex.slice(3, 5), 16), b: parseInt(hex.slice(5, 7), 16) },
    count: 1,
    ...more,
  }) as StashEntry;

/** A one-row preview: each colour's cells side by side. */
export function preview(colors: readonly { rgb: Rgb; count: number }[]): ConversionResult {
  const cells = new Uint16Array(colors.reduce((n, c) => n + c.count, 0));
  let at = 0;
  colors.forEach((c, i) => cells.fill(i + 1, at, (at += c.count)));
  return {
    cols: cells.length,
    rows: 1,
    cells,
    colors,
    stats: { transparentCells: 0, backgroundCells: 0, confettiCells: 0, exactColors: false },
  };
}

export const rgb = (hex: string): Rgb => ({
  r: parseInt(hex.slice(1, 3), 16),
  g: parseInt(hex.slice(3, 5), 16),
  b: parseInt(hex.slice(5, 7), 16),
});

export interface Scene {
  readonly entries: readonly StashEntry[];
  readonly colors: readonly { rgb: Rgb; count: number }[];
  readonly yarn?: Partial<PhotoSettings["yarn"]>;
}

export const PROJECT = { kindId: "c2c", weight: 4 } as const;

export const viewOf = (settings: PhotoSettings, { entries, colors }: Scene) => {
  const craft = "c2c" as const;
  const use = stashUse(entries, SETTINGS, LIBRARY, craft, settings.project.weight, settings.yarn.anyWeight);
  return stashMatchView({
    chart: preview(colors),
    entries,
    use,
    lines: chosenLines(LIBRARY, settings.yarn.lineIds),
    closeness: DEFAULT_CLOSENESS,
    typical: TypicalYardage,
    craft,
    weight: settings.project.weight,
    anyWeight: settings.yarn.anyWeight,
    on: stashMode(true, settings.yarn),
  });
};
