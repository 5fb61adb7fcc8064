// How each record's drawing is built, and the preview's rules over it: a
// part's highlight, and a right sleeve coloured on its own.
import { mensJacketEngine } from "../engines";
import type { GarmentInput } from "../framework";
import type { IllustrationView } from "../illustrations";
import type { Point } from "../maths";
import {
  childrensLayers,
  dressLayers,
  hatLayers,
  hoodieLayers,
  loungePantsLayers,
  mensCardiganLayers,
  mensJacketLayers,
  mensPulloverLayers,
  overallsLayers,
  ponchoLayers,
  scarfLayers,
  skirtLayers,
  womensJacketLayers,
  type LayersGeometry,
} from "../schematic";
import type { GarmentScreenRecord, GeometryBuilder } from "./types";

/** The men's jacket's own drawing; an input it cannot draw is refused as the engine refuses it. */
function mensJacketGeometry(input: GarmentInput, view: IllustrationView): LayersGeometry {
  const geometry = mensJacketLayers(input, view);
  if (geometry) return geometry;
  mensJacketEngine.draft(input);
  throw new RangeError("The jacket's drawing has no shape for this input.");
}

type FamilyLayers = (engineId: string, input: GarmentInput, view: IllustrationView) => LayersGeometry;

/** The engines of a family whose adapter takes the engine's id, each with its builder. */
const family = (layers: FamilyLayers, ...engineIds: string[]): [string, GeometryBuilder][] =>
  engineIds.map((id) => [id, (input, view) => layers(id, input, view)]);

const PONCHOS = ["two-rectangle", "circular"].flatMap((kind) =>
  ["kids", "womens", "mens"].map((shape) => `poncho-${kind}-${shape}`),
);

/** The layers geometry of each engine whose family has a drawing, by engine id. */
export const GEOMETRY: Readonly<Partial<Record<string, GeometryBuilder>>> = Object.freeze({
  "varsity-jacket-mens": mensJacketGeometry,
  "varsity-jacket-womens": (input, view) => womensJacketLayers(input, { view }),
  "pullover-sweater-mens": mensPulloverLayers,
  "varsity-jacket-kids": (input) => childrensLayers(input, "jacket"),
  "pullover-sweater-kids": (input) => childrensLayers(input, "pullover"),
  "cardigan-mens": (input) => mensCardiganLayers(input),
  "zip-hood-hoodie": (input, view) => hoodieLayers(input, view),
  ...Object.fromEntries([
    ...family(hatLayers, "beanie-hat", "slouchy-hat", "earflap-hat"),
    ...family(scarfLayers, "scarf", "infinity", "wrap"),
    ...family(ponchoLayers, ...PONCHOS),
    ...family(loungePantsLayers, "lounge-pants-adult", "lounge-pants-kids"),
    ...family(skirtLayers, "skirt-womens", "skirt-girls"),
    ...family(dressLayers, "fit-flare-dress-womens", "fit-flare-dress-girls"),
    ...family(overallsLayers, "overalls-adult", "overalls-kids"),
  ]),
});

/** The colour section of a right sleeve coloured apart from the left. */
export const RIGHT_SLEEVE = "sleeves_right";

/** The sections the preview outlines for a part of the record; the right sleeve alone for its own part. */
export function highlightOf(record: GarmentScreenRecord, partId: string): readonly string[] {
  if (partId === RIGHT_SLEEVE) return [RIGHT_SLEEVE];
  return record.parts.find((entry) => entry.id === partId)?.sections ?? [];
}

const meanX = (polygon: readonly Point[]) => polygon.reduce((sum, [x]) => sum + x, 0) / Math.max(1, polygon.length);

/**
 * The geometry as the preview draws it with these colours: with a right
 * sleeve colour, the sleeve layers on the wearer's right (left of the centre
 * line from the front, right of it from the back) take that section.
 */
export function withRightSleeve(geometry: LayersGeometry, colours: Readonly<Record<string, string>>): LayersGeometry {
  if (!colours[RIGHT_SLEEVE]) return geometry;
  const wearersRight = (x: number) => (geometry.view === "front" ? x < 0 : x > 0);
  return {
    ...geometry,
    layers: geometry.layers.map((layer) =>
      layer.section === "sleeves" && wearersRight(meanX(layer.polygon)) ? { ...layer, section: RIGHT_SLEEVE } : layer,
    ),
  };
}
