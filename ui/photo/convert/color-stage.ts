/**
 * The second half of a conversion: edge clean-up, the palette (snapped to a
 * catalogue when one is given), the assignment of keys and the clean-up
 * passes on keys.
 */
import type { Rgb } from "../../base/vocabulary";
import { nearestOklab, paletteOklab } from "../color/oklab";
import { cleanEdgeCells } from "../cleanup/edge-pass";
import { normaliseEdgeClean } from "../cleanup/edge-settings";
import { mergeIslands } from "../cleanup/islands";
import { cleanColorBands, cleanNotches, mergeRareColors } from "../cleanup/key-passes";
import { protectedWeight } from "../masks/keep-details";
import { recolourSubjectEdges } from "../masks/subject";
import { assignColors, ditherColors } from "./assign";
import { catalogRef, snapToCatalog, type CatalogRef } from "./catalog";
import type { CellWork, ConversionInput } from "./cells-stage";
import { closeOutline, findPhotoOutline } from "./outline-pass";
import { clusterPalette, exactPalette } from "./palette";
import { relay, type ConversionSteps } from "./progress";
import { recommendColorCount } from "./recommend";
import type { EdgeCleaned } from "./prepared-memo";
import type { ConversionHooks } from "./result";
import { defaultConversionSettings } from "./settings";
import { flagsWhere } from "../types";

export interface Colored {
  readonly keys: Uint16Array;
  readonly palette: readonly Rgb[];
  /** The catalogue shade of each palette colour, when a catalogue was given. */
  readonly refs: readonly CatalogRef[] | null;
  readonly exactColors: boolean;
  readonly edgeCells: number | undefined;
  readonly catalogMerged: number | undefined;
  readonly confettiCells: number;
  readonly protectedWeight: number;
  readonly recommendedColors: number | undefined;
}

/** Cells the clean-up passes leave alone: protected and line-forced cells. */
const heldCells = (work: CellWork): Uint8Array =>
  flagsWhere(work.cols * work.rows, (i) => work.protectedCells[i] || work.lineForced[i]);

/** Step 13: blends along edges take a side's colour (photo mode, unless the edge pass is off). */
export function* cleanEdges(work: CellWork, input: ConversionInput): ConversionSteps<EdgeCleaned> {
  const s = input.settings;
  const n = work.cols * work.rows;
  const changed = new Uint8Array(n);
  if (!input.photo || s.cleanEdges === false) {
    yield { stage: "background", fraction: 0.3 };
    return { settings: null, count: 0, changed, paletteColors: work.colors, paletteLab: work.lab };
  }
  const removed = new Uint8Array(n);
  for (let i = 0; i < n; i++) removed[i] = !work.opaque[i] && work.alpha[i] >= 128 ? 1 : 0;
  if (!input.place && s.removeBackground && s.backgroundMethod === "subject" && s.subjectMask) {
    const { cols, rows, opaque, colors, lab, protectedCells } = work;
    recolourSubjectEdges(
      input.picture,
      s.subjectMask,
      input.crop,
      cols,
      rows,
      opaque,
      removed,
      colors,
      lab,
      protectedCells,
    );
  }
  const settings = normaliseEdgeClean(s.cleanEdges);
  const paletteColors = work.colors.slice();
  const paletteLab = work.lab.slice();
  const count = yield* relay(
    cleanEdgeCells(
      work.colors,
      work.lab,
      work.opaque,
      removed,
      work.cols,
      work.rows,
      settings,
      heldCells(work),
      changed,
      true,
    ),
    "background",
    () => 0.29,
  );
  yield { stage: "background", fraction: 0.3 };
  return { settings, count, changed, paletteColors, paletteLab };
}

/** Steps 14 to 22, on the cells the edge pass left. */
export function* colorCells(
  work: CellWork,
  input: ConversionInput,
  hooks: ConversionHooks,
  edge: EdgeCleaned,
): ConversionSteps<Colored> {
  const s = input.settings;
  const { photo } = input;
  const { cols, rows, opaque, protectedCells } = work;
  const n = cols * rows;
  const maxColors = s.maxColors ?? defaultConversionSettings.maxColors;
  const held = heldCells(work);

  const edgeSettings = edge.settings;
  const edgeActive = edgeSettings !== null;
  const edgeChanged = edge.changed;
  let edgeCells = edge.count;
  const { paletteColors, paletteLab } = edge;

  // Palette.
  let palette: readonly Rgb[];
  let exactColors = false;
  let weight = 1;
  if (!photo) {
    const exact = exactPalette(work.colors, opaque, maxColors);
    exactColors = exact !== null;
    palette = exact ?? (yield* relay(clusterPalette(work.colors, work.lab, opaque, maxColors), "palette", () => 0.35));
  } else {
    const weights = new Float32Array(n).fill(1);
    if (edgeCells) for (let i = 0; i < n; i++) if (edgeChanged[i]) weights[i] = 0;
    if (work.keepSettings) {
      let p = 0;
      let u = 0;
      for (let i = 0; i < n; i++) {
        if (!opaque[i]) continue;
        if (protectedCells[i]) p++;
        else u++;
      }
      weight = protectedWeight(p, u, work.keepSettings);
      for (let i = 0; i < n; i++) if (protectedCells[i]) weights[i] = weight;
      const catchlightWeight = Math.max(weight, 0.004 * (p + u));
      for (const cell of work.catchlightCells) weights[cell] = catchlightWeight;
    }
    const steps = hooks.paletteSteps
      ? hooks.paletteSteps(paletteColors, paletteLab, opaque, cols, rows, maxColors, weights)
      : clusterPalette(paletteColors, paletteLab, opaque, maxColors, { weights });
    palette = yield* relay(steps, "palette", () => 0.35);
  }
  yield { stage: "palette", fraction: 0.35 };

  // Catalogue.
  let refs: CatalogRef[] | null = null;
  let catalogMerged: number | undefined;
  if (s.catalog) {
    catalogMerged = 0;
    if (palette.length > 0) {
      const catalog = s.catalog;
      const snapped = snapToCatalog(palette, catalog);
      catalogMerged = palette.length - snapped.colors.length;
      palette = snapped.colors.map((shade) => shade.rgb);
      refs = snapped.colors.map((shade) => catalogRef(catalog, shade));
      exactColors = false;
    }
  }

  let recommendedColors: number | undefined;
  if (hooks.recommend) {
    const grid = { cols, rows, rgb: work.colors, alpha: work.alpha };
    recommendedColors = yield* relay(
      recommendColorCount(grid, work.lab, opaque, hooks.recommendMax ?? 40),
      "palette",
      () => 0.45,
    );
  }
  yield { stage: "palette", fraction: 0.5 };

  // Assignment.
  let keys: Uint16Array = new Uint16Array(n);
  const dithered = photo && !!s.dither && palette.length > 0;
  if (dithered) {
    keys = yield* ditherEveryFourthRow(
      ditherColors(
        work.colors,
        opaque,
        cols,
        rows,
        palette,
        s.ditherStrength ?? defaultConversionSettings.ditherStrength,
      ),
      rows,
    );
  } else if (palette.length > 0) {
    const steps = hooks.assignSteps
      ? hooks.assignSteps(work.colors, work.lab, opaque, palette)
      : assignColors(work.colors, work.lab, opaque, palette);
    keys = yield* relay(steps, "assign", () => 0.6);
  }

  // The key passes run only with the edge pass, on undithered keys of more than one colour.
  const tidy = edgeSettings && !dithered && palette.length > 1 ? edgeSettings : null;
  if (tidy) {
    const palLab = paletteOklab(palette);
    if (tidy.bands)
      edgeCells += yield* relay(cleanColorBands(keys, work.lab, palLab, cols, rows, tidy, held), "assign", () => 0.84);
    if (tidy.notches) edgeCells += yield* relay(cleanNotches(keys, cols, rows, held), "assign", () => 0.85);
  }
  yield { stage: "assign", fraction: 0.85 };

  // The outline: found among the line colours, its corner steps kept and dark neighbours joined; held from here on.
  const outline = photo && s.closeLines !== false && palette.length > 0 ? findPhotoOutline(keys, palette, work) : null;
  if (outline) {
    closeOutline(keys, palette, outline, cols, rows, {
      diagonal: "corner",
      closeGaps: false,
      enclosed: outline.enclosed,
    });
    for (let i = 0; i < n; i++) if (outline.enclosed[i] || keys[i] === outline.key) held[i] = 1;
  }

  // Confetti.
  let confettiCells = 0;
  const islandSize = (s.cleanup ?? defaultConversionSettings.cleanup) + work.extraCleanup;
  if (photo && islandSize > 0 && palette.length > 1) {
    const grid = { cols, rows, cells: keys };
    const entries = palette.map((rgb, i) => ({ key: i + 1, rgb, order: i }));
    const report = yield* relay(
      mergeIslands(grid, entries, { maxIslandSize: islandSize, ...(outline ? { frozenKeys: [outline.key] } : {}) }),
      "cleanup",
      () => 0.9,
    );
    for (const { index, to } of report.changes) {
      if ((protectedCells[index] && !hooks.cleanupProtectedCells) || outline?.enclosed[index]) continue;
      keys[index] = to;
      confettiCells++;
    }
  }

  if (tidy) edgeCells += mergeRareColors(keys, palette, tidy, held);
  if (work.bandColor && palette.length > 0) bandKeys(work, keys, palette);
  // The outline's gaps closed once the clean-up is done.
  if (outline)
    closeOutline(keys, palette, outline, cols, rows, {
      diagonal: s.craft === "c2c" ? "corner" : "connect",
      closeGaps: true,
    });
  yield { stage: "cleanup", fraction: 0.97 };

  return {
    keys,
    palette,
    refs,
    exactColors,
    edgeCells: edgeActive ? edgeCells : undefined,
    catalogMerged,
    confettiCells,
    protectedWeight: weight,
    recommendedColors,
  };
}

/** Passes the dithering on, reporting after every fourth row. */
function* ditherEveryFourthRow(
  steps: Generator<number, Uint16Array, void>,
  rows: number,
): ConversionSteps<Uint16Array> {
  for (;;) {
    const next = steps.next();
    if (next.done) return next.value;
    const done = Math.round(next.value * rows);
    if (done % 4 === 0) yield { stage: "assign", fraction: 0.5 + (0.35 * done) / rows };
  }
}

/** Band cells all take the band colour's key: its exact palette match, else the nearest in Oklab. */
function bandKeys(work: CellWork, keys: Uint16Array, palette: readonly Rgb[]): void {
  const c = work.bandColor!;
  let p = palette.findIndex((rgb) => rgb.r === c.r && rgb.g === c.g && rgb.b === c.b);
  if (p < 0) {
    const lab = paletteOklab([c]);
    p = nearestOklab(lab[0], lab[1], lab[2], paletteOklab(palette));
  }
  for (let i = 0; i < keys.length; i++) if (work.band[i]) keys[i] = p + 1;
}
