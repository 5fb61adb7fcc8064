/**
 * The outline draft the editor keeps while the Outline panel is open: what
 * to outline, in which colour, how thick, and the plan it gives. The draft
 * becomes the settings an outline layer keeps, so the outline can be drawn
 * again later.
 */
import type { GridOffset, Rgb } from "../../base/vocabulary";
import type { OutlineSettings } from "../../document";
import { labelAreas, luma, NEIGHBOURS8 } from "../../close-lines";
import type { OutlineCorners, OutlineSide } from "./band";
import {
  designMask,
  dominantColour,
  dropEdgeShapes,
  planOutline,
  planShapesOutline,
  type OutlineGrid,
  type OutlinePlan,
} from "./plan";

export type OutlineScope = "design" | "shapes" | "selection";

export interface OutlineDraft {
  readonly scope: OutlineScope;
  /** 0 = no colour chosen. */
  readonly key: number;
  readonly width: number;
  /** Count the width in real size on crafts whose stitches are not square. */
  readonly craftReal: boolean;
  readonly side: OutlineSide;
  readonly corners: OutlineCorners;
  readonly background: number | null;
  /** The background was guessed, not chosen. */
  readonly guessed: boolean;
  readonly selection: Uint8Array | null;
  /** The active layer when the draft was opened. */
  readonly layerId: string | null;
  /** The outline layer being redrawn, when one is. */
  readonly editingLayerId: string | null;
}

export interface OutlineLimits {
  readonly maxWidth: number;
  readonly minShapeArea: number;
}

export const DEFAULT_OUTLINE_LIMITS: OutlineLimits = { maxWidth: 10, minShapeArea: 4 };

/** Each limit when it is a whole number in range, else its default. */
export function normalizeOutlineLimits(value: unknown): OutlineLimits {
  const v = (value && typeof value === "object" ? value : {}) as Record<string, unknown>;
  const whole = (x: unknown, max: number, fallback: number) =>
    Number.isInteger(x) && (x as number) >= 1 && (x as number) <= max ? (x as number) : fallback;
  return {
    maxWidth: whole(v.maxWidth, 100, DEFAULT_OUTLINE_LIMITS.maxWidth),
    minShapeArea: whole(v.minShapeArea, 10_000, DEFAULT_OUTLINE_LIMITS.minShapeArea),
  };
}

/** A width as the panel takes it: rounded, from 1 to the limit. */
export function clampOutlineWidth(width: number, maxWidth: number): number {
  return Number.isFinite(width) ? Math.min(maxWidth, Math.max(1, Math.round(width))) : 1;
}

export interface OutlineChart {
  readonly cellAspect: number;
  readonly offset?: GridOffset | undefined;
}

/** The band's width across and down; real size makes it even on stitches that are not square. */
export function outlineWidthCells(width: number, cellAspect: number, craftReal = true): { cols: number; rows: number } {
  const n = Math.max(1, Math.round(width));
  if (!craftReal || !(cellAspect > 0)) return { cols: n, rows: n };
  return { cols: n, rows: Math.max(1, Math.round(n * cellAspect)) };
}

/**
 * The darkest colour that is neither the background nor on the shape's rim
 * (it would vanish into the shape); none, with black wanted, when every
 * colour is taken.
 */
export function pickOutlineColour(
  grid: OutlineGrid,
  palette: readonly { readonly key: number; readonly rgb: Rgb }[],
  shape: Uint8Array,
  background: number | null,
): { key: number | undefined; wantsBlack: boolean } {
  const { cols, rows, cells } = grid;
  const rim = new Set<number>();
  for (let i = 0; i < cells.length; i++) {
    if (!shape[i]) continue;
    const c = i % cols;
    const r = (i - c) / cols;
    let onRim = false;
    for (let dr = -1; dr <= 1 && !onRim; dr++)
      for (let dc = -1; dc <= 1; dc++) {
        const nr = r + dr;
        const nc = c + dc;
        if ((dr || dc) && nr >= 0 && nc >= 0 && nr < rows && nc < cols && !shape[nr * cols + nc]) onRim = true;
      }
    if (onRim) rim.add(cells[i]!);
  }
  let best: { key: number; luma: number } | undefined;
  for (const e of palette) {
    if (e.key === background || rim.has(e.key)) continue;
    const l = luma(e.rgb);
    if (!best || l < best.luma) best = { key: e.key, luma: l };
  }
  return best ? { key: best.key, wantsBlack: false } : { key: undefined, wantsBlack: true };
}

/** The cells the draft outlines: the design (or the selected part of it), without edge-touching parts for the whole design. */
export function outlineShape(grid: OutlineGrid, draft: OutlineDraft, offset?: GridOffset): Uint8Array {
  const mask = designMask(grid, {
    selection: draft.selection ?? undefined,
    backgroundKey: draft.background ?? undefined,
  });
  return draft.scope === "design" ? dropEdgeShapes(mask, grid.cols, grid.rows, offset) : mask;
}

export interface NewDraftInput {
  readonly grid: OutlineGrid;
  readonly chart: OutlineChart;
  readonly palette: readonly { readonly key: number; readonly rgb: Rgb }[];
  readonly selection: Uint8Array | null;
  /** The chart's background colour when the craft has one; else it is guessed. */
  readonly background: number | null;
  readonly currentKey: number;
  readonly layerId: string | null;
}

export function newOutlineDraft(input: NewDraftInput): { draft: OutlineDraft; wantsBlack: boolean } {
  const guessed = input.background === null;
  const background =
    input.background ?? dominantColour(input.grid, input.chart.offset ? { offset: input.chart.offset } : {}) ?? null;
  const base: OutlineDraft = {
    scope: input.selection ? "selection" : "design",
    key: 0,
    width: 1,
    craftReal: true,
    side: "outside",
    corners: "square",
    background,
    guessed,
    selection: input.selection ? input.selection.slice() : null,
    layerId: input.layerId,
    editingLayerId: null,
  };
  const picked = pickOutlineColour(
    input.grid,
    input.palette,
    outlineShape(input.grid, base, input.chart.offset),
    background,
  );
  return { draft: { ...base, key: picked.key ?? input.currentKey }, wantsBlack: picked.wantsBlack };
}

/** The plan of a draft; none when its selection no longer fits the chart. */
export function planOutlineDraft(
  grid: OutlineGrid,
  draft: OutlineDraft,
  chart: OutlineChart,
  limits: OutlineLimits = DEFAULT_OUTLINE_LIMITS,
): OutlinePlan | undefined {
  if (draft.key < 1) return undefined;
  if (draft.scope === "shapes") {
    return planShapesOutline({
      grid,
      key: draft.key,
      width: draft.width,
      corners: draft.corners,
      offset: chart.offset,
      minArea: limits.minShapeArea,
    });
  }
  if (draft.selection && draft.selection.length !== grid.cols * grid.rows) return undefined;
  const widths = outlineWidthCells(draft.width, chart.cellAspect, draft.craftReal);
  return planOutline({
    grid,
    shape: outlineShape(grid, draft, chart.offset),
    key: draft.key,
    width: widths.cols,
    widthRows: widths.rows,
    side: draft.side,
    corners: draft.corners,
    offset: chart.offset,
    backgroundKey: draft.background ?? undefined,
  });
}

/** The outline layer's cells: the outline colour where the plan changes a cell, nothing elsewhere. */
export function outlineLayerCells(plan: OutlinePlan, cols: number, rows: number): Uint16Array {
  const cells = new Uint16Array(cols * rows);
  for (const c of plan.changes) cells[c.index] = c.to;
  return cells;
}

/** What an outline layer keeps of the draft. */
export function outlineSpec(draft: OutlineDraft): OutlineSettings {
  const { scope, width, craftReal, side, corners, key, background } = draft;
  return {
    scope,
    width,
    craftReal,
    side,
    corners,
    key,
    background,
    ...(scope === "selection" && draft.selection ? { selection: draft.selection.slice() } : {}),
  };
}

/** A draft that redraws an outline layer from its settings. */
export function outlineDraftFromLayer(
  settings: OutlineSettings,
  layerId: string,
  activeLayerId: string | null,
): OutlineDraft {
  return {
    ...settings,
    guessed: false,
    selection: settings.selection ? settings.selection.slice() : null,
    layerId: activeLayerId,
    editingLayerId: layerId,
  };
}

/** Whether the stitches are far enough from square to offer counting in real size, and the widths then. */
export function outlineCraftLine(
  draft: OutlineDraft,
  cellAspect: number,
): { readonly link: "blocks" | "real"; readonly uneven?: { stitches: number; rows: number } } | undefined {
  if (!(cellAspect > 0) || Math.abs(cellAspect - 1) <= 0.05) return undefined;
  if (!draft.craftReal) return { link: "real" };
  const w = outlineWidthCells(draft.width, cellAspect, true);
  return w.cols === w.rows ? { link: "blocks" } : { link: "blocks", uneven: { stitches: w.cols, rows: w.rows } };
}

/** How many separate (8-connected) parts a shape has, counting no further than `stopAt`. */
export function shapePartCount(shape: Uint8Array, cols: number, rows: number, stopAt = 99): number {
  return Math.min(stopAt, labelAreas(cols, rows, (i) => shape[i] === 1, NEIGHBOURS8).areas.length);
}
