import type { Rgb } from "../../base/vocabulary";
import { isRecord, mapOf, recordOf } from "./read";
import type { CommandPaletteSettings, PaletteUsage, PrintSections, TileRecord } from "./types";

const channel = (value: number) => (Number.isFinite(value) ? Math.min(255, Math.max(0, Math.round(value))) : 0);

export function normalizeSpotlightColor(value: unknown): Rgb | null {
  if (!isRecord(value)) return null;
  const { r, g, b } = value;
  if (typeof r !== "number" || typeof g !== "number" || typeof b !== "number") return null;
  return { r: channel(r), g: channel(g), b: channel(b) };
}

const SECTION_KEYS = ["cover", "notes", "materials", "chart", "instructions", "terms"] as const;
/** The "graph" preset as it was once stored, and as it is now. */
const OLD_GRAPH = "false,false,true,true,false,false";
const GRAPH: PrintSections = {
  cover: true,
  notes: true,
  materials: true,
  chart: true,
  instructions: false,
  terms: true,
};

export function normalizePrintSections(value: unknown): PrintSections | null {
  if (!isRecord(value) || !SECTION_KEYS.every((key) => typeof value[key] === "boolean")) return null;
  const sections = Object.fromEntries(SECTION_KEYS.map((key) => [key, value[key]])) as unknown as PrintSections;
  return SECTION_KEYS.map((key) => sections[key]).join(",") === OLD_GRAPH ? GRAPH : sections;
}

const TILE_CUSTOM_BY: readonly unknown[] = ["finished", "count"];

function readTile(value: unknown): TileRecord {
  const stored = recordOf(value);
  const tile: { -readonly [K in keyof TileRecord]: TileRecord[K] } = {};
  if (typeof stored.stitch === "string") tile.stitch = stored.stitch;
  if (typeof stored.sizeId === "string") tile.sizeId = stored.sizeId;
  const { yarnWeight, usedAt } = stored;
  if (typeof yarnWeight === "number" && Number.isInteger(yarnWeight) && yarnWeight >= 0 && yarnWeight <= 7)
    tile.yarnWeight = yarnWeight;
  if (typeof usedAt === "number" && Number.isFinite(usedAt) && usedAt >= 0) tile.usedAt = usedAt;
  const custom = recordOf(stored.custom);
  if (typeof custom.width === "number" && typeof custom.height === "number" && TILE_CUSTOM_BY.includes(custom.by)) {
    tile.custom = { width: custom.width, height: custom.height, by: custom.by as "finished" | "count" };
  }
  return tile;
}

/** Every stored tile key kept as given, each record cut to its valid fields. */
export function normalizeTiles(value: unknown): Readonly<Record<string, TileRecord>> {
  return mapOf(Object.entries(recordOf(value)).map(([key, tile]) => [key, readTile(tile)] as const));
}

const RECENT_PALETTE_ENTRIES = 20;

export function normalizeCommandPalette(value: unknown): CommandPaletteSettings {
  const group = recordOf(value);
  const recent = Array.isArray(group.recent) ? group.recent.filter((id): id is string => typeof id === "string") : [];
  const usage: [string, PaletteUsage][] = [];
  for (const [id, entry] of Object.entries(recordOf(group.usage))) {
    if (isRecord(entry) && typeof entry.count === "number" && typeof entry.last === "number")
      usage.push([id, { count: entry.count, last: entry.last }]);
  }
  return { recent: recent.slice(0, RECENT_PALETTE_ENTRIES), usage: mapOf(usage) };
}
