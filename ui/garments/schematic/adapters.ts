// Adapters from a family's drawing to the layers geometry, each validating
// through the engine (its first error thrown) and adding the family's
// extra rules: what is ribbed, the stripes, slits, snaps, zone and anchors.
import type { GarmentInput } from "../framework";
import {
  cardiganBlock,
  childrensBlock,
  childrensIllustration,
  mensCardiganIllustration,
  mensPulloverIllustration,
  stripeParts,
  type ChildrensGarment,
  pulloverBlock,
  womensJacketIllustration,
  type IllustrationView,
  type WomensJacketOptions,
} from "../illustrations";
import {
  HALF_BAND,
  MENS_CARDIGAN_TABLE,
  womensJacketBlock,
  womensJacketInputs,
  type SetInBlock,
  type WomensJacketBlock,
} from "../engines";
import type { Point } from "../maths";
import type { LayersGeometry, SchematicAnchors, SchematicLayer } from "./types";

/** Whether a layer is a band's stripe, drawn flat without a texture or outline. */
export const isStripeLayer = (layer: Pick<SchematicLayer, "id">): boolean => layer.id.includes("_stripe_");

/** The anchors of a set-in block raised by `lift`. */
function setInAnchors(g: SetInBlock, lift: number, crossBack: number): SchematicAnchors {
  return {
    yHps: g.yHps + lift,
    ySp: g.ySp + lift,
    yUa: g.armhole.yUa + lift,
    c2: g.C2,
    d2: g.D,
    cbnY: g.yHps + lift - g.bn,
    hemMidY: lift / 2,
    crossBack,
  };
}

/** The men's pullover; its anchors from the block raised by the hem rib. */
export function mensPulloverLayers(input: GarmentInput, view: IllustrationView = "front"): LayersGeometry {
  const drawing = mensPulloverIllustration(input, view);
  const { inputs, g } = pulloverBlock(input);
  const lift = g.hemH;
  return {
    kind: "layers",
    view,
    layers: drawing.regions.map(({ id, section, outline, holes }) => ({
      id,
      section,
      polygon: outline,
      ...(holes && { holes }),
    })),
    seams: drawing.seams,
    ribs: drawing.ribs ?? [],
    snaps: drawing.snaps ?? [],
    slits: [],
    bounds: drawing.bounds,
    anchors: setInAnchors(g, lift, inputs.measurements.crossBack),
    finished: drawing.finished,
  };
}

/** The women's varsity jacket: its finished-garment layers, the pocket slits, snaps and the back's name zone. */
export function womensJacketLayers(input: GarmentInput, options: WomensJacketOptions = {}): LayersGeometry {
  const drawing = womensJacketIllustration(input, options);
  // The drawing validated the input.
  const inputs = womensJacketInputs(input)!;
  const { geometry: g, finished, bustPoint } = (womensJacketBlock(inputs) as { block: WomensJacketBlock }).block;
  const lift = finished.waistbandHeight;
  const yHps = g.yHps + lift;
  const cbnY = yHps - g.bn;
  return {
    kind: "layers",
    view: drawing.view,
    layers: drawing.layers.map(({ id, section, polygon }) => ({
      id,
      section,
      polygon,
      ...(isStripeLayer({ id }) && { outline: false }),
    })),
    seams: [],
    ribs: [],
    snaps: drawing.snaps,
    slits: drawing.pocketSlits,
    ...(drawing.view === "back" && { zone: { cx: 0, cy: yHps - 6, w: Math.min(2 * g.C2 - 4, 14), h: 8 } }),
    bounds: drawing.bounds,
    anchors: {
      yHps,
      ySp: g.ySp + lift,
      yUa: g.yUa + lift,
      c2: g.C2,
      d2: g.D2,
      cbnY,
      hemMidY: lift / 2,
      waistY: cbnY - inputs.measurements.backWaistLength,
      apexY: bustPoint[1] + lift,
      apexX: bustPoint[0] + HALF_BAND,
      crossBack: inputs.measurements.crossBack,
    },
    finished: drawing.finished,
  };
}

const CHILDRENS_SHADES: Readonly<Record<string, number>> = { collar_inside: 0.62, collar_back: 0.78 };

/**
 * The children's pullover or jacket: the cuffs striped from the cuff piece's columns and the hem from the
 * waistband's, the collar inside and back shaded, the collar sides without ridges, the pocket slits on
 * both sides.
 */
export function childrensLayers(input: GarmentInput, garment: ChildrensGarment): LayersGeometry {
  const drawing = childrensIllustration(input, garment);
  const { draft, inputs, g } = childrensBlock(input, garment);
  const pieceOf = (id: string) => draft.pieces.find((piece) => piece.id === id);
  const cuff = pieceOf("cuff");
  const hem = pieceOf(garment === "jacket" ? "waistband" : "hem_rib");
  const layers = drawing.regions.flatMap(({ id, section, outline, holes }): SchematicLayer[] => {
    const layer: SchematicLayer = {
      id,
      section,
      polygon: outline,
      ...(holes && { holes }),
      ...(CHILDRENS_SHADES[id] !== undefined && { shade: CHILDRENS_SHADES[id] }),
      ...((id === "collar_1" || id === "collar_-1") && { noRidges: true }),
      ...(isStripeLayer({ id }) && { outline: false }),
    };
    const band = section === "cuffs" ? cuff : id === "hem" ? hem : undefined;
    const stripes = band
      ? stripeParts(id, outline, band.sectionByColumn, band.section, section === "cuffs" ? "cuff" : "waistband")
      : [];
    return [layer, ...stripes.map((stripe) => ({ ...stripe, outline: false }))];
  });
  const lift = g.bandHeight;
  const yHps = g.back.yHps + lift;
  const cbnY = yHps - g.bn;
  const edge = inputs.dims.bandWidth / 2;
  const slit = g.slit && [g.slit.bottom, g.slit.top].map(([x, y]): Point => [x + edge, y + lift]);
  return {
    kind: "layers",
    view: "front",
    layers,
    seams: drawing.seams,
    ribs: drawing.ribs ?? [],
    snaps: drawing.snaps ?? [],
    slits: garment === "jacket" && slit ? [slit.map(([x, y]): Point => [-x, y]), slit] : [],
    bounds: drawing.bounds,
    anchors: {
      yHps,
      ySp: g.back.ySp + lift,
      yUa: g.yUa + lift,
      c2: g.C2,
      d2: g.D2,
      cbnY,
      hemMidY: lift / 2,
      ...(garment === "jacket" && { waistY: cbnY - inputs.measurements.backWaistLength }),
      crossBack: inputs.measurements.crossBack,
    },
    finished: drawing.finished,
  };
}

/** The men's cardigan: the front band not ribbed, its buttons drawn as snaps. */
export function mensCardiganLayers(input: GarmentInput): LayersGeometry {
  const drawing = mensCardiganIllustration(input);
  const { g, inputs } = cardiganBlock(input);
  const lift = MENS_CARDIGAN_TABLE.constants.hemHeight;
  return {
    kind: "layers",
    view: "front",
    layers: drawing.regions.map(({ id, section, outline }) => ({ id, section, polygon: outline })),
    seams: drawing.seams,
    ribs: [],
    snaps: (drawing.buttons ?? []).map((button) => button.centre),
    slits: [],
    bounds: drawing.bounds,
    anchors: setInAnchors(g, lift, inputs.measurements.crossBack),
    finished: drawing.finished,
  };
}
