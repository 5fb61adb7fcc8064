// The zip hoodie's layers: the hem and cuffs striped from their pieces'
// columns, each letter patch split into its runs of equal cells, the pieces
// worked in back loops ribbed, the zips from the drawing's marks, the anchors
// from the hoodie's geometry, and its own marks: the defaults with the head
// across the hood, the mask height and the eye gap.
import type { GarmentInput } from "../framework";
import {
  HOODIE_SCALE,
  hoodieFrame,
  hoodieIllustration,
  stripeParts,
  type IllustrationRegion,
  type IllustrationView,
} from "../illustrations";
import { HOODIE_TABLE } from "../engines";
import type { Point } from "../maths";
import { defaultMarks, sliceAt } from "./marks";
import type { LayersGeometry, MeasureMark, SchematicAnchors, SchematicLayer } from "./types";

/** The zip's tape half width in the drawing. */
const ZIP_HALF_WIDTH = 0.16;
const ZIP_COLOUR = `#${HOODIE_TABLE.zipperColour.map((channel) => channel.toString(16).padStart(2, "0")).join("")}`;
/** The mask height and eye gap are drawn this far either side of the centre line. */
const FACE_OFFSET = 1;
const CHIP_OFFSET = 0.9;

/** The point at shares (u, v) of a four-corner patch: bottom left, bottom right, top right, top left. */
function inPatch([bl, br, , tl]: readonly Point[], u: number, v: number): Point {
  return [bl[0] + u * (br[0] - bl[0]) + v * (tl[0] - bl[0]), bl[1] + u * (br[1] - bl[1]) + v * (tl[1] - bl[1])];
}

/** A letter patch as one layer per run of equal cells in each row, bottom row first. */
function cellRuns(region: IllustrationRegion, cells: readonly (readonly string[])[]): SchematicLayer[] {
  const rows = cells.length;
  return cells.flatMap((row, r) => {
    const cols = row.length;
    const runs: { section: string; from: number; to: number }[] = [];
    row.forEach((section, c) => {
      const last = runs.at(-1);
      if (last && last.section === section && last.to === c) last.to = c + 1;
      else if (section !== "") runs.push({ section, from: c, to: c + 1 });
    });
    return runs.map(({ section, from, to }, k) => ({
      id: `${region.id}_${r}_${k}`,
      section,
      polygon: [
        inPatch(region.outline, from / cols, r / rows),
        inPatch(region.outline, to / cols, r / rows),
        inPatch(region.outline, to / cols, (r + 1) / rows),
        inPatch(region.outline, from / cols, (r + 1) / rows),
      ],
      outline: false,
    }));
  });
}

/** The hoodie's marks: the defaults, the upper arm across the sleeve at the underarm, the head across the hood, and in front the mask height and the eye gap beside the centre. */
export function hoodieMarks(geometry: LayersGeometry, maskBottom: number, maskHeight: number, eyeGap: number) {
  const marks: Record<string, MeasureMark> = defaultMarks(geometry);
  const hood = geometry.layers.filter((layer) => layer.id === "hood_1" || layer.id === "hood_-1");
  const ys = hood.flatMap((layer) => layer.polygon.map(([, y]) => y));
  if (ys.length) {
    const y = (Math.min(...ys) + Math.max(...ys)) / 2;
    const slices = hood.map((layer) => sliceAt(layer.polygon, y)).filter((slice) => slice !== undefined);
    const x0 = Math.min(...slices.map(([lo]) => lo));
    const x1 = Math.max(...slices.map(([, hi]) => hi));
    marks.headCircumference = {
      pts: [
        [x0, y],
        [x1, y],
      ],
      wrap: true,
      chip: [x1 + CHIP_OFFSET, y],
    };
  }
  // The raglan sleeve hangs out above the underarm: its upper arm is across it from the underarm point.
  const sleeve = geometry.layers.find((layer) => layer.id === "sleeve_1");
  if (sleeve) {
    const [n, end, , u] = sleeve.polygon;
    const d: Point = [end[0] - n[0], end[1] - n[1]];
    const t = ((u[0] - n[0]) * d[0] + (u[1] - n[1]) * d[1]) / (d[0] * d[0] + d[1] * d[1]);
    const edge: Point = [n[0] + t * d[0], n[1] + t * d[1]];
    marks.upperArm = { pts: [u, edge], wrap: true, chip: [edge[0] + CHIP_OFFSET, edge[1]] };
  }
  // The face is seen from the front only.
  if (geometry.view !== "front") return marks;
  const eyes = maskBottom + maskHeight;
  marks.maskHeight = {
    pts: [
      [-FACE_OFFSET, maskBottom],
      [-FACE_OFFSET, eyes],
    ],
    dot: true,
    chip: [-FACE_OFFSET - CHIP_OFFSET, (maskBottom + eyes) / 2],
  };
  marks.eyeGap = {
    pts: [
      [FACE_OFFSET, eyes],
      [FACE_OFFSET, eyes + eyeGap],
    ],
    dot: true,
    chip: [FACE_OFFSET + CHIP_OFFSET, eyes + eyeGap / 2],
  };
  return marks;
}

/** The zip hoodie, front or back, the hood up when `hoodUp` is (or the input's `hoodUp` is true). */
export function hoodieLayers(input: GarmentInput, view: IllustrationView = "front", hoodUp?: boolean): LayersGeometry {
  const f = hoodieFrame(input);
  const drawing = hoodieIllustration(input, { view, hoodUp }, f);
  const pieceOf = new Map(f.draft.pieces.map((piece) => [piece.id, piece]));
  const layers = drawing.regions.flatMap((region): SchematicLayer[] => {
    const { id, section, outline, holes, pieceId } = region;
    const piece = pieceOf.get(pieceId!)!;
    if (piece.sectionByCell) return cellRuns(region, piece.sectionByCell);
    const band = pieceId === "cuff" ? "cuff" : pieceId === "hem_rib" ? "waistband" : undefined;
    const layer: SchematicLayer = {
      id,
      section,
      polygon: outline,
      ...(holes && { holes }),
      ...((band || piece.backLoopOnly) && { ribbed: true }),
    };
    if (!band) return [layer];
    const stripes = stripeParts(id, outline, piece.sectionByColumn, piece.section, band);
    return [layer, ...stripes.map((stripe) => ({ ...stripe, ribbed: true, outline: false }))];
  });
  const s = HOODIE_SCALE;
  const m = f.inputs.measurements;
  const anchors: SchematicAnchors = {
    yHps: f.top * s,
    ySp: f.top * s,
    yUa: f.underarm * s,
    c2: f.neck * s,
    d2: f.half * s,
    cbnY: f.top * s,
    hemMidY: (f.hemHeight / 2) * s,
    waistY: (f.top - m.backWaistLength) * s,
    crossBack: m.crossBack * s,
  };
  const geometry: LayersGeometry = {
    kind: "layers",
    view,
    layers,
    seams: drawing.seams,
    ribs: [],
    snaps: [],
    slits: [],
    zippers: (drawing.marks ?? []).map(({ path, pull }) => ({
      path,
      halfWidth: ZIP_HALF_WIDTH,
      color: ZIP_COLOUR,
      ...(pull && { pull }),
    })),
    bounds: drawing.bounds,
    anchors,
    finished: drawing.finished,
    hoodieInput: input,
  };
  return { ...geometry, marks: hoodieMarks(geometry, f.top * s, m.maskHeight * s, m.eyeGap * s) };
}
