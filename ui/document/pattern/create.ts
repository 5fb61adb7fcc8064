import type { Craft } from "../../base/vocabulary";
import { CoreError } from "./errors";
import { checkFabric, checkGauge, checkGridSize, checkPaletteEntry } from "./checks";
import { defaultGaugeByCraft, defaultInstructions, gridForCraft, isCraft } from "./crafts";
import { ChartLimits } from "./limits";
import { newId } from "./new-id";
import type { Fabric, Gauge, PaletteEntry, PaletteKey, Pattern, Units } from "./types";

export interface CreatePatternOptions {
  readonly craft: Craft;
  readonly cols: number;
  readonly rows: number;
  readonly gauge?: Gauge;
  readonly palette?: readonly PaletteEntry[];
  readonly id?: string;
  readonly title?: string;
  readonly now?: Date;
  readonly units?: Units;
  readonly fabric?: Fabric;
}

export function defaultPalette(): PaletteEntry[] {
  return [
    { key: 1 as PaletteKey, name: "White", abbrev: "A", rgb: { r: 255, g: 255, b: 255 }, symbolId: "", order: 0 },
    { key: 2 as PaletteKey, name: "Black", abbrev: "B", rgb: { r: 0, g: 0, b: 0 }, symbolId: "", order: 1 },
  ];
}

/**
 * A new, empty chart. Every check runs before anything is built, so a refused
 * call leaves nothing behind. Importers, photo conversion, garment pieces and
 * the new-chart dialogs all build charts through it.
 */
export function createPattern(options: CreatePatternOptions): Pattern {
  const { craft, cols, rows } = options;
  if (!isCraft(craft)) throw new CoreError("INVALID_ARGUMENT", `Unknown craft mode "${String(craft)}".`);
  checkGridSize(cols, rows);

  const gauge = options.gauge ? { ...options.gauge } : defaultGaugeByCraft(craft);
  if (gauge) checkGauge(gauge);

  const palette = options.palette ? structuredClone(options.palette) : defaultPalette();
  if (palette.length > ChartLimits.maxPaletteEntries) {
    throw new CoreError("LIMIT_EXCEEDED", `Palette exceeds ${ChartLimits.maxPaletteEntries} entries.`);
  }
  const seen = new Set<number>();
  for (const entry of palette) {
    checkPaletteEntry(entry);
    if (seen.has(entry.key)) throw new CoreError("DUPLICATE_PALETTE_KEY", `Duplicate palette key ${entry.key}.`);
    seen.add(entry.key);
  }

  const fabricOption =
    options.fabric ?? (craft === "crossStitch" ? { count: 14, color: { r: 255, g: 255, b: 255 } } : undefined);
  if (fabricOption) checkFabric(fabricOption);

  const now = (options.now ?? new Date()).toISOString();
  return {
    formatVersion: 1,
    id: options.id ?? newId(),
    meta: { title: options.title ?? "", designer: "", copyright: "", notes: "", createdAt: now, updatedAt: now },
    craft,
    grid: gridForCraft(craft, cols, rows, gauge),
    ...(gauge ? { gauge } : {}),
    ...(fabricOption ? { fabric: { count: fabricOption.count, color: { ...fabricOption.color } } } : {}),
    palette,
    cells: new Uint16Array(cols * rows),
    instructions: defaultInstructions(craft),
    units: options.units ?? "imperial",
    extensions: {},
  };
}
