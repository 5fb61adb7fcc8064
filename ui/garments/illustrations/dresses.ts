// The fit-and-flare dresses as worn, front or back: the skirt (the bell of
// the second revision drawn narrowing from 0.82 of its width at the hem to
// the whole at the waist, its hem waved), the bodice over it with one seam
// at the waist, and the neckband and armbands as bands along their edges.
import type { GarmentEngine, GarmentInput } from "../framework";
import { cosOfAngle, polylineLength, type Point } from "../maths";
import {
  dressBlockOf,
  dressInputs,
  girlsDressEngine,
  GIRLS_DRESS_TABLE,
  womensDressEngine,
  WOMENS_DRESS_TABLE,
  type DressTable,
} from "../engines";
import { mirrorX, offsetBand, raised, regionBounds } from "./shapes";
import type { Illustration, IllustrationRegion, IllustrationView } from "./types";

const DRESSES: ReadonlyMap<string, { engine: GarmentEngine; table: DressTable }> = new Map([
  [womensDressEngine.id, { engine: womensDressEngine, table: WOMENS_DRESS_TABLE }],
  [girlsDressEngine.id, { engine: girlsDressEngine, table: GIRLS_DRESS_TABLE }],
]);

/** The bell skirt's width at the hem to its drafted width, the hem's waves and their height. */
export const BELL_HEM_SCALE = 0.82;
const WAVES = 6;
const WAVE = 0.3;
const WAVE_POINTS = 48;

/** The drawing of a dress, front or back; the engine's first error is thrown for an input it refuses. */
export function dressIllustration(
  engineId: string,
  input: GarmentInput,
  view: IllustrationView = "front",
): Illustration {
  const dress = DRESSES.get(engineId);
  if (!dress) throw new Error(`Not a dress: ${engineId}`);
  const finished = dress.engine.finishedMeasurements(input);
  // The finished measurements validated the input.
  const inputs = dressInputs(dress.table, input)!;
  const block = dressBlockOf(inputs);
  const front = view === "front";
  const waistY = block.skirtHeight;
  let skirt: Point[] = block.skirtOutline.map(([x, y]) => [x, y]);
  if (inputs.bell) {
    const scale = (y: number) => BELL_HEM_SCALE + (1 - BELL_HEM_SCALE) * (y / waistY);
    const hem = (BELL_HEM_SCALE * block.hem) / 4;
    const wave = Array.from({ length: WAVE_POINTS - 1 }, (_, i): Point => {
      const x = -hem + (2 * hem * (i + 1)) / WAVE_POINTS;
      return [x, (WAVE * (1 - cosOfAngle((Math.PI * WAVES * (x + hem)) / hem))) / 2];
    });
    skirt = [...skirt.map(([x, y]): Point => [x * scale(y), y]), ...wave];
  }
  const neck = raised(front ? block.frontNeck : block.backNeck, waistY);
  const frontShare =
    polylineLength(block.frontNeck) / (polylineLength(block.frontNeck) + polylineLength(block.backNeck));
  const neckband = offsetBand(neck, -block.band);
  const arm = offsetBand(raised(block.armhole, waistY), block.band);
  const armSlice: [number, number] = front ? [0, 0.5] : [0.5, 1];
  const regions: IllustrationRegion[] = [
    { id: "skirt", section: "skirt", pieceId: front ? "skirt_front" : "skirt_back", copy: 0, outline: skirt },
    {
      id: "bodice",
      section: "body",
      pieceId: front ? "dress_front" : "dress_back",
      copy: 0,
      outline: raised(front ? block.frontOutline : block.backOutline, waistY),
    },
    {
      id: "neckband",
      section: "neckband",
      pieceId: "dress_neckband",
      outline: neckband.outline,
      rails: neckband.rails,
      slice: front ? [0, frontShare] : [frontShare, 1],
    },
    {
      id: "armband_1",
      section: "armbands",
      pieceId: "dress_armband",
      copy: 0,
      outline: arm.outline,
      rails: arm.rails,
      slice: armSlice,
    },
    {
      id: "armband_-1",
      section: "armbands",
      pieceId: "dress_armband",
      copy: 1,
      outline: mirrorX(arm.outline),
      rails: [mirrorX(arm.rails[0]), mirrorX(arm.rails[1])],
      slice: armSlice,
    },
  ];
  const shoulder = block.armhole[block.armhole.length - 1];
  return {
    status: "illustration",
    view,
    regions,
    seams: [
      [
        [-block.waist / 4, waistY],
        [block.waist / 4, waistY],
      ],
    ],
    landmarks: {
      waistY,
      bustY: waistY + block.bustLine,
      underarmY: waistY + block.underarm,
      hipY: waistY - inputs.measurements.hipDepth,
      topY: waistY + block.bodiceHeight,
      bustHalf: block.bust / 4,
      waistHalf: block.waist / 4,
      shoulderY: waistY + shoulder[1],
      shoulderHalf: block.halfShoulder,
    },
    finished,
    bounds: regionBounds(regions),
  };
}
