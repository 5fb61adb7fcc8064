// The measurement diagram: the garment drawn plain, and each numbered
// measurement as a dashed line with its number's chip; the active number
// in the accent colour.
import {
  marksOf,
  UNITS_PER_INCH,
  viewBoxOf,
  type LayersGeometry,
  type MeasureMark,
  type Point,
} from "../../../garments";
import { DrawingFrame, useDrawingId } from "./frame";
import { DEFAULT_TEXTURE_GAUGE, GarmentShapes } from "./GarmentShapes";

export interface DiagramNumber {
  readonly n: number;
  /** The measurement field its mark is found by. */
  readonly field: string;
}

export interface MeasureDiagramProps {
  readonly geometry: LayersGeometry;
  readonly numbers: readonly DiagramNumber[];
  readonly active?: number;
  readonly label: string;
  /** Scale every size down for a small drawing; on unless said. */
  readonly shrink?: boolean;
}

const TICK = 0.35;
const CHIP = 22;
const NO_COLOURS = {};

/** Ticks 0.35 in long across the line at both its ends. */
function ticks(pts: readonly Point[], scale: number): Point[][] {
  const end = (p: Point, q: Point): Point[] => {
    const dx = q[0] - p[0];
    const dy = q[1] - p[1];
    const length = Math.sqrt(dx * dx + dy * dy) || 1;
    const h = (TICK * scale) / 2;
    return [
      [p[0] - (dy / length) * h, p[1] + (dx / length) * h],
      [p[0] + (dy / length) * h, p[1] - (dx / length) * h],
    ];
  };
  const n = pts.length;
  return n < 2 ? [] : [end(pts[0], pts[1]), end(pts[n - 1], pts[n - 2])];
}

/** A wrap-around arrow after the last point: a small loop round the body and its head. */
function wrapArrow(pts: readonly Point[], scale: number): Point[] {
  const [x, y] = pts[pts.length - 1];
  const r = 0.35 * scale;
  return [
    [x, y],
    [x + r, y + r],
    [x + 2 * r, y],
    [x + r, y - r],
    [x + 0.4 * r, y - 0.6 * r],
  ];
}

const d = (points: readonly Point[]) => points.map(([x, y], i) => `${i === 0 ? "M" : "L"}${x} ${y}`).join("");

function Mark({ mark, active, scale }: { mark: MeasureMark; active: boolean; scale: number }) {
  const stroke = active ? "var(--color-accent)" : "var(--color-ink)";
  const width = (active ? 3 : 2) * scale;
  const common = { fill: "none", stroke, strokeWidth: width, vectorEffect: "non-scaling-stroke" } as const;
  return (
    <g data-active={active || undefined}>
      <path d={d(mark.pts)} strokeDasharray={`${7 * scale} ${5 * scale}`} {...common} />
      {!mark.noTicks && <path d={ticks(mark.pts, scale).map(d).join("")} {...common} />}
      {mark.wrap && <path d={d(wrapArrow(mark.pts, scale))} {...common} />}
      {mark.dot && <circle cx={mark.pts[0][0]} cy={mark.pts[0][1]} r={0.12 * scale} fill={stroke} />}
    </g>
  );
}

export function MeasureDiagram({ geometry, numbers, active, label, shrink = true }: MeasureDiagramProps) {
  const idPrefix = useDrawingId();
  const marks = marksOf(geometry);
  const shown = numbers.flatMap((number) => (marks[number.field] ? [{ ...number, mark: marks[number.field] }] : []));
  const scale = shrink ? Math.max(0.25, Math.min(1, viewBoxOf(geometry.bounds).width / 700)) : 1;
  const chip = CHIP * scale;
  return (
    <div className="vq-schematic">
      <DrawingFrame
        geometry={geometry}
        label={label}
        overlay={shown.map(({ n, mark }) => {
          const on = n === active;
          const x = mark.chip[0] * UNITS_PER_INCH;
          const y = -mark.chip[1] * UNITS_PER_INCH;
          return (
            <g key={n} data-chip={n} data-active={on || undefined}>
              <rect
                x={x - chip / 2}
                y={y - chip / 2}
                width={chip}
                height={chip}
                rx={7 * scale}
                fill={on ? "var(--color-accent)" : "var(--color-ink)"}
              />
              <text
                x={x}
                y={y}
                textAnchor="middle"
                dominantBaseline="central"
                fontSize={14 * scale}
                fontWeight="bold"
                fill={on ? "var(--color-on-accent)" : "var(--color-ink-inverse)"}
              >
                {n}
              </text>
            </g>
          );
        })}
      >
        <GarmentShapes
          geometry={geometry}
          colours={NO_COLOURS}
          plain
          gauge={DEFAULT_TEXTURE_GAUGE}
          idPrefix={idPrefix}
        />
        {shown.map(({ n, mark }) => (
          <Mark key={n} mark={mark} active={n === active} scale={scale} />
        ))}
      </DrawingFrame>
    </div>
  );
}
