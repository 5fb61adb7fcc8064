// One region of a garment view with its piece's chart laid into it. Regions
// come from the scene builder and charts from users' files, so nothing is
// taken on trust: an outline that is not a polygon, rails that do not pair
// up or a chart whose cells do not fill its grid give a missing placement,
// never a throw or a point that is not a number.
import type { Rgb } from "../../base/vocabulary";
import { layBand } from "./band-mapper";
import { frameAt, intoFrame, minimumAreaFrame, UNIT_FRAME, type Frame } from "./frame";
import type { LayContext } from "./lay";
import { layRegion } from "./region-mapper";
import { FULL_ARC, layRing } from "./ring-mapper";
import { StitchSink, type StoredStitches } from "./stitches";
import type {
  Fraction,
  GarmentRegion,
  HemWave,
  PieceChart,
  PiecePlacement,
  PlacementLook,
  ScenePoint,
  SurfaceShading,
  TopWave,
} from "./types";

/** The colour of a fill region whose piece has no colour to give. */
export const FILL_FALLBACK: Rgb = { r: 200, g: 196, b: 190 };

const SLEEVES: readonly string[] = ["sleeve", "sleeve_right"];

const finite = (value: unknown): value is number => typeof value === "number" && Number.isFinite(value);

/** A polygon of at least three points, each a pair of finite numbers. */
function usablePolygon(points: unknown): points is readonly ScenePoint[] {
  return Array.isArray(points) && points.length >= 3 && points.every(usablePoint);
}

const usablePoint = (point: unknown): point is ScenePoint =>
  Array.isArray(point) && point.length >= 2 && finite(point[0]) && finite(point[1]);

/** A pair of finite numbers, else nothing. */
const fractionOf = (value: unknown): Fraction | undefined =>
  Array.isArray(value) && value.length === 2 && finite(value[0]) && finite(value[1]) ? [value[0], value[1]] : undefined;

/** Whether a chart's cells fill its grid; a grid of no columns or rows has nothing to lay. */
function usableChart(chart: PieceChart | null): chart is PieceChart {
  if (!chart) return false;
  const { cols, rows } = chart;
  if (!Number.isSafeInteger(cols) || !Number.isSafeInteger(rows) || cols <= 0 || rows <= 0) return false;
  return chart.cells.length === cols * rows && chart.place.length === cols * rows;
}

/** The two rails as frame pairs, or undefined when they are not two lines of as many usable points. */
function railsInFrame(rails: unknown, frame: Frame): [Float64Array, Float64Array] | undefined {
  if (!Array.isArray(rails) || rails.length !== 2) return undefined;
  const [a, b] = rails as unknown[];
  const line = (points: unknown): points is readonly ScenePoint[] =>
    Array.isArray(points) && points.length >= 2 && points.every(usablePoint);
  if (!line(a) || !line(b) || a.length !== b.length) return undefined;
  return [intoFrame(a, frame), intoFrame(b, frame)];
}

/** The palette colour most cells of a chart hold, key 0 aside, the first met winning a tie. */
function mainColour(chart: PieceChart | undefined): Rgb | undefined {
  if (!chart || !usableChart(chart)) return undefined;
  // A map keeps its keys in the order they were first met.
  const counts = new Map<number, number>();
  for (let i = 0; i < chart.cells.length; i++) {
    const key = chart.cells[i];
    if (key !== 0 && chart.rgb.has(key)) counts.set(key, (counts.get(key) ?? 0) + 1);
  }
  let best: number | undefined;
  for (const [key, count] of counts) if (best === undefined || count > counts.get(best)!) best = key;
  return best === undefined ? undefined : chart.rgb.get(best);
}

function surfaceCopy(surface: SurfaceShading): SurfaceShading {
  const out: { -readonly [K in keyof SurfaceShading]: SurfaceShading[K] } = {};
  for (const key of ["folds", "round", "foldDepth", "gather"] as const)
    if (finite(surface[key])) out[key] = surface[key];
  if (surface.opaque === true) out.opaque = true;
  return out;
}

/** The drawing flags handed on; ribs run across only on a ribbed chart. */
function lookOf(region: GarmentRegion, ribAcross: boolean): PlacementLook {
  return {
    ...(region.surface ? { surface: surfaceCopy(region.surface) } : {}),
    ...(region.roundedApplique === true ? { roundedApplique: true } : {}),
    ...(region.curvedBand === true ? { curvedBand: true } : {}),
    ...(region.crochetTexture === true ? { crochetTexture: true } : {}),
    ...(region.crochetKnots === true ? { crochetKnots: true } : {}),
    ...(ribAcross ? { ribAcross: true } : {}),
    ...(region.stitchDetail === "sc" ? { stitchDetail: "sc" as const } : {}),
  };
}

/** Fresh empty blocks each time: a placement's blocks may be handed to a worker and detached. */
const noStitches = (): StoredStitches => ({
  n: 0,
  quads: new Float32Array(0),
  rgb: new Uint8Array(0),
  rowEnds: Uint32Array.of(0),
  rows: 0,
});

/** The placement of one region with the chart of its piece (null when the chart is neither open nor found). */
export function buildPiecePlacement(
  region: GarmentRegion,
  chart: PieceChart | null,
  charts: ReadonlyMap<string, PieceChart>,
): PiecePlacement {
  const polygon = usablePolygon(region.polygon) ? region.polygon : undefined;
  const holes = Array.isArray(region.holes) ? region.holes : [];
  const usableHoles = holes.filter(usablePolygon);
  const projectionTheta = finite(region.projection?.theta) ? region.projection.theta : undefined;
  const frame = !polygon
    ? UNIT_FRAME
    : region.mode === "ring"
      ? frameAt(polygon, 0)
      : projectionTheta !== undefined
        ? frameAt(polygon, projectionTheta)
        : minimumAreaFrame(polygon);
  const rings = polygon ? [intoFrame(polygon, frame), ...usableHoles.map((hole) => intoFrame(hole, frame))] : [];

  const placement = (
    missing: boolean,
    stitches: StoredStitches,
    extra: { fillRgb?: Rgb; ribbed?: boolean; ribAcross?: boolean } = {},
  ): PiecePlacement => ({
    id: String(region.id),
    pieceId: String(region.pieceId),
    copy: finite(region.copy) ? region.copy : 0,
    z: finite(region.z) ? region.z : 0,
    hidden: region.hidden === true,
    missing,
    outline: region.outline !== false,
    shade: finite(region.shade) ? region.shade : 1,
    ...(region.preserveBends === true ? { preserveBends: true as const } : {}),
    theta: frame.theta,
    fx: frame.fx,
    fy: frame.fy,
    w: frame.w,
    h: frame.h,
    ring: rings.length > 0 ? Float32Array.from(rings[0]) : new Float32Array(0),
    holes: rings.slice(1).map((hole) => Float32Array.from(hole)),
    ...stitches,
    ribbed: extra.ribbed ?? false,
    fillRgb: extra.fillRgb ?? null,
    ...lookOf(region, extra.ribAcross ?? false),
  });

  if (!polygon || usableHoles.length !== holes.length) return placement(true, noStitches());
  if (region.mode === "fill") {
    const fillFrom = typeof region.fillFrom === "string" ? charts.get(region.fillFrom) : undefined;
    return placement(false, noStitches(), { fillRgb: { ...(mainColour(fillFrom) ?? FILL_FALLBACK) } });
  }
  if (!usableChart(chart)) return placement(true, noStitches());

  const context: LayContext = {
    chart,
    sink: new StitchSink(chart),
    w: frame.w,
    h: frame.h,
    rings,
    slice: fractionOf(region.slice),
    depthSlice: fractionOf(region.depthSlice),
  };
  const banded = region.mode === "band" && region.rails !== undefined;
  if (banded) {
    const rails = railsInFrame(region.rails, frame);
    if (!rails) return placement(true, noStitches());
    layBand(context, {
      rails,
      bandTranspose: typeof region.bandTranspose === "boolean" ? region.bandTranspose : undefined,
      bandFlipX: region.bandFlipX === true,
      asWornBandFlipX: region.asWornBandFlipX === true,
      asWornBandFlipY: region.asWornBandFlipY === true,
      fitBandRows: region.fitBandRows === true,
    });
  } else if (region.mode === "ring" && rings.length > 1) {
    layRing(context, fractionOf(region.arc) ?? FULL_ARC);
  } else {
    const projection = projectionTheta !== undefined ? region.projection : undefined;
    layRegion(context, {
      stretch: region.mode === "stretch",
      ...(projection
        ? {
            projection: {
              transpose: projection.transpose === true,
              flipX: projection.flipX === true,
              flipY: projection.flipY === true,
            },
          }
        : {}),
      sleeve: SLEEVES.includes(region.pieceId),
      topWaveAmplitude: Math.max(0, topWaveOf(region.topWave, frame)?.amplitude ?? 0),
    });
  }
  const stitches = context.sink.store();
  applyWaves(stitches.quads, frame, hemWaveOf(region.hemWave), topWaveOf(region.topWave, frame));
  return placement(false, stitches, {
    ribbed: chart.ribbed,
    ribAcross: chart.ribbed && (banded || region.ribAcross === true),
  });
}

const hemWaveOf = (wave: HemWave | undefined): HemWave | undefined =>
  wave && finite(wave.amplitude) && finite(wave.cycles) ? wave : undefined;

/** A wave along the top, with the width its waves are counted over; none without a width to count over. */
function topWaveOf(wave: TopWave | undefined, frame: Frame): Required<TopWave> | undefined {
  if (!wave || !finite(wave.amplitude) || !finite(wave.cycles)) return undefined;
  const width = finite(wave.width) && wave.width > 0 ? wave.width : frame.w;
  return width > 0 ? { amplitude: wave.amplitude, cycles: wave.cycles, width } : undefined;
}

/**
 * Scallops along the hem, rising towards the bottom edge, and waves along
 * the top, sinking towards the top edge; every quad corner moves up or down.
 */
function applyWaves(quads: Float32Array, frame: Frame, hem: HemWave | undefined, top: Required<TopWave> | undefined) {
  if (!hem && !top) return;
  const { w, h } = frame;
  for (let i = 0; i < quads.length; i += 2) {
    const x = quads[i];
    const y = quads[i + 1];
    const u = w > 0 ? (x + w / 2) / w : 0;
    const v = h > 0 ? (h / 2 - y) / h : 0;
    let moved = y;
    if (hem) {
      const scallop = (1 - Math.cos(2 * Math.PI * hem.cycles * u)) / 2;
      moved += hem.amplitude * scallop * (hem.uniform === true ? 1 : Math.sin(Math.PI * u)) * v * v;
    }
    if (top) {
      const wave = (1 - Math.cos(2 * Math.PI * top.cycles * (x / top.width + 0.5))) / 2;
      moved -= top.amplitude * (1 - wave) * (1 - v) * (1 - v);
    }
    quads[i + 1] = moved;
  }
}
