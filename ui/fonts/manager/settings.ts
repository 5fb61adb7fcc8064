import { DEFAULT_READABLE_ROWS, type ReadableRowsByCategory } from "./sizes";

type Category = "DISPLAY" | "SANS_SERIF" | "SERIF" | "HANDWRITING" | "MONOSPACE" | "other";
const CATEGORIES: readonly Category[] = ["DISPLAY", "SANS_SERIF", "SERIF", "HANDWRITING", "MONOSPACE", "other"];

/** The remote settings group `lettering`, every field valid. */
export interface LetteringSettings {
  readonly moreFonts: boolean;
  readonly largeDownloadBytes: number;
  readonly readableRowsByCategory: Required<ReadableRowsByCategory>;
  readonly stitchScore: Readonly<Record<Category | "heavyAxis", number>>;
  readonly fontsource: boolean;
  readonly userFontMaxBytes: number;
  readonly userFontEmbedMaxBytes: number;
  readonly systemFonts: boolean;
  readonly fontFeelTags: boolean;
  readonly fontFeelSource: "google-tags" | "own-tags";
  readonly feelMinScore: number;
  readonly recentFonts: number;
}

export const DEFAULT_LETTERING_SETTINGS: LetteringSettings = {
  moreFonts: false,
  largeDownloadBytes: 3_145_728,
  readableRowsByCategory: DEFAULT_READABLE_ROWS as Required<ReadableRowsByCategory>,
  stitchScore: { DISPLAY: 30, SANS_SERIF: 20, SERIF: 5, HANDWRITING: -20, MONOSPACE: 0, other: 0, heavyAxis: 10 },
  fontsource: true,
  userFontMaxBytes: 20_971_520,
  userFontEmbedMaxBytes: 2_097_152,
  systemFonts: true,
  fontFeelTags: false,
  fontFeelSource: "google-tags",
  feelMinScore: 50,
  recentFonts: 5,
};

const whole = (v: unknown, min: number, max: number, fallback: number): number =>
  Number.isInteger(v) && (v as number) >= min && (v as number) <= max ? (v as number) : fallback;
const flag = (v: unknown, fallback: boolean): boolean => (typeof v === "boolean" ? v : fallback);
const record = (v: unknown): Record<string, unknown> =>
  v && typeof v === "object" && !Array.isArray(v) ? (v as Record<string, unknown>) : {};

/** Each field of the group when it is valid, else its default (also each key of the two tables on its own). */
export function normalizeLetteringSettings(value: unknown): LetteringSettings {
  const v = record(value);
  const d = DEFAULT_LETTERING_SETTINGS;
  const rows = record(v.readableRowsByCategory);
  const score = record(v.stitchScore);
  return {
    moreFonts: flag(v.moreFonts, d.moreFonts),
    largeDownloadBytes: whole(v.largeDownloadBytes, 0, 67_108_864, d.largeDownloadBytes),
    readableRowsByCategory: Object.fromEntries(
      CATEGORIES.map((c) => [c, whole(rows[c], 3, 60, d.readableRowsByCategory[c])]),
    ) as LetteringSettings["readableRowsByCategory"],
    stitchScore: Object.fromEntries(
      [...CATEGORIES, "heavyAxis" as const].map((c) => [c, whole(score[c], -100, 100, d.stitchScore[c])]),
    ) as LetteringSettings["stitchScore"],
    fontsource: flag(v.fontsource, d.fontsource),
    userFontMaxBytes: whole(v.userFontMaxBytes, 65_536, 67_108_864, d.userFontMaxBytes),
    userFontEmbedMaxBytes: whole(v.userFontEmbedMaxBytes, 0, 33_554_432, d.userFontEmbedMaxBytes),
    systemFonts: flag(v.systemFonts, d.systemFonts),
    fontFeelTags: flag(v.fontFeelTags, d.fontFeelTags),
    fontFeelSource:
      v.fontFeelSource === "own-tags" || v.fontFeelSource === "google-tags" ? v.fontFeelSource : d.fontFeelSource,
    feelMinScore: whole(v.feelMinScore, 0, 100, d.feelMinScore),
    recentFonts: whole(v.recentFonts, 0, 20, d.recentFonts),
  };
}
