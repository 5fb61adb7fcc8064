import type { RenderGrid, RenderSource } from "../source/types";
import { zoomViewportTo, type Viewport } from "./viewport";

export interface PhysicalCellSize {
  readonly widthIn: number;
  readonly heightIn: number;
  readonly basis: "gauge" | "fabric";
}

type SizeSource = Pick<RenderSource, "craft" | "gauge" | "fabric">;

function fromGauge(source: SizeSource): PhysicalCellSize | null {
  const g = source.gauge;
  if (!g || !(g.stitchesPer4in > 0) || !(g.rowsPer4in > 0)) return null;
  const stitches = g.cellStitches && g.cellStitches > 0 ? g.cellStitches : 1;
  const rows = g.cellRows && g.cellRows > 0 ? g.cellRows : 1;
  return { widthIn: (4 * stitches) / g.stitchesPer4in, heightIn: (4 * rows) / g.rowsPer4in, basis: "gauge" };
}

function fromFabric(source: SizeSource): PhysicalCellSize | null {
  const count = source.fabric?.count;
  return count !== undefined && count > 0 ? { widthIn: 1 / count, heightIn: 1 / count, basis: "fabric" } : null;
}

/** Inches per cell: cross stitch asks the fabric first, every other craft the gauge first. */
export function physicalCellSize(source: SizeSource): PhysicalCellSize | null {
  return (source.craft ?? "crossStitch") === "crossStitch"
    ? (fromFabric(source) ?? fromGauge(source))
    : (fromGauge(source) ?? fromFabric(source));
}

/** CSS pixels of a cell row at actual size (20 when the size is unknown). */
export function physicalCellPx(source: SizeSource): number {
  const size = physicalCellSize(source);
  return size ? size.heightIn * 96 : 20;
}

export function zoomPercentOf(vp: Viewport, source: SizeSource): number {
  return (vp.zoom / physicalCellPx(source)) * 100;
}

/** Zooms to actual size, widening the limits so that size is reachable. */
export function zoomViewportToPhysical(
  vp: Viewport,
  grid: RenderGrid,
  source: SizeSource,
  anchorX = vp.width / 2,
  anchorY = vp.height / 2,
): Viewport {
  const px = physicalCellPx(source);
  return zoomViewportTo(vp, grid, px, anchorX, anchorY, { min: Math.min(px, 0.5), max: Math.max(px, 400) });
}
