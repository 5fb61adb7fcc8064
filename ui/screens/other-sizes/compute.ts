// One size of the set worked out: the target grid of a choice, the resize
// with the lettering stitched again where its font is at hand, and what a
// result allows. No view: the dialog runs these one per timer turn.
import { readLayers, type Pattern, type TextContent } from "../../document";
import { builtinFont, type OutlineFont } from "../../fonts";
import {
  builtinAlphabet,
  cutText,
  defaultTextSpec,
  offsetGeometry,
  StampTooBig,
  textToCells,
  type LetteringFont,
  type TextSettings,
} from "../../lettering";
import {
  resizeChart,
  targetGridForSize,
  type FinishedSizeWanted,
  type RelayText,
  type ResizeResult,
} from "../../print";

/** A size the set may hold: a preset or custom finished size, or a custom cell count. */
export type SizeChoice =
  | { readonly id: string; readonly label: string; readonly size: FinishedSizeWanted }
  | { readonly id: string; readonly label: string; readonly cells: { readonly cols: number; readonly rows: number } };

export type Fit = "stretch" | "pad";

export interface ChoiceGrid {
  readonly cols: number;
  readonly rows: number;
  readonly basis: "cells" | "fabric" | "gauge" | "typical";
}

/** The cells of a choice: its own for a cell count, else the finished size at the chart's gauge or fabric. */
export function choiceGrid(chart: Pattern, choice: SizeChoice): ChoiceGrid {
  if ("cells" in choice) return { ...choice.cells, basis: "cells" };
  const { cols, rows, basis } = targetGridForSize(chart, choice.size);
  return { cols, rows, basis };
}

/** The key a result is kept under: the choice, its size, the fit and the background. */
export function cacheKey(choice: SizeChoice, fit: Fit, background: number): string {
  const size =
    "cells" in choice
      ? `${choice.cells.cols}x${choice.cells.rows}`
      : `${choice.size.width}x${choice.size.length}${choice.size.unit}`;
  return `${choice.id}|${size}|${fit}|${background}`;
}

export interface ComputeOptions {
  readonly fit: Fit;
  readonly background: number;
  /** The outline fonts of the chart's lettering that could be opened, by font id. */
  readonly fonts: ReadonlyMap<string, OutlineFont>;
  readonly detailWarnShare: number;
  /** The smallest readable rows of a downloaded or user font, by font id; none when unknown. */
  readonly downloadedMin: (fontId: string) => number | null;
}

export interface OtherSize {
  readonly choice: SizeChoice;
  readonly target: ChoiceGrid;
  readonly result: ResizeResult;
}

/** The chart resized to the choice's grid, its lettering stitched again and checked for readability. */
export function computeOtherSize(chart: Pattern, choice: SizeChoice, options: ComputeOptions): OtherSize {
  const target = choiceGrid(chart, choice);
  const result = resizeChart(chart, target, {
    fit: options.fit,
    background: options.background,
    relayText: letteringRelay(options.fonts),
    minTextRows: minReadableRowsFor(options.downloadedMin),
    detailWarnShare: options.detailWarnShare,
  });
  return { choice, target, result };
}

/** The lettering settings a text layer keeps, with the drawing's defaults where it keeps none. */
function storedSettings(settings: TextContent["settings"], sizeRows: number): TextSettings {
  const base = defaultTextSpec();
  const field = <K extends keyof TextSettings>(key: K): TextSettings[K] =>
    (settings[key] ?? base[key]) as TextSettings[K];
  return {
    text: cutText(field("text")),
    sizeRows,
    bold: field("bold"),
    italic: field("italic"),
    letterSpacing: field("letterSpacing"),
    lineSpacing: field("lineSpacing"),
    align: field("align"),
    edges: field("edges"),
    quarterTurns: field("quarterTurns"),
    angle: field("angle"),
    key: field("key"),
    accentKey: field("accentKey"),
    outlineKey: field("outlineKey"),
    boxKey: field("boxKey"),
    boxPadding: field("boxPadding"),
  };
}

/**
 * Stitches a text layer's words again at the new size: in its outline font
 * when that is loaded (on the chart's cell shape), else in the built-in
 * stitch alphabet of that id at a whole multiple of its height (square
 * cells). None, so that the old letters are scaled, for any other font,
 * for words with effects (drawn by the editor's own code), and for
 * lettering too large to draw.
 */
export function letteringRelay(fonts: ReadonlyMap<string, OutlineFont>): RelayText {
  return (text, settings, anchor, grid) => {
    if (settings.effects || !(settings.key ?? 0) || (settings.text ?? "").trim() === "") return null;
    const rows = settings.sizeRows ?? 1;
    const outline = fonts.get(text.font.id);
    const alphabet = outline ? undefined : builtinAlphabet(text.font.id);
    let font: LetteringFont;
    let sizeRows = rows;
    let geometry;
    if (outline) {
      font = { outline };
      geometry = offsetGeometry(grid.cellAspect, grid.offset, anchor);
    } else if (alphabet) {
      font = { alphabet };
      sizeRows = alphabet.height * Math.max(1, Math.round(rows / alphabet.height));
      geometry = offsetGeometry(1, "none", anchor);
    } else return null;
    try {
      const raster = textToCells(font, storedSettings(settings, sizeRows), geometry);
      return { dx: raster.dx, dy: raster.dy, stamp: raster.stamp };
    } catch (error) {
      if (error instanceof StampTooBig) return null;
      throw error;
    }
  };
}

/**
 * The smallest rows a text stays readable at: a built-in font's own
 * minimum, the lookup's for a downloaded or user font, else none.
 */
export function minReadableRowsFor(lookup: (fontId: string) => number | null): (text: TextContent) => number | null {
  return (text) => {
    const id = text.font.id;
    const builtin = builtinFont(id);
    if (builtin) return builtin.minReadableRows ?? null;
    return id.startsWith("google:") || id.startsWith("user:") ? lookup(id) : null;
  };
}

/** The font ids of the chart's text layers, each once. */
export function letteringFontIds(chart: Pattern): string[] {
  const ids = new Set<string>();
  for (const layer of readLayers(chart)?.layers ?? []) if (layer.kind === "text") ids.add(layer.text.font.id);
  return [...ids];
}

/** Opens each downloaded or user font of the chart's lettering once; those that fail are left out. */
export async function loadLetteringFonts(
  chart: Pattern,
  load: (fontId: string) => Promise<OutlineFont | null>,
): Promise<Map<string, OutlineFont>> {
  const wanted = letteringFontIds(chart).filter((id) => id.startsWith("google:") || id.startsWith("user:"));
  const opened = await Promise.all(wanted.map((id) => load(id).catch(() => null)));
  const fonts = new Map<string, OutlineFont>();
  wanted.forEach((id, i) => {
    const font = opened[i];
    if (font) fonts.set(id, font);
  });
  return fonts;
}

/** Whether a result may be saved: its rows did not fail, and no lettering is too small to read. */
export function canMake(result: ResizeResult): boolean {
  return result.rows.state !== "failed" && !result.text.some((report) => report.tooSmall);
}
