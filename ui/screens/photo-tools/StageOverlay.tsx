import type { Point } from "../../base/page-geometry";
import type { OutlineSegment } from "../../vision";

/** How a shape on the photo is coloured. */
export type StageTone = "accent" | "warm";

/**
 * A shape drawn over the photo. Outlines come as the readers give them (segments in fractions 0–1 of the
 * picture); lines and dots are in picture pixels, a dot's radius too.
 */
export type StageShape =
  | { readonly kind: "outline"; readonly segments: readonly OutlineSegment[]; readonly tone?: StageTone }
  | { readonly kind: "line"; readonly points: readonly Point[]; readonly closed?: boolean; readonly tone?: StageTone }
  | { readonly kind: "dots"; readonly points: readonly Point[]; readonly radius: number; readonly tone?: StageTone };

const n = (value: number) => Math.round(value * 100) / 100;

/** An outline or a line as one path in picture pixels. */
function pathOf(shape: Exclude<StageShape, { kind: "dots" }>, width: number, height: number): string {
  if (shape.kind === "outline")
    return shape.segments
      .map(([x1, y1, x2, y2]) => `M${n(x1 * width)} ${n(y1 * height)}L${n(x2 * width)} ${n(y2 * height)}`)
      .join("");
  return shape.points.map((p, i) => `${i === 0 ? "M" : "L"}${n(p.x)} ${n(p.y)}`).join("") + (shape.closed ? "Z" : "");
}

/** The shapes in the picture's own coordinates (`width` × `height` pixels), stretched over the drawn photo. */
export function StageOverlay({
  shapes,
  width,
  height,
}: {
  readonly shapes: readonly StageShape[];
  readonly width: number;
  readonly height: number;
}) {
  return (
    <svg
      className="vq-photo-stage__overlay"
      viewBox={`0 0 ${width} ${height}`}
      preserveAspectRatio="none"
      aria-hidden="true"
      focusable="false"
    >
      {shapes.map((shape, i) => {
        if (shape.kind === "dots")
          return (
            <g key={i} data-tone={shape.tone ?? "accent"}>
              {shape.points.map((p, j) => (
                <circle key={j} className="vq-photo-stage__dot" cx={n(p.x)} cy={n(p.y)} r={n(shape.radius)} />
              ))}
            </g>
          );
        const d = pathOf(shape, width, height);
        return (
          <g key={i} data-tone={shape.tone ?? "accent"}>
            <path className="vq-photo-stage__halo" d={d} />
            <path className="vq-photo-stage__stroke" d={d} />
          </g>
        );
      })}
    </svg>
  );
}
