// The gauge dialog's state and the rules it follows: where the markers
// start, the photo's scale as the markers stand, the counts the user types
// and the gauge they give. Typed numbers are read from their text and
// checked before any arithmetic sees them.
import type { Point } from "../../../base/page-geometry";
import type { Craft } from "../../../base/vocabulary";
import { defaultGaugeByCraft, isKnitCraft, type Gauge, type Units } from "../../../document";
import {
  gaugeFromCounts,
  scaleFromCard,
  scaleFromPoints,
  swatchYardsPerCell,
  type CountFabric,
  type CountReading,
  type GaugeResult,
  type GaugeSettings,
  type RulerReading,
  type RulerUnit,
  type SwatchBox,
} from "../../../vision";

export const MM_PER_INCH = 25.4;

export type GaugeStep = "photo" | "scale" | "count";
export type GaugeReference = "ruler" | "card";
export type Corners = readonly [Point, Point, Point, Point];
export type MarkerPair = readonly [Point, Point];

export interface CountReadings {
  readonly stitches: CountReading | null;
  readonly rows: CountReading | null;
}

export interface GaugeState {
  readonly step: GaugeStep;
  /** The working picture's size; none before a photo. */
  readonly size: { readonly width: number; readonly height: number } | null;
  readonly reference: GaugeReference;
  readonly unit: RulerUnit;
  /** The typed distance between the ruler markers. */
  readonly distance: string;
  readonly ruler: MarkerPair;
  readonly corners: Corners;
  readonly rulerFound: boolean;
  /** What the newest request is doing, while it runs. */
  readonly busy: "ruler" | "stitches" | null;
  readonly failed: string | null;
  /** The scale the last count was made with. */
  readonly countedScale: number | null;
  /** The swatch the reader found; none when it found none. */
  readonly box: SwatchBox | null;
  readonly readings: CountReadings | null;
  readonly stitchMarks: MarkerPair;
  readonly rowMarks: MarkerPair;
  readonly stitchCount: string;
  readonly rowCount: string;
  /** The counts in the fields came from the readings. */
  readonly suggested: boolean;
  /** The yarn a swatch used: shown, how much (yards, or metres for a metric chart), its width and height (inches or centimetres). */
  readonly yarnOpen: boolean;
  readonly yarnUsed: string;
  readonly swatchWidth: string;
  readonly swatchHeight: string;
}

const ORIGIN: MarkerPair = [
  { x: 0, y: 0 },
  { x: 0, y: 0 },
];

export function initialGaugeState(units: Units): GaugeState {
  return {
    step: "photo",
    size: null,
    reference: "ruler",
    unit: units === "metric" ? "cm" : "in",
    distance: "2",
    ruler: ORIGIN,
    corners: [...ORIGIN, ...ORIGIN],
    rulerFound: false,
    busy: null,
    failed: null,
    countedScale: null,
    box: null,
    readings: null,
    stitchMarks: ORIGIN,
    rowMarks: ORIGIN,
    stitchCount: "",
    rowCount: "",
    suggested: false,
    yarnOpen: false,
    yarnUsed: "",
    swatchWidth: "",
    swatchHeight: "",
  };
}

/** The chart's word for what goes across, and the fabric the rows are counted in. */
export function craftCounting(craft: Craft): {
  readonly stitchesWord: "tiles" | "stitches";
  readonly fabric: CountFabric;
} {
  return {
    stitchesWord: craft === "c2c" ? "tiles" : "stitches",
    fabric: isKnitCraft(craft) ? "knit" : craft === "weaving" ? "other" : "crochet",
  };
}

/** A centred card shape: 45 % of the shorter side wide, as high as an ID-1 card is for that width. */
export function centredCard(width: number, height: number): Corners {
  const w = 0.45 * Math.min(width, height);
  const h = (w * 53.98) / 85.6;
  const x = (width - w) / 2;
  const y = (height - h) / 2;
  return [
    { x, y },
    { x: x + w, y },
    { x: x + w, y: y + h },
    { x, y: y + h },
  ];
}

/** A new photo of `width` × `height`: what was measured before is gone, the ruler is being looked for. */
export function withNewPhoto(s: GaugeState, width: number, height: number): GaugeState {
  return {
    ...s,
    size: { width, height },
    busy: "ruler",
    failed: null,
    countedScale: null,
    box: null,
    readings: null,
    stitchCount: "",
    rowCount: "",
    suggested: false,
  };
}

/** The ruler's reading taken (or none found): the markers placed, the card reset, on to the scale. */
export function withRuler(s: GaugeState, reading: RulerReading | null): GaugeState {
  const { width, height } = s.size!;
  const found: Partial<GaugeState> = reading
    ? { ruler: [reading.a, reading.b], unit: reading.unit, distance: String(reading.distance) }
    : {
        ruler: [
          { x: 0.2 * width, y: 0.12 * height },
          { x: 0.5 * width, y: 0.12 * height },
        ],
      };
  return {
    ...s,
    ...found,
    rulerFound: reading !== null,
    corners: centredCard(width, height),
    busy: null,
    step: "scale",
  };
}

/** A positive number typed with a point or a comma; null for anything else. */
export function typedLength(text: string): number | null {
  const trimmed = text.trim().replace(",", ".");
  if (!/^\d*\.?\d+$|^\d+\.$/.test(trimmed)) return null;
  const n = Number(trimmed);
  return Number.isFinite(n) && n > 0 ? n : null;
}

/** A whole count above 0 typed as digits; null otherwise. */
export function typedCount(text: string): number | null {
  if (!/^\d{1,6}$/.test(text)) return null;
  const n = Number(text);
  return n > 0 ? n : null;
}

export const digitsOnly = (text: string): string => text.replace(/\D+/g, "");

const gap = (a: Point, b: Point): number => Math.hypot(b.x - a.x, b.y - a.y);

/** The ruler markers are this many picture pixels apart or closer: too close to measure. */
export const MIN_MARKER_GAP = 8;

export const markersTooClose = (s: GaugeState): boolean => gap(s.ruler[0], s.ruler[1]) <= MIN_MARKER_GAP;

export interface PhotoScale {
  readonly pxPerMm: number | null;
  /** Card only: the card's sides look tilted. */
  readonly tilted: boolean;
}

/** The photo's scale from the reference as it stands. */
export function photoScale(s: GaugeState, settings: GaugeSettings): PhotoScale {
  if (s.reference === "card") {
    const card = scaleFromCard(s.corners);
    const pxPerMm = card && Number.isFinite(card.pxPerMm) && card.pxPerMm > 0 ? card.pxPerMm : null;
    return { pxPerMm, tilted: card !== null && card.aspectError * 100 > settings.tiltPercent };
  }
  const distance = typedLength(s.distance);
  const pxPerMm = distance === null ? null : scaleFromPoints(s.ruler[0], s.ruler[1], distance, s.unit);
  return { pxPerMm: pxPerMm !== null && Number.isFinite(pxPerMm) ? pxPerMm : null, tilted: false };
}

export const canCount = (s: GaugeState, scale: PhotoScale): boolean =>
  scale.pxPerMm !== null && (s.reference === "card" || !markersTooClose(s)) && s.busy === null;

/** The last count still stands: it was made with a scale within 0.5 % of this one. */
export const countStands = (s: GaugeState, pxPerMm: number): boolean =>
  s.readings !== null && s.countedScale !== null && Math.abs(s.countedScale / pxPerMm - 1) <= 0.005;

/** The box counted in when none was found: from 20 % across and 30 % down, 60 % of each side. */
export function fallbackBox(width: number, height: number): SwatchBox {
  return { x: 0.2 * width, y: 0.3 * height, width: 0.6 * width, height: 0.6 * height };
}

/** The counts taken: markers on the readings' first and last ticks (else 15 % and 85 % of the box), counts suggested. */
export function withCounts(
  s: GaugeState,
  found: SwatchBox | null,
  readings: CountReadings,
  pxPerMm: number,
  suggest: boolean,
  metric: boolean,
): GaugeState {
  const box = found ?? fallbackBox(s.size!.width, s.size!.height);
  const midY = box.y + box.height / 2;
  const midX = box.x + box.width / 2;
  const { stitches, rows } = readings;
  const count = (r: CountReading | null) => (suggest && r ? String(r.count) : "");
  const side = (pixels: number) => (pixels / pxPerMm / (metric ? 10 : MM_PER_INCH)).toFixed(1);
  return {
    ...s,
    busy: null,
    box: found,
    readings,
    countedScale: pxPerMm,
    stitchMarks: stitches
      ? [stitches.a, stitches.b]
      : [
          { x: box.x + 0.15 * box.width, y: midY },
          { x: box.x + 0.85 * box.width, y: midY },
        ],
    rowMarks: rows
      ? [rows.a, rows.b]
      : [
          { x: midX, y: box.y + 0.15 * box.height },
          { x: midX, y: box.y + 0.85 * box.height },
        ],
    stitchCount: count(stitches),
    rowCount: count(rows),
    suggested: suggest && (stitches !== null || rows !== null),
    swatchWidth: side(box.width),
    swatchHeight: side(box.height),
    step: "count",
  };
}

/** The gauge the typed counts give over the markers at this scale; null until both counts are typed. */
export function countedGauge(s: GaugeState, pxPerMm: number | null): GaugeResult | null {
  const stitches = typedCount(s.stitchCount);
  const rows = typedCount(s.rowCount);
  if (pxPerMm === null || stitches === null || rows === null) return null;
  return gaugeFromCounts({
    pxPerMm,
    stitches,
    stitchSpan: gap(...s.stitchMarks),
    rows,
    rowSpan: gap(...s.rowMarks),
  });
}

/**
 * Yards per chart cell from the yarn the swatch used, over the cells the
 * swatch holds at the measured gauge; null until all three values are typed
 * above 0.
 */
export function swatchYarn(s: GaugeState, measured: GaugeResult, base: Gauge, metric: boolean): number | null {
  const used = typedLength(s.yarnUsed);
  const width = typedLength(s.swatchWidth);
  const height = typedLength(s.swatchHeight);
  if (used === null || width === null || height === null) return null;
  const inches = metric ? 1 / 2.54 : 1;
  return swatchYardsPerCell(
    {
      widthIn: width * inches,
      heightIn: height * inches,
      stitchesPer4in: measured.stitchesPer4in,
      rowsPer4in: measured.rowsPer4in,
      cellStitches: base.cellStitches,
      cellRows: base.cellRows,
    },
    { yarnUsed: used, unit: metric ? "meters" : "yards" },
  );
}

const FALLBACK_GAUGE: Gauge = { stitchesPer4in: 16, rowsPer4in: 18, cellStitches: 1, cellRows: 1 };

/** The chart's gauge, else its craft's default, else 16 × 18 per 4 in with one stitch and row a cell. */
export const baseGauge = (gauge: Gauge | undefined, craft: Craft): Gauge =>
  gauge ?? defaultGaugeByCraft(craft) ?? FALLBACK_GAUGE;

const hundredths = (n: number): number => Math.round(n * 100) / 100;

/** The gauge to set: the base's cells with the measured stitches and rows (to two decimals) and yards per cell when worked out. */
export function gaugeToSet(base: Gauge, measured: GaugeResult, yardsPerCell: number | null): Gauge {
  return {
    ...base,
    stitchesPer4in: hundredths(measured.stitchesPer4in),
    rowsPer4in: hundredths(measured.rowsPer4in),
    ...(yardsPerCell !== null ? { yardsPerCell } : {}),
  };
}
