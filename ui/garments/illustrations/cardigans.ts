// The men's cardigan as worn: sleeves at 45 degrees with their cuffs, the
// fronts shifted off the centre by half the band, the V bands and the band
// down the centre, the patch pockets, the hem rib and the buttons.
import type { GarmentInput } from "../framework";
import type { Point } from "../maths";
import {
  cardiganGeometry,
  cardiganInputs,
  mensCardiganEngine,
  MENS_CARDIGAN_TABLE,
  type CardiganGeometry,
} from "../engines";
import { hemTrapezoid, setInSleeves } from "./mens-pullover";
import { bandBetween, boundsOf, mirrorX, neckAcross, raised } from "./shapes";
import type { Illustration, IllustrationButton, IllustrationRegion } from "./types";

/** The buttons' diameter on a cardigan without a hood. */
const BUTTON = 0.625;

/** The drafted pieces and geometry of an input the engine accepts; its first error thrown otherwise. */
export function cardiganBlock(input: GarmentInput) {
  const draft = mensCardiganEngine.draft(input);
  // A drafted input has a size of the table.
  const inputs = cardiganInputs(input, false)!;
  return { draft, inputs, g: cardiganGeometry(inputs) as CardiganGeometry };
}

/** The drawing of a men's cardigan, front view; the engine's first error is thrown for an input it refuses. */
export function mensCardiganIllustration(input: GarmentInput): Illustration {
  const { draft, inputs, g } = cardiganBlock(input);
  const { bandWidth, hemHeight } = MENS_CARDIGAN_TABLE.constants;
  const lift = hemHeight;
  const half = bandWidth / 2;
  const f = draft.finished;
  const arm = raised(g.armhole.arm, lift);
  const sleeves = setInSleeves(g, lift, f.H);
  const top = g.yHps + lift;
  const vPoint = g.vPoint + lift;
  const front: Point[] = [[half, lift], [g.E, lift], ...arm, [g.A2, top], [half, vPoint]];
  // The V band lies on the front's V edge, on the side towards the centre.
  const nx = -g.vDepth / g.vEdge;
  const ny = g.vRun / g.vEdge;
  const vBand: Point[] = [
    [half, vPoint],
    [g.A2, top],
    [g.A2 + nx * bandWidth, top + ny * bandWidth],
    [half + nx * bandWidth, vPoint + ny * bandWidth],
  ];
  const backNeck = neckAcross(g.backNeck, top);
  const regions: IllustrationRegion[] = [
    ...sleeves.regions,
    {
      id: "back",
      section: "body",
      pieceId: "back",
      outline: [[-g.A2, top], ...backNeck.slice(1, -1), [g.A2, top], [0, vPoint]],
    },
    { id: "hem", section: "hem", pieceId: "hem_rib", outline: hemTrapezoid(f.F / 2, g.E, lift) },
    { id: "body_-1", section: "body", pieceId: "front_right", outline: mirrorX(front) },
    { id: "body_1", section: "body", pieceId: "front_left", outline: front },
    {
      id: "neck_band",
      section: "frontBand",
      pieceId: "front_neck_band",
      outline: bandBetween(backNeck, raised(backNeck, bandWidth)),
    },
    { id: "v_band_-1", section: "frontBand", pieceId: "front_neck_band", outline: mirrorX(vBand) },
    { id: "v_band_1", section: "frontBand", pieceId: "front_neck_band", outline: vBand },
    {
      id: "front_band",
      section: "frontBand",
      pieceId: "front_neck_band",
      outline: [
        [-half, 0],
        [half, 0],
        [half, vPoint],
        [-half, vPoint],
      ],
    },
  ];
  const pocket = draft.pieces.find((piece) => piece.id === "front_left")?.matchPoints.optional_patch_pocket;
  if (inputs.pockets && pocket && typeof pocket === "object" && "centre" in pocket) {
    const [cx, cy] = (pocket as { centre: Point }).centre;
    const x0 = half + cx - f.L / 2;
    const y0 = lift + cy - f.M / 2;
    const patch: Point[] = [
      [x0, y0],
      [x0 + f.L, y0],
      [x0 + f.L, y0 + f.M],
      [x0, y0 + f.M],
    ];
    regions.push(
      { id: "pocket_-1", section: "pockets", pieceId: "patch_pocket", copy: 0, outline: mirrorX(patch) },
      { id: "pocket_1", section: "pockets", pieceId: "patch_pocket", copy: 1, outline: patch },
    );
  }
  const band = draft.pieces.find((piece) => piece.id === "front_neck_band");
  const perInch = band ? band.gauge.stitchesPer4in / 4 : 1;
  const buttons: IllustrationButton[] = (band?.cardiganBand?.holeStarts ?? []).map((start) => ({
    centre: [0, start / perInch],
    diameter: BUTTON,
  }));
  return {
    status: "illustration",
    view: "front",
    regions,
    seams: sleeves.seams,
    buttons,
    finished: f,
    bounds: boundsOf(regions.flatMap((region) => [region.outline, ...(region.holes ?? [])])),
  };
}
