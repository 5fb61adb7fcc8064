// The skirts as worn, front or back: the top panel (the A-line and pencil
// from the block's quarter widths row by row, the tiered eased by a
// smoothstep from the waist to the hip), the tiered skirt's two tiers, and
// the waistband above.
import type { GarmentEngine, GarmentInput } from "../framework";
import { smoothstep, type Point } from "../maths";
import {
  checkedSkirtInputs,
  girlsSkirtEngine,
  quarterWidth,
  skirtGeometry,
  skirtInputs,
  womensSkirtEngine,
  type SkirtId,
} from "../engines";
import { mirrorX, rectangle, regionBounds } from "./shapes";
import type { Illustration, IllustrationRegion, IllustrationView } from "./types";

const SKIRTS: ReadonlyMap<string, GarmentEngine> = new Map([womensSkirtEngine, girlsSkirtEngine].map((e) => [e.id, e]));

/** Points down each side of a shaped panel. */
const SIDE_STEPS = 24;
/** How much narrower a tier is drawn at its gathered top. */
const TIER_TOP = 0.92;

/** The drawing of a skirt, front or back; the engine's first error is thrown for an input it refuses. */
export function skirtIllustration(
  engineId: string,
  input: GarmentInput,
  view: IllustrationView = "front",
): Illustration {
  const engine = SKIRTS.get(engineId);
  if (!engine) throw new Error(`Not a skirt: ${engineId}`);
  const finished = engine.finishedMeasurements(input);
  // The finished measurements validated the input.
  const inputs = checkedSkirtInputs(skirtInputs(engineId as SkirtId, input)!);
  const g = skirtGeometry(inputs);
  const { spi, rpi } = inputs;
  const waistY = g.rows / rpi;
  const topY = waistY + g.bandHeight;
  const hipY = waistY - g.hipRows / rpi;
  const panelBottom = waistY - g.topRows / rpi;
  const half = (depth: number) =>
    g.tierRows
      ? (g.waist + (g.hip - g.waist) * smoothstep(Math.min(1, depth / g.hipRows))) / spi
      : quarterWidth(g, Math.min(depth, g.topRows - 1)) / spi;
  const side: Point[] = Array.from({ length: SIDE_STEPS + 1 }, (_, k): Point => {
    const depth = (g.topRows * (SIDE_STEPS - k)) / SIDE_STEPS;
    return [half(depth), waistY - depth / rpi];
  });
  const id = view === "back" ? "skirt_back" : "skirt_front";
  const regions: IllustrationRegion[] = [
    { id, section: "body", pieceId: id, outline: [...mirrorX(side).reverse(), ...side] },
  ];
  const seams: Point[][] = [];
  if (g.tierRows) {
    let top = panelBottom;
    for (const [tier, rows, count] of [
      [2, g.tierRows[0], g.tier2],
      [3, g.tierRows[1], g.tier3],
    ] as const) {
      const w = count / (2 * spi);
      const bottom = top - rows / rpi;
      const outline: Point[] = [
        [-w, bottom],
        [w, bottom],
        [TIER_TOP * w, top],
        [-TIER_TOP * w, top],
      ];
      regions.push({ id: `skirt_tier_${tier}`, section: "body", pieceId: `skirt_tier${tier}`, outline });
      seams.push([outline[3], outline[2]]);
      top = bottom;
    }
  }
  if (view === "back" && g.slitRows > 0) {
    seams.push([
      [0, 0],
      [0, g.slitRows / rpi],
    ]);
  }
  const band = g.waist / spi;
  regions.push({
    id: "skirt_waistband",
    section: "waistband",
    pieceId: "skirt_waistband",
    outline: rectangle(-band, waistY, band, topY),
  });
  return {
    status: "illustration",
    view,
    regions,
    seams,
    landmarks: { topY, waistY, waistHalf: band, hipY, hipHalf: g.hip / spi, hemY: 0 },
    finished,
    bounds: regionBounds(regions),
  };
}
