// The children's pullover and varsity jacket as worn: sleeves at 45
// degrees with their cuffs over the hem rib or waistband; the pullover's
// body and neckband ring, the jacket's two fronts beside the snap band with
// the welts along the pocket slits, the collar and the snaps.
import type { GarmentInput } from "../framework";
import type { Point } from "../maths";
import {
  kidsGeometry,
  kidsInputs,
  kidsJacketEngine,
  kidsPulloverEngine,
  type KidsGeometry,
  type KidsInputs,
} from "../engines";
import { hemTrapezoid, neckRing, sleevesAt45 } from "./mens-pullover";
import { bandBetween, boundsOf, curvedStripeParts, mirrorX, neckAcross, raised, shifted } from "./shapes";
import type { Illustration, IllustrationRegion } from "./types";

export type ChildrensGarment = "jacket" | "pullover";

const RIB_STEP = 0.24;

/** The drafted pieces, inputs and geometry of an input the engine accepts; its first error thrown otherwise. */
export function childrensBlock(input: GarmentInput, garment: ChildrensGarment) {
  const draft = (garment === "jacket" ? kidsJacketEngine : kidsPulloverEngine).draft(input);
  // A drafted input has a size of the table.
  const inputs = kidsInputs(garment, input) as KidsInputs;
  return { draft, inputs, g: kidsGeometry(inputs) as KidsGeometry };
}

const outlineOf = (pieces: readonly { id: string; outline: readonly Point[] }[], id: string) =>
  pieces.find((piece) => piece.id === id)?.outline ?? [];

/** A neck curve from the centre front edge up to the high shoulder point, `edge` off the centre. */
const frontNeckCurve = (neck: readonly Point[], edge: number, top: number): Point[] =>
  neck.map(([x, y]): Point => [x + edge, y + top]);

/** The highest point of an outline above `x`. */
function topAt(outline: readonly Point[], x: number): number {
  let top = -Infinity;
  for (let i = 0; i < outline.length; i++) {
    const [x0, y0] = outline[i];
    const [x1, y1] = outline[(i + 1) % outline.length];
    if (x0 === x1 || x < Math.min(x0, x1) || x > Math.max(x0, x1)) continue;
    top = Math.max(top, y0 + ((x - x0) / (x1 - x0)) * (y1 - y0));
  }
  return top;
}

/** The envelope neck's back trim, seen through the opening behind the front. */
function envelopeNeck(g: KidsGeometry, lift: number, trim: number): IllustrationRegion[] {
  // Only its middle shows: the front's laps lie over the rest.
  const back = neckAcross(g.back.neck, g.back.yHps + lift).filter(([x]) => Math.abs(x) <= g.neck.frontWidth / 2);
  return [
    {
      id: "neck_trim_back",
      section: "neckband",
      pieceId: "neck_trim_back",
      outline: bandBetween(back, raised(back, trim)),
    },
  ];
}

/**
 * The envelope's laps: each front shoulder from the front neck out to the back neck's edge lies free over
 * the back, its trim along it; the shoulder is sewn from there out, where a seam marks the lap's end.
 */
function envelopeLaps(g: KidsGeometry, front: readonly Point[], trim: number) {
  const from = g.neck.frontWidth / 2;
  const to = from + g.neck.lap;
  // The lap follows the shoulder's slope.
  const [atFrom, atTo] = [topAt(front, from), topAt(front, to)];
  const lap: Point[] = [
    [from, atFrom],
    [to, atTo],
    [to, atTo - trim],
    [from, atFrom - trim],
  ];
  const seam: Point[] = [
    [to, atTo],
    [to, atTo - trim],
  ];
  return {
    regions: [
      { id: "lap_-1", section: "neckband", pieceId: "neck_trim_front", outline: mirrorX(lap) },
      { id: "lap_1", section: "neckband", pieceId: "neck_trim_front", outline: lap },
    ],
    seams: [mirrorX(seam), seam],
  };
}

/** The drawing of a children's pullover or jacket, front view; the engine's first error is thrown for an input it refuses. */
export function childrensIllustration(input: GarmentInput, garment: ChildrensGarment): Illustration {
  const { draft, inputs, g } = childrensBlock(input, garment);
  const lift = g.bandHeight;
  const arm = raised(g.arm, lift);
  const sleeves = sleevesAt45({
    shoulder: [g.C2, g.front.ySp + lift],
    arm,
    length: g.yTop,
    cuffHeight: g.cuffH,
    cuffWidth: g.cuff / 2,
  });
  const top = g.front.yHps + lift;
  const f = draft.finished;
  const band: IllustrationRegion =
    garment === "jacket"
      ? { id: "hem", section: "waistband", pieceId: "waistband", outline: hemTrapezoid(f.F / 2, f.F / 2, lift) }
      : { id: "hem", section: "hem", pieceId: "hem_rib", outline: hemTrapezoid(f.F / 2, g.E2, lift) };
  const regions: IllustrationRegion[] = [...sleeves.regions, band];
  const seams = [...sleeves.seams];
  const ribs: Point[][] = [];
  const snaps: Point[] = [];
  if (garment === "pullover" && g.neck.kind === "envelope") {
    const body = raised(outlineOf(draft.pieces, "front"), lift);
    regions.push(...envelopeNeck(g, lift, f.B), { id: "body", section: "body", pieceId: "front", outline: body });
    const trim = f.B;
    const laps = envelopeLaps(g, body, trim);
    regions.push(...laps.regions);
    seams.push(...laps.seams);
    // The front's neck at the height its outline reaches.
    const front = neckAcross(g.front.neck, topAt(body, g.neck.frontWidth / 2));
    regions.push({
      id: "neck_trim_front",
      section: "neckband",
      pieceId: "neck_trim_front",
      outline: bandBetween(raised(front, -trim), front),
    });
  } else if (garment === "pullover") {
    regions.push(
      { id: "body", section: "body", pieceId: "front", outline: raised(outlineOf(draft.pieces, "front"), lift) },
      {
        id: "neckband",
        section: "neckband",
        pieceId: "neckband",
        outline: neckRing(g.neck.frontWidth / 2, top, g.neck.frontDepth, g.bn),
        holes: [
          neckRing(Math.max(0.1, g.neck.frontWidth / 2 - f.B), top, Math.max(0.1, g.neck.frontDepth - f.B), g.bn / 2),
        ],
      },
    );
  } else {
    const edge = inputs.dims.bandWidth / 2;
    const collarH = f.B;
    const back = neckAcross(g.back.neck, g.back.yHps + lift);
    const frontNeck = frontNeckCurve(g.front.neck, edge, top);
    regions.push(
      {
        id: "collar_back",
        section: "collar",
        pieceId: "collar",
        outline: bandBetween(raised(back, collarH / 2), raised(back, collarH)),
      },
      {
        id: "collar_inside",
        section: "collar",
        pieceId: "collar",
        outline: bandBetween(back, raised(back, collarH / 2)),
      },
      {
        id: "body_-1",
        section: "body",
        pieceId: "front_right",
        outline: shifted(raised(outlineOf(draft.pieces, "front_right"), lift), -edge),
      },
      {
        id: "body_1",
        section: "body",
        pieceId: "front_left",
        outline: shifted(raised(outlineOf(draft.pieces, "front_left"), lift), edge),
      },
      {
        id: "snap_band",
        section: "body",
        pieceId: "snap_band",
        outline: [
          [-edge, 0],
          [edge, 0],
          [edge, g.snapBandLength],
          [-edge, g.snapBandLength],
        ],
      },
    );
    if (g.slit) {
      const [sb, st] = [g.slit.bottom, g.slit.top].map(([x, y]): Point => [x + edge, y + lift]);
      const length = Math.sqrt((st[0] - sb[0]) * (st[0] - sb[0]) + (st[1] - sb[1]) * (st[1] - sb[1]));
      const nx = ((st[1] - sb[1]) / length) * g.slit.weltWidth;
      const ny = (-(st[0] - sb[0]) / length) * g.slit.weltWidth;
      const welt: Point[] = [sb, st, [st[0] + nx, st[1] + ny], [sb[0] + nx, sb[1] + ny]];
      regions.push(
        { id: "pocket_welt_-1", section: "pockets", pieceId: "pocket_welt", copy: 0, outline: mirrorX(welt) },
        { id: "pocket_welt_1", section: "pockets", pieceId: "pocket_welt", copy: 1, outline: welt },
      );
    }
    const side = bandBetween(frontNeck, raised(frontNeck, collarH));
    const collar = draft.pieces.find((piece) => piece.id === "collar");
    const stripes = collar
      ? curvedStripeParts("collar_1", frontNeck, collarH, collar.sectionByColumn, collar.section)
      : [];
    regions.push(
      { id: "collar_-1", section: "collar", pieceId: "collar", outline: mirrorX(side) },
      { id: "collar_1", section: "collar", pieceId: "collar", outline: side },
      ...stripes.flatMap(({ id, section, polygon }): IllustrationRegion[] => [
        { id: id.replace("collar_1", "collar_-1"), section, pieceId: "collar", outline: mirrorX(polygon) },
        { id, section, pieceId: "collar", outline: polygon },
      ]),
    );
    for (let h = RIB_STEP; h < collarH; h += RIB_STEP) ribs.push(mirrorX(raised(frontNeck, h)), raised(frontNeck, h));
    for (const y of g.snaps) snaps.push([0, y]);
  }
  return {
    status: "illustration",
    view: "front",
    regions,
    seams,
    ...(ribs.length > 0 && { ribs }),
    ...(snaps.length > 0 && { snaps }),
    finished: f,
    bounds: boundsOf(regions.flatMap((region) => [region.outline, ...(region.holes ?? [])])),
  };
}
