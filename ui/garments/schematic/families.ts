// Adapters from the whole-garment drawings (hats, scarves, ponchos, lounge
// pants, skirts, dresses and overalls) to the layers geometry, each
// validating through the engine of the id given (its first error thrown),
// with the family's rules for what is ribbed, shaded or unoutlined, its
// snaps, landmarks and marks.
import type { GarmentInput } from "../framework";
import {
  dressIllustration,
  hatIllustration,
  isHatId,
  isScarfId,
  loungePantsIllustration,
  overallsIllustration,
  ponchoBlock,
  ponchoIllustration,
  scarfIllustration,
  skirtIllustration,
  type Illustration,
  type IllustrationRegion,
  type IllustrationView,
} from "../illustrations";
import { chipsInside, dressMarks, hatMarks, pantsMarks, ponchoMarks, scarfMarks, skirtMarks } from "./family-marks";
import type { LayersGeometry, MeasureMark, SchematicLayer } from "./types";

type LayerRule = (region: IllustrationRegion) => Partial<SchematicLayer>;

/** The layers geometry of a drawing: every region a layer, with the family's rule over it. */
function layersOf(drawing: Illustration, rule: LayerRule, extra: Partial<LayersGeometry> = {}): LayersGeometry {
  return {
    kind: "layers",
    view: drawing.view,
    layers: drawing.regions.map((region) => ({
      id: region.id,
      section: region.section,
      polygon: region.outline,
      ...(region.holes && { holes: region.holes }),
      ...rule(region),
    })),
    seams: drawing.seams,
    ribs: drawing.ribs ?? [],
    snaps: (drawing.buttons ?? []).map((button) => button.centre),
    slits: [],
    bounds: drawing.bounds,
    finished: drawing.finished,
    ...extra,
  };
}

const withMarks = (geometry: LayersGeometry, marks: (g: LayersGeometry) => Record<string, MeasureMark>) => ({
  ...geometry,
  marks: chipsInside(geometry, marks(geometry)),
});

/** A hat: the brim ribbed with its ridges across, the edging not. */
export function hatLayers(engineId: string, input: GarmentInput, _view?: IllustrationView): LayersGeometry {
  if (!isHatId(engineId)) throw new Error(`Not a hat: ${engineId}`);
  const drawing = hatIllustration(engineId, input);
  const rule: LayerRule = ({ id }) =>
    id === "hat_brim" ? { ribbed: true } : id === "hat_edging" ? { ribbed: false } : {};
  return withMarks(layersOf(drawing, rule), hatMarks);
}

/** A scarf, infinity scarf or wrap: the fringe without an outline, the part behind the neck shaded 0.78. */
export function scarfLayers(engineId: string, input: GarmentInput, _view?: IllustrationView): LayersGeometry {
  if (!isScarfId(engineId)) throw new Error(`Not a scarf: ${engineId}`);
  const rule: LayerRule = ({ id }) =>
    id.startsWith("fringe_") ? { outline: false } : id === "worn-back" ? { shade: 0.78 } : {};
  return withMarks(layersOf(scarfIllustration(engineId, input), rule), scarfMarks);
}

/** A poncho: the neck finish ribbed only round the circle. */
export function ponchoLayers(engineId: string, input: GarmentInput, _view?: IllustrationView): LayersGeometry {
  const drawing = ponchoIllustration(engineId, input);
  const { inputs } = ponchoBlock(engineId, input);
  const circle = inputs.construction === "circular";
  const rule: LayerRule = ({ id }) => (id === "neck_band" ? { ribbed: circle } : {});
  return withMarks(layersOf(drawing, rule), (g) => ponchoMarks(g, inputs.measurements));
}

/** Lounge pants: the casing and drawstring not ribbed, the cuffs ribbed with their ridges across. */
export function loungePantsLayers(engineId: string, input: GarmentInput, _view?: IllustrationView): LayersGeometry {
  const drawing = loungePantsIllustration(engineId, input);
  const rule: LayerRule = ({ section }) => (section === "casing" || section === "drawstring" ? { ribbed: false } : {});
  return withMarks(layersOf(drawing, rule, { pants: drawing.landmarks }), pantsMarks);
}

/** A skirt, front or back: the waistband ribbed. */
export function skirtLayers(engineId: string, input: GarmentInput, view: IllustrationView = "front"): LayersGeometry {
  const drawing = skirtIllustration(engineId, input, view);
  const rule: LayerRule = ({ section }) => (section === "waistband" ? { ribbed: true } : {});
  return withMarks(layersOf(drawing, rule, { skirt: drawing.landmarks }), skirtMarks);
}

/** A dress, front or back: nothing ribbed. */
export function dressLayers(engineId: string, input: GarmentInput, view: IllustrationView = "front"): LayersGeometry {
  const drawing = dressIllustration(engineId, input, view);
  return withMarks(
    layersOf(drawing, () => ({ ribbed: false }), { dress: drawing.landmarks }),
    dressMarks,
  );
}

/** Overalls, front or back: the waistband and cuffs ribbed with their ridges across, the buttons drawn as snaps. */
export function overallsLayers(
  engineId: string,
  input: GarmentInput,
  view: IllustrationView = "front",
): LayersGeometry {
  const drawing = overallsIllustration(engineId, input, view);
  const rule: LayerRule = ({ section }) => (section === "waistband" || section === "cuffs" ? { ribbed: true } : {});
  return withMarks(layersOf(drawing, rule, { pants: drawing.landmarks }), pantsMarks);
}
