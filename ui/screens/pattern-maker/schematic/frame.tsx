// The frame both schematic views draw in: the view box around the
// geometry's bounds and the group that turns inches with y up into it.
import { useId, type ReactNode } from "react";
import { UNITS_PER_INCH, viewBoxOf, type LayersGeometry, type ViewBox } from "../../../garments";
import "./schematic.css";

/** An id prefix of this drawing alone, usable inside url(#…). */
export function useDrawingId(): string {
  return "sch" + useId().replace(/[^A-Za-z0-9_-]/g, "");
}

export const viewBoxText = (box: ViewBox) => `${box.x} ${box.y} ${box.width} ${box.height}`;

export function DrawingFrame({
  geometry,
  label,
  children,
  overlay,
}: {
  geometry: LayersGeometry;
  label: string;
  /** Drawn in inches, y up. */
  children: ReactNode;
  /** Drawn in view-box units, y down (text that must read upright). */
  overlay?: ReactNode;
}) {
  const box = viewBoxOf(geometry.bounds);
  return (
    <svg
      className="vq-schematic__drawing"
      role="img"
      aria-label={label}
      viewBox={viewBoxText(box)}
      preserveAspectRatio="xMidYMid meet"
      width="100%"
      height="100%"
    >
      <g transform={`scale(${UNITS_PER_INCH},${-UNITS_PER_INCH})`}>{children}</g>
      {overlay}
    </svg>
  );
}
