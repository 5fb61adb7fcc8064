// How much yarn each colour of a drafted garment needs: always a range, low
// to high, in yards, metres and grams, with the skeins that cover the low
// and the skeins to buy. Nothing is weighed; every figure follows from the
// draft's stitches (or areas) and the family's assumptions.
import { polygonArea } from "../maths";
import { CARDIGANS, isHat, isLoungePants, isPoncho, SCARVES, type DraftPiece, type GarmentDraft } from "../framework";
import { resolveSectionColors, type GarmentColor, type GarmentColorChoices, type GarmentColors } from "../charts";
import { CHILDREN_GARMENTS, yarnAssumptionsFor, type Skein } from "./assumptions";

export interface YarnOverrides {
  readonly inchesPerStitchLow?: number;
  readonly inchesPerStitchHigh?: number;
  readonly wastePercent?: number;
  readonly skein?: Skein;
}

export interface ColorYarn {
  readonly color: GarmentColor;
  readonly stitches: number;
  readonly yardsLow: number;
  readonly yardsHigh: number;
  readonly metersLow: number;
  readonly metersHigh: number;
  readonly gramsLow: number;
  readonly gramsHigh: number;
  readonly skeinsAtLeast: number;
  readonly skeinsToBuy: number;
}

export interface GarmentYarnEstimate {
  readonly perColor: readonly ColorYarn[];
  readonly totalStitches: number;
  readonly totalYardsLow: number;
  readonly totalYardsHigh: number;
  readonly totalKgLow: number;
  readonly totalKgHigh: number;
  readonly skeinsAtLeast: number;
  readonly skeinsToBuy: number;
  /** Hats: what to buy at least, the larger of the estimate and the published patterns. */
  readonly shoppingYards?: number;
  readonly assumptions: {
    readonly inchesPerStitchLow: number;
    readonly inchesPerStitchHigh: number;
    readonly wastePercent: number;
    readonly skein: Skein;
    readonly gaugeAreaFactor: number;
    readonly wastePercentLow?: number;
    readonly wastePercentHigh?: number;
    readonly method?: "ponchoMixedStitches";
    readonly bodyYardsPerSquareInch?: { readonly low: number; readonly high: number };
  };
}

const YARDS_TO_METERS = 0.9144;
const TOLERANCE = 1e-9;

/** The section of stitch `s` of piece row `r`: its lettering cell, else its column. */
function sectionAt(piece: DraftPiece, r: number, s: number): string {
  const lettered = piece.sectionByCell?.[r]?.[s];
  return lettered ? lettered : piece.sectionByColumn[s];
}

/** Calls `visit` with the section of every stitch of the piece. */
function forEachStitch(piece: DraftPiece, visit: (section: string) => void): void {
  piece.intervals.forEach((row, r) => {
    for (const [start, end] of row) for (let s = start; s < end; s++) visit(sectionAt(piece, r, s));
  });
}

/** The garment's colours and the stitches of each, by key; every colour is listed, used or not. */
export function countSectionStitches(
  draft: GarmentDraft,
  choices: GarmentColorChoices,
): { resolved: GarmentColors; stitches: Map<number, number> } {
  const resolved = resolveSectionColors(draft.sections, choices);
  const stitches = new Map(resolved.colors.map((color) => [color.key, 0]));
  const add = (section: string, count: number) => {
    const key = resolved.keyOfSection[section];
    if (key !== undefined) stitches.set(key, (stitches.get(key) ?? 0) + count);
  };
  for (const piece of draft.pieces) {
    forEachStitch(piece, (section) => add(section, piece.qty));
    if (piece.bustShaping) add(piece.section, piece.qty * piece.bustShaping.extraStitches);
    if (isLoungePants(draft.garmentId) && piece.id === "drawstring") add(piece.section, piece.qty * piece.baseStitches);
  }
  return { resolved, stitches };
}

const finite = (value: number | undefined) => value ?? 0;

/** Children's garments: each piece's area, shared among its columns' sections, by key. */
function childrenAreas(draft: GarmentDraft, colors: GarmentColors): Map<number, number> {
  const areas = new Map(colors.colors.map((color) => [color.key, 0]));
  for (const piece of draft.pieces) {
    const f = piece.finished;
    let area: number;
    if (piece.outline.length > 0) area = polygonArea(piece.outline);
    else if (piece.worked === "sideways") area = finite(f.height ?? f.width) * finite(f.length ?? f.circumference);
    else if (piece.worked === "folded") area = finite(f.length) * finite(f.finished_width) * 2;
    else area = finite(f.width) * finite(f.height);
    area *= piece.qty * (piece.backLoopOnly && piece.id !== "pocket_welt" ? 22 / 18 : 1);
    if (piece.cols === 0) continue;
    const share = area / piece.cols;
    for (const section of piece.sectionByColumn) {
      const key = colors.keyOfSection[section];
      if (key !== undefined) areas.set(key, (areas.get(key) ?? 0) + share);
    }
  }
  return areas;
}

/** Ponchos: low and high yards per key, stitch by stitch at each piece's own gauge. */
function ponchoYards(
  draft: GarmentDraft,
  colors: GarmentColors,
  overrides: YarnOverrides,
  rates: { low: number; high: number },
  waste: number,
): Map<number, { low: number; high: number }> {
  const sums = new Map(colors.colors.map((color) => [color.key, { low: 0, high: 0 }]));
  for (const piece of draft.pieces) {
    const { stitchesPer4in: s4, rowsPer4in: r4 } = piece.gauge;
    const squareInches = 16 / (s4 * r4);
    const dc = piece.stitch === "dc";
    const perStitch = (override: number | undefined, rate: number, inches: number) =>
      override !== undefined ? override / 36 : dc ? rate * squareInches : ((inches / 36) * 224) / (s4 * r4);
    const low = perStitch(overrides.inchesPerStitchLow, rates.low, 1.9) * piece.qty * (1 + waste / 100);
    const high = perStitch(overrides.inchesPerStitchHigh, rates.high, 2.4) * piece.qty * (1 + waste / 100);
    forEachStitch(piece, (section) => {
      const sum = sums.get(colors.keyOfSection[section]);
      if (sum) {
        sum.low += low;
        sum.high += high;
      }
    });
  }
  return sums;
}

/** The whole number at or above x, a hair below it counting as x (never −0). */
const ceilWithin = (x: number) => Math.max(0, Math.ceil(x - TOLERANCE));
const positive = (value: number | undefined): value is number =>
  typeof value === "number" && Number.isFinite(value) && value > 0;

/** The yarn of a drafted garment, per colour and in total. */
export function estimateGarmentYarn(
  draft: GarmentDraft,
  choices: GarmentColorChoices = {},
  overrides: YarnOverrides = {},
): GarmentYarnEstimate {
  const id = draft.garmentId;
  const family = yarnAssumptionsFor(id);
  const scarf = SCARVES.has(id);
  const wrap = id === "wrap";
  const hat = isHat(id);
  const children = CHILDREN_GARMENTS.has(id);
  const { stitchesPer4in: spi4, rowsPer4in: rpi4 } = draft.gauge;
  const density = (spi4 * rpi4) / 16;
  const scarfDensity = wrap ? 14 : density;

  const stitchFamily = family.kind === "stitches" ? family : undefined;
  const low =
    overrides.inchesPerStitchLow ??
    (scarf ? 26.64 / scarfDensity : isLoungePants(id) ? 1.9 : (stitchFamily?.inchesPerStitchLow ?? 1.9));
  const high =
    overrides.inchesPerStitchHigh ??
    (scarf ? 34.92 / scarfDensity : isLoungePants(id) ? 2.4 : (stitchFamily?.inchesPerStitchHigh ?? 2.4));
  const waste = overrides.wastePercent ?? family.wastePercent;
  const skein = overrides.skein ?? family.skein;
  const ref = stitchFamily?.referenceGauge;
  const v = scarf
    ? wrap
      ? (4 / spi4 + 4 / rpi4) / (4 / 14 + 4 / 16)
      : 1
    : !ref
      ? 1
      : hat
        ? ref.stitchesPer4in / spi4
        : (ref.stitchesPer4in * ref.rowsPer4in) / (spi4 * rpi4);

  const { resolved, stitches } = countSectionStitches(draft, choices);
  const areas = children ? childrenAreas(draft, resolved) : undefined;
  const poncho =
    family.kind === "area"
      ? ponchoYards(draft, resolved, overrides, { low: family.rateLow, high: family.rateHigh }, waste)
      : undefined;

  const first = draft.pieces[0];
  const scarfArea = first ? Math.round(((first.cols * first.rows * 16) / (spi4 * rpi4)) * 10) / 10 : 0;
  const yards = (count: number, perStitch: number, scarfWaste: number) => {
    if (!scarf) return (count * perStitch * v * (1 + waste / 100)) / 36;
    if (count === 0) return 0;
    const gaugeShare = wrap ? (spi4 * rpi4) / 224 : 1;
    return Math.round(((scarfArea * perStitch * scarfDensity) / 36) * gaugeShare * v * (1 + scarfWaste / 100));
  };
  const fringe = scarf ? (draft.measurements.fringeYards ?? 0) : 0;
  /** A colour's skein: its yarn's own when it gives one, else the assumed skein. */
  const skeinOf = (color: GarmentColor): Skein => ({
    yards: positive(color.yarn?.yardsPerSkein) ? color.yarn.yardsPerSkein : skein.yards,
    grams: positive(color.yarn?.gramsPerSkein) ? color.yarn.gramsPerSkein : skein.grams,
  });
  const bodyKey = resolved.keyOfSection.body;

  const perColor = resolved.colors.map((color): ColorYarn => {
    const counted = stitches.get(color.key) ?? 0;
    const n = areas ? ((areas.get(color.key) ?? 0) * 18) / v : counted;
    let yardsLow = hat ? (n * low * v) / 36 : yards(n, low, overrides.wastePercent ?? 10);
    let yardsHigh = yards(n, high, overrides.wastePercent ?? 15);
    if (poncho) ({ low: yardsLow, high: yardsHigh } = poncho.get(color.key) ?? { low: 0, high: 0 });
    else if (children) [yardsLow, yardsHigh] = [yardsLow, yardsHigh].map((y) => ceilWithin(y / 10) * 10);
    else if (hat) [yardsLow, yardsHigh] = [yardsLow, yardsHigh].map((y) => Math.ceil(y / 5) * 5);
    if (color.key === bodyKey) [yardsLow, yardsHigh] = [yardsLow + fringe, yardsHigh + fringe];

    const { yards: skeinYards, grams: skeinGrams } = skeinOf(color);
    const skeinsAtLeast = ceilWithin(yardsLow / skeinYards);
    const coverHigh = ceilWithin(yardsHigh / skeinYards);
    let skeinsToBuy: number;
    if (children) skeinsToBuy = counted === 0 ? 0 : coverHigh + 1;
    else if (isLoungePants(id)) skeinsToBuy = coverHigh + 1;
    else if (id === "pullover-sweater-mens" || CARDIGANS.has(id) || hat || scarf || isPoncho(id))
      skeinsToBuy = coverHigh;
    else {
      const threshold = stitchFamily?.spareSkeinThreshold ?? 0.6;
      skeinsToBuy = yardsHigh <= skeinYards * threshold ? skeinsAtLeast : skeinsAtLeast + 1;
    }
    // Never fewer skeins than the high estimate needs: one spare on top of the low can fall short of it.
    if (!(children && counted === 0)) skeinsToBuy = Math.max(skeinsToBuy, coverHigh);
    return {
      color,
      stitches: counted,
      yardsLow,
      yardsHigh,
      metersLow: yardsLow * YARDS_TO_METERS,
      metersHigh: yardsHigh * YARDS_TO_METERS,
      gramsLow: (yardsLow * skeinGrams) / skeinYards,
      gramsHigh: (yardsHigh * skeinGrams) / skeinYards,
      skeinsAtLeast,
      skeinsToBuy,
    };
  });

  let shoppingYards: number | undefined;
  if (hat) {
    const totalHigh = perColor.reduce((sum, c) => sum + c.yardsHigh, 0);
    const published = stitchFamily?.publishedLow;
    shoppingYards = Math.max(totalHigh, published && Object.hasOwn(published, draft.size) ? published[draft.size] : 0);
    if (perColor.length === 1) {
      const only = perColor[0];
      perColor[0] = {
        ...only,
        skeinsToBuy: Math.max(only.skeinsToBuy, Math.ceil(shoppingYards / skeinOf(only.color).yards)),
      };
    }
  }

  const sum = (pick: (c: ColorYarn) => number) => perColor.reduce((total, c) => total + pick(c), 0);
  return {
    perColor,
    totalStitches: sum((c) => c.stitches),
    totalYardsLow: sum((c) => c.yardsLow),
    totalYardsHigh: sum((c) => c.yardsHigh),
    totalKgLow: sum((c) => c.gramsLow) / 1000,
    totalKgHigh: sum((c) => c.gramsHigh) / 1000,
    skeinsAtLeast: sum((c) => c.skeinsAtLeast),
    skeinsToBuy: sum((c) => c.skeinsToBuy),
    ...(shoppingYards !== undefined && { shoppingYards }),
    assumptions: {
      inchesPerStitchLow: low,
      inchesPerStitchHigh: high,
      wastePercent: waste,
      skein: { ...skein },
      gaugeAreaFactor: v,
      ...(scarf && { wastePercentLow: overrides.wastePercent ?? 10, wastePercentHigh: overrides.wastePercent ?? 15 }),
      ...(family.kind === "area" && {
        method: "ponchoMixedStitches" as const,
        bodyYardsPerSquareInch: { low: family.rateLow, high: family.rateHigh },
      }),
    },
  };
}
