// A hat's geometry: the body's stitches and the crown grown on six spokes
// to the full count, the height and the body's rounds, the brim's rows and
// join, the earflaps and the edging round, and the profile the drawings
// follow. Counts round half up; lengths to the quarter inch round their
// quarters half up.
import { round3, roundHalfUp, roundToQuarter, seriesCos, seriesSin, type Point } from "../../maths";
import type { CheckedHatInputs } from "./inputs";
import { EARFLAP_ID, HAT_TABLE, SLOUCHY_ID } from "./table";

const quarter = (x: number) => roundToQuarter(x, (quarters) => roundHalfUp(quarters));

/** T spread over n parts as evenly as whole parts allow: part i is round(T (i + 1) / n) − round(T i / n). */
export function evenSpread(total: number, parts: number): number[] {
  return Array.from(
    { length: Math.max(0, parts) },
    (_, i) => roundHalfUp((total * (i + 1)) / parts) - roundHalfUp((total * i) / parts),
  );
}

export interface HatEarflaps {
  /** Stitches across the top of a flap, and its rows with the stitches of each. */
  readonly width: number;
  readonly length: number;
  readonly rows: number;
  readonly widths: readonly number[];
  /** Body stitches under the first and the second flap, counted from the centre-back marker. */
  readonly first: number;
  readonly last: number;
  readonly mirrorFirst: number;
  readonly mirrorLast: number;
  readonly gapAtBack: number;
  /** Stitches of the edging round along each side of a flap, and the whole edging round. */
  readonly sideStitches: number;
  readonly edgingStitches: number;
}

export interface HatBrim {
  readonly ratio: number;
  readonly length: number;
  /** Stitches of each row (across the brim's height, twice it when folded) and its rows, always even. */
  readonly width: number;
  readonly rows: number;
  /** Body stitches taken at each join, one join every second row. */
  readonly advances: readonly number[];
}

export interface HatGeometry {
  readonly circumference: number;
  readonly bodyStitches: number;
  readonly fullCrown: number;
  readonly height: number;
  readonly brimHeight: number;
  readonly slouchAllowance: number;
  /** The body's rounds from the crown down (the earflap hat's edging round not among them). */
  readonly rounds: number;
  /** Stitches of each round of the crown: 6 more a round at most, never fewer, ending at the full count. */
  readonly crown: readonly number[];
  /** False when a flat crown would need more rounds than any hat has (its rounds are then empty). */
  readonly crownFits: boolean;
  /** Stitches of every round of the body, or nothing when the crown runs past its rounds. */
  readonly bodyCounts: readonly number[];
  readonly straightRounds: number;
  readonly brim?: HatBrim;
  readonly earflaps?: HatEarflaps;
  /** The half section of the hat as worn, from the crown's centre down to the lower edge, in inches. */
  readonly profile: readonly Point[];
}

/** A round aimed at `target` stitches: a multiple of 6, at most 6 more than the last round, never fewer, never above full. */
function crownRound(target: number, last: number | undefined, full: number): number {
  const spokes = HAT_TABLE.rules.spokes;
  const from = last ?? spokes;
  return Math.min(
    full,
    last === undefined ? spokes : last + spokes,
    Math.max(spokes * roundHalfUp(target / spokes), from),
  );
}

/** A flat crown: each round aims at the circle's circumference at its radius; nothing past the round limit. */
function flatCrown(full: number, spi: number, rpi: number): number[] | undefined {
  const counts: number[] = [];
  while (counts.length === 0 || counts[counts.length - 1] < full) {
    if (counts.length === HAT_TABLE.rules.maxCrownRounds) return undefined;
    const e = counts.length + 1;
    counts.push(crownRound(2 * Math.PI * (e / rpi) * spi, counts[counts.length - 1], full));
  }
  return counts;
}

/** A domed crown: a quarter circle of the body's radius, then six more a round up to the full count. */
function domedCrown(full: number, circumference: number, rpi: number): number[] {
  const r = circumference / (2 * Math.PI);
  const turns = roundHalfUp((circumference / 4) * rpi);
  const counts: number[] = [];
  for (let t = 1; t <= turns; t++) {
    const angle = Math.min(t / rpi / r, Math.PI / 2);
    counts.push(crownRound(full * seriesSin(angle), counts[counts.length - 1], full));
  }
  let last = counts[counts.length - 1];
  while (last === undefined || last < full) {
    last = last === undefined ? Math.min(full, HAT_TABLE.rules.spokes) : Math.min(full, last + HAT_TABLE.rules.spokes);
    counts.push(last);
  }
  return counts;
}

function hatBrim(inputs: CheckedHatInputs, u: number, brimHeight: number): HatBrim {
  const { rules } = HAT_TABLE;
  const h = inputs.head;
  const ratio = Math.min(
    rules.brimRatioMax,
    Math.max(rules.brimRatioMin, Math.ceil((inputs.size.to / (h * 1.22)) * 100 - 1e-9) / 100),
  );
  const length = ratio * h;
  const width = Math.max(3, roundHalfUp(brimHeight * (inputs.folded ? 2 : 1) * inputs.spi));
  const rows = 2 * roundHalfUp((length * inputs.ribRpi) / 2);
  return { ratio, length, width, rows, advances: evenSpread(u, rows / 2) };
}

function hatEarflaps(inputs: CheckedHatInputs, u: number): HatEarflaps {
  const { rules, ratios } = HAT_TABLE;
  const h = inputs.head;
  const quarterRound = Math.floor(u / 4);
  const width = Math.min(
    Math.max(rules.flapMinWidth, roundHalfUp((ratios.earBreadth * h + rules.flapWidthMargin) * inputs.spi)),
    quarterRound - 4,
  );
  const length = ratios.earLength * h + rules.flapLengthMargin;
  const rows = Math.max(Math.floor(width / 2), roundHalfUp(length * inputs.rpi));
  const widths = [width];
  for (const step of evenSpread(width - 1, rows - 1)) widths.push(widths[widths.length - 1] - step);
  const last = quarterRound - rules.flapOffset;
  const first = last - width + 1;
  const sideStitches = roundHalfUp((inputs.spi / inputs.rpi) * (rows - 1));
  return {
    width,
    length,
    rows,
    widths,
    first,
    last,
    mirrorFirst: u + 1 - last,
    mirrorLast: u + 1 - first,
    gapAtBack: 2 * (quarterRound - (rules.flapOffset + width)),
    sideStitches,
    edgingStitches: u - 2 * width + 2 * (2 * sideStitches + rules.tipStitches),
  };
}

function hatProfile(
  g: Pick<HatGeometry, "circumference" | "crown" | "straightRounds" | "brimHeight">,
  inputs: CheckedHatInputs,
): Point[] {
  const { rpi } = inputs;
  const r = g.circumference / (2 * Math.PI);
  const points: Point[] = [];
  if (inputs.crown === "flat") {
    points.push([0, 0], [g.crown.length / rpi, 0]);
  } else {
    for (let t = 0; t <= g.crown.length; t++) {
      const a = Math.min(t / rpi / r, Math.PI / 2);
      points.push([r * seriesSin(a), -r * (1 - seriesCos(a))]);
    }
  }
  const crownEnd = inputs.crown === "flat" ? 0 : points[points.length - 1][1];
  const bodyEnd = crownEnd - g.straightRounds / rpi;
  points.push([r, bodyEnd]);
  if (g.brimHeight > 0) points.push([r, bodyEnd - g.brimHeight]);
  // Adding 0 turns the −0 of a point on an axis into 0.
  return points.map(([x, y]) => [round3(x) + 0, round3(y) + 0]);
}

/** The geometry of inputs validation has accepted. */
export function hatGeometry(inputs: CheckedHatInputs): HatGeometry {
  const { rules, ratios } = HAT_TABLE;
  const h = inputs.head;
  const slouchy = inputs.hat === SLOUCHY_ID;
  const earflap = inputs.hat === EARFLAP_ID;
  const circumference = h * (slouchy ? rules.slouchBody : 1 - HAT_TABLE.fitFractions[inputs.fit]);
  const u = roundHalfUp(circumference * inputs.spi);
  const fullCrown = rules.spokes * Math.floor(u / rules.spokes);
  const f = h / 4 + Math.max(0, ratios.tragion * h - h / (2 * Math.PI));
  const slouchAllowance = slouchy ? quarter(rules.slouchExtra * h) : 0;
  const height = earflap ? quarter(f) : quarter(f + rules.earDrop * ratios.earLength * h) + slouchAllowance;
  const brimHeight = earflap
    ? 0
    : Math.min(rules.brimMax, Math.max(rules.brimMin, quarter(rules.brimHeightFraction * h)));
  const rounds = roundHalfUp((height - brimHeight) * inputs.rpi);
  const grown =
    inputs.crown === "flat"
      ? flatCrown(fullCrown, inputs.spi, inputs.rpi)
      : domedCrown(fullCrown, circumference, inputs.rpi);
  const crown = grown ?? [];
  const bodyRounds = earflap ? rounds - 1 : rounds;
  const straightRounds = bodyRounds - crown.length;
  const bodyCounts = straightRounds > 0 ? [...crown, ...Array.from({ length: straightRounds }, () => u)] : [];
  const geometry = { circumference, crown, straightRounds, brimHeight };
  return {
    circumference,
    bodyStitches: u,
    fullCrown,
    height,
    brimHeight,
    slouchAllowance,
    rounds,
    crown,
    crownFits: grown !== undefined,
    bodyCounts,
    straightRounds,
    ...(earflap ? { earflaps: hatEarflaps(inputs, u) } : { brim: hatBrim(inputs, u, brimHeight) }),
    profile: hatProfile(geometry, inputs),
  };
}
