// How a drafted garment is put together: the pieces and materials to make,
// and the steps in order, each a wording key with its numbers.
import {
  CARDIGANS,
  isHat,
  isLoungePants,
  isPoncho,
  SCARVES,
  type AssemblyStep,
  type DraftPiece,
  type GarmentDraft,
  type MatchPoint,
} from "../framework";
import { pieceNameKey } from "../charts";
import type { GarmentWording } from "../wording";
import { stepPieces } from "./steps";

export interface AssemblyRecipeRow {
  readonly name: string;
  readonly qty: number;
  /** With ids: the garment piece of the row … */
  readonly pieceId?: string;
  /** … or, for a material, the pieces that need it. */
  readonly requiresPieceIds?: readonly string[];
}

export interface AssemblyRecipe {
  readonly pieces: readonly AssemblyRecipeRow[];
  readonly steps: readonly AssemblyStep[];
  /** With ids: every piece some step sews, in order of first appearance. */
  readonly sewnPieceIds?: readonly string[];
}

type Params = Record<string, string | number>;

/** What the family recipes read from a draft. */
class DraftReader {
  constructor(
    readonly draft: GarmentDraft,
    private readonly wording: GarmentWording,
  ) {}

  find(id: string): DraftPiece | undefined {
    return this.draft.pieces.find((piece) => piece.id === id);
  }

  /** A piece the recipe names: its absence is a fault of the engine. */
  need(id: string): DraftPiece {
    const piece = this.find(id);
    if (!piece) throw new Error(`Missing assembly piece ${id}`);
    return piece;
  }

  name(piece: DraftPiece, withSide = true): string {
    return this.wording.text(pieceNameKey(this.draft.garmentId, piece.id, withSide ? piece.sleeveSide : undefined));
  }

  /** A length in inches, to 2 decimals. */
  inches(value: number | undefined): number {
    return Math.round((value ?? 0) * 100) / 100;
  }

  finished(name: string): number {
    return this.draft.finished[name] ?? 0;
  }

  edge(id: string): number {
    return this.need(id).join?.edgeStitches ?? 0;
  }

  point(id: string, name: string): MatchPoint | undefined {
    return this.need(id).matchPoints[name];
  }

  /** A match point's list, joined with ", ". */
  schedule(id: string, name: string): string {
    const value = this.find(id)?.matchPoints[name];
    return Array.isArray(value) ? value.join(", ") : "";
  }

  text(key: string): string {
    return this.wording.text(key);
  }
}

const asNumber = (value: MatchPoint | undefined): number => (typeof value === "number" ? value : 0);

/** A count of a piece, else a match point of that name. */
function valueOf(piece: DraftPiece, name: string): number {
  return piece.counts[name] ?? asNumber(piece.matchPoints[name]);
}

const step = (key: string, params?: Params): AssemblyStep => ({
  key: `assembly.${key}`,
  ...(params && { params }),
});

interface FamilyRecipe {
  readonly pieces?: readonly AssemblyRecipeRow[];
  readonly materials?: readonly AssemblyRecipeRow[];
  readonly steps: readonly AssemblyStep[];
}

/** Each piece's own ready-made steps, in piece order (used when the steps carry piece ids). */
const ownSteps = (draft: GarmentDraft) => draft.pieces.flatMap((piece) => piece.assemblySteps ?? []);

function dressRecipe(r: DraftReader): FamilyRecipe {
  return {
    steps: [
      step("block"),
      step("dressWaist", { stitches: r.need("dress_front").baseStitches }),
      step("dressSeams", { zip: r.inches(r.finished("zipLength")) }),
      step("dressBands", { neck: r.need("dress_neckband").baseStitches, arm: r.need("dress_armband").baseStitches }),
      step("dressFinish"),
    ],
  };
}

function hoodieRecipe(r: DraftReader, withIds: boolean): FamilyRecipe {
  return {
    steps: [
      step("block"),
      step("hoodieRaglan"),
      step("hoodiePocket"),
      step("hoodieBands"),
      step("hoodieHead"),
      step("hoodieZip", { length: r.inches(r.finished("zipLength")), buy: r.inches(r.finished("zipBuyLength")) }),
      ...(withIds ? ownSteps(r.draft) : [step("hoodieLetters")]),
      step("hoodieCheck"),
    ],
  };
}

function hatRecipe(r: DraftReader): FamilyRecipe {
  const steps = [step("hatCrown")];
  const brim = r.find("hat_brim");
  if (brim) {
    steps.push(
      step("hatBrim", { edge: r.edge("hat_brim"), rows: brim.rows, schedule: r.schedule("hat_brim", "join_advances") }),
    );
    if ((brim.finished.height_worked ?? 0) > (brim.finished.height_visible ?? 0)) steps.push(step("hatFold"));
  } else {
    const flap = r.need("hat_earflap");
    const edging = r.need("hat_edging");
    steps.push(
      step("hatFlaps", {
        N: r.need("hat_body").counts.body_sts ?? 0,
        first: asNumber(flap.matchPoints.first),
        last: asNumber(flap.matchPoints.last),
        mirrorFirst: asNumber(flap.matchPoints.mirror_first),
        mirrorLast: asNumber(flap.matchPoints.mirror_last),
        width: flap.baseStitches,
      }),
      step("hatEdge", {
        total: edging.baseStitches,
        body: edging.counts.body_sts ?? 0,
        side: edging.counts.side_sts ?? 0,
        schedule: r.schedule("hat_edging", "side_advances"),
      }),
    );
  }
  steps.push(step("hatFinish"));
  return { steps };
}

function scarfRecipe(r: DraftReader): FamilyRecipe {
  const first = r.draft.pieces[0];
  if (!first) throw new Error("Missing assembly piece scarf body");
  const { measurements } = r.draft;
  const fringe = measurements.fringe ?? 0;
  return {
    pieces: [{ name: r.name(first), qty: first.qty }],
    steps: [
      step("scarfBlock", { width: r.finished("A"), length: r.finished("B") }),
      ...(r.draft.garmentId === "infinity" ? [step("scarfLoop", { stitches: first.cols })] : []),
      ...(fringe > 0
        ? [
            step("scarfFringe", {
              tassels: measurements.tassels ?? 0,
              cut: measurements.cutStrand ?? 0,
              fringe,
              positions: r.schedule(first.id, "fringe_stitches"),
            }),
          ]
        : []),
      step("scarfEnds"),
    ],
  };
}

function ponchoRecipe(r: DraftReader): FamilyRecipe {
  const steps = [step("block")];
  if (r.draft.garmentId.startsWith("poncho-two-rectangle-")) {
    steps.push(
      step("ponchoShoulders", { shoulder: r.need("front_panel").counts.shoulder_sts ?? 0 }),
      step("ponchoEdging", { edging: r.need("neck_edging").baseStitches }),
    );
  } else {
    const band = r.find("neck_band");
    if (band) {
      steps.push(
        step("ponchoBand", {
          edge: band.join?.edgeStitches ?? 0,
          pairs: band.join?.rowPairs ?? 0,
          low: band.counts.join_low ?? 0,
          high: band.counts.join_high ?? 0,
          lowCount: band.counts.join_low_count ?? 0,
          highCount: band.counts.join_high_count ?? 0,
        }),
      );
    }
  }
  steps.push(step("ponchoFinish"));
  return { steps };
}

function skirtRecipe(r: DraftReader, withIds: boolean): FamilyRecipe {
  const tiers = r.draft.pieces.filter((piece) => piece.id.startsWith("skirt_tier"));
  const band = r.need("skirt_waistband");
  const steps = [
    step("block"),
    step("skirtSeams", {
      opening: asNumber(r.point("skirt_back", "zip_from_top_rows")),
      slit: asNumber(r.point("skirt_back", "slit_from_bottom_rows")),
    }),
    ...(withIds
      ? tiers.flatMap((tier) => tier.assemblySteps ?? [])
      : tiers.map((tier) =>
          step("skirtTier", {
            name: r.name(tier),
            lower: tier.cols,
            upper: asNumber(tier.matchPoints.gather_to),
            schedule: r.schedule(tier.id, "gather_schedule"),
          }),
        )),
  ];
  const gather = band.matchPoints.waist_gather_schedule;
  if (gather !== undefined) {
    steps.push(
      step("skirtWaistGather", {
        lower: valueOf(band, "body_edge_stitches") / 4,
        upper: valueOf(band, "waist_target_stitches") / 4,
        schedule: Array.isArray(gather) ? gather.join(", ") : String(gather),
      }),
    );
  }
  steps.push(
    step("skirtBand", {
      rows: band.rows,
      edge: valueOf(band, "waist_target_stitches"),
      height: r.inches(r.finished("bandHeight")),
    }),
    step("skirtZip", { length: r.inches(r.finished("zipLength")) }),
    step("skirtFinish"),
  );
  return { steps };
}

function overallsRecipe(r: DraftReader, withIds: boolean): FamilyRecipe {
  return {
    steps: [
      step("block"),
      step("overallsLegs", {
        opening: r.inches(r.finished("sideOpeningDepth")),
        sideRow: asNumber(r.point("front_right", "waistband_side_row")),
      }),
      step("overallsCuffs", {
        fold: asNumber(r.point("cuff", "fold_column")),
        depth: r.inches(r.finished("cuffDepth")),
      }),
      step("overallsWaist", { overlap: r.inches(r.finished("buttonOverlap")), waist: r.inches(r.finished("waist")) }),
      ...(withIds
        ? ownSteps(r.draft)
        : [step("overallsPockets", { bib: r.name(r.need("bib_pocket")), hip: r.name(r.need("hip_pocket_front")) })]),
      step("overallsBibs", { width: r.inches(r.finished("bibWidth")) }),
      step("overallsStraps", { length: r.inches(r.finished("strapLength")) }),
      step("overallsButtons"),
      step("overallsCheck"),
    ],
  };
}

function loungePantsRecipe(r: DraftReader): FamilyRecipe {
  const casing = r.need("casing");
  const cuff = r.need("cuff");
  const rounds = casing.rows;
  return {
    pieces: r.draft.pieces.map((piece) => ({ name: r.name(piece, false), qty: piece.qty })),
    steps: [
      step("block"),
      step("pantsSeams"),
      step("pantsCasing", {
        n: casing.cols,
        rounds,
        fold: rounds / 2,
        front: valueOf(casing, "front_pickup"),
        back: valueOf(casing, "back_pickup"),
        width: r.finished("elasticWidth"),
        cut: r.finished("elasticCut"),
        loop: r.finished("A"),
      }),
      step("pantsCuffs", {
        rows: cuff.rows,
        side: valueOf(cuff, "side_seam_row"),
        front: valueOf(cuff, "front_edge_stitches"),
        back: valueOf(cuff, "back_edge_stitches"),
        fp: valueOf(cuff, "front_pairs"),
        bp: valueOf(cuff, "back_pairs"),
      }),
      ...(r.find("drawstring") ? [step("pantsCord")] : []),
    ],
  };
}

const KIDS = new Set(["varsity-jacket-kids", "pullover-sweater-kids"]);
const JACKETS = new Set(["varsity-jacket-mens", "varsity-jacket-womens"]);

/** The snap pairs of a jacket's snap band. */
function snapPairs(r: DraftReader): AssemblyRecipeRow {
  return {
    name: r.text("material.snapPairs"),
    qty: r.need("snap_band").finished.snaps ?? 0,
    requiresPieceIds: ["snap_band"],
  };
}

function upperBodyRecipe(r: DraftReader): FamilyRecipe {
  const id = r.draft.garmentId;
  const back = r.need("back");
  const lastRow = back.intervals[back.intervals.length - 1];
  const shoulder = lastRow?.[0] ? lastRow[0][1] - lastRow[0][0] : 0;
  const sleeve = r.need("sleeve");
  const cuffs = step("cuffs", { sleeveBottom: sleeve.baseStitches, cuffRows: r.need("cuff").rows });
  const pullover = id === "pullover-sweater-mens";
  const womens = r.draft.shape === "womens";

  if (KIDS.has(id)) {
    const jacket = id === "varsity-jacket-kids";
    const trims = r.find("neck_trim_front") && r.find("neck_trim_back");
    const front = r.find("front");
    return {
      materials: jacket ? [snapPairs(r)] : [],
      steps: [
        step("block"),
        ...(r.find("pocket_welt") ? [step("pockets")] : []),
        trims && front
          ? step("kidsEnvelopeShoulders", {
              sewn: r.inches(asNumber(front.matchPoints.shoulder_seam_sewn_from_shoulder_point)),
              lap: r.inches(asNumber(front.matchPoints.lap_free_edge_each_side)),
            })
          : step("shoulders", { back: r.name(back), shoulder }),
        step("kidsSleeves"),
        step("seams"),
        jacket
          ? step("kidsWaistband", { hem: r.edge("waistband") })
          : step("kidsHem", { hem: r.edge("hem_rib"), rows: r.need("hem_rib").rows }),
        cuffs,
        ...(jacket
          ? [step("kidsJacketBands", { neck: r.edge("collar") }), step("kidsSnaps")]
          : trims
            ? [step("kidsEnvelopeTrim", { frontEdge: r.edge("neck_trim_front"), backEdge: r.edge("neck_trim_back") })]
            : [step("kidsCrew", { neck: r.edge("neckband") })]),
        step("kidsCheck"),
      ],
    };
  }

  const sleeves = step("sleeves");
  const seams = step(pullover ? "seams" : "jacketSeams");
  if (CARDIGANS.has(id)) {
    const band = r.need("front_neck_band");
    const buttons = band.counts.buttons ?? 0;
    const hood = r.find("hood_left");
    return {
      materials: [{ name: r.text("material.buttons"), qty: buttons, requiresPieceIds: ["front_neck_band"] }],
      steps: [
        step("block"),
        ...(r.find("patch_pocket") ? [step("cardiganPockets")] : []),
        step("cardiganShoulders", { shoulder: back.counts.shoulder_seam_sts ?? 0 }),
        sleeves,
        seams,
        cuffs,
        step("cardiganHem", { hem: r.edge("hem_rib") }),
        ...(hood ? [step("cardiganHood")] : []),
        step("cardiganBand", { pickup: band.baseStitches, buttons }),
        hood ? step("cardiganHoodButtons", { buttons }) : step("cardiganButtons", { buttons }),
      ],
    };
  }

  const base = [
    step("block"),
    ...(pullover ? [] : [step(womens ? "womensPockets" : "pockets")]),
    step(womens ? "jacketShoulderPairs" : pullover ? "shoulderPairs" : "shoulders", { back: r.name(back), shoulder }),
    sleeves,
    seams,
    cuffs,
  ];
  if (JACKETS.has(id)) {
    return {
      materials: [snapPairs(r)],
      steps: [...base, step("bands", { hem: r.edge("waistband"), neck: r.edge("collar") }), step("snaps")],
    };
  }
  if (pullover) {
    return {
      steps: [
        ...base,
        step("pulloverHem", { hem: r.edge("hem_rib") }),
        step("pulloverNeck", { neck: r.edge("neckband") }),
      ],
    };
  }
  throw new Error(`No assembly recipe for ${id}`);
}

function familyRecipe(r: DraftReader, withIds: boolean): FamilyRecipe {
  const id = r.draft.garmentId;
  if (id.startsWith("fit-flare-dress-")) return dressRecipe(r);
  if (id === "zip-hood-hoodie") return hoodieRecipe(r, withIds);
  if (isHat(id)) return hatRecipe(r);
  if (SCARVES.has(id)) return scarfRecipe(r);
  if (isPoncho(id)) return ponchoRecipe(r);
  if (id.startsWith("skirt-")) return skirtRecipe(r, withIds);
  if (id.startsWith("overalls-")) return overallsRecipe(r, withIds);
  if (isLoungePants(id)) return loungePantsRecipe(r);
  if (KIDS.has(id) || CARDIGANS.has(id) || JACKETS.has(id) || id === "pullover-sweater-mens") return upperBodyRecipe(r);
  throw new Error(`No assembly recipe for ${id}`);
}

/**
 * The garment's assembly recipe. With ids, every row names its piece (or the pieces a material is for),
 * every step the pieces it involves and those it sews, and the recipe every piece some step sews.
 */
export function assemblyRecipe(draft: GarmentDraft, wording: GarmentWording, withIds = false): AssemblyRecipe {
  const r = new DraftReader(draft, wording);
  const family = familyRecipe(r, withIds);
  const pieces: AssemblyRecipeRow[] = [
    ...(family.pieces ?? draft.pieces.map((piece) => ({ name: r.name(piece), qty: piece.qty }))),
    ...(family.materials ?? []),
  ];
  const steps = [
    ...family.steps,
    ...(r.find("collar_lining") ? [step("collarLining")] : []),
    ...(r.find("back_neck_band") ? [step("backNeckBand")] : []),
  ];
  if (!withIds) return { pieces, steps };

  const candidates = draft.pieces.map((piece) => piece.id);
  const withPieces = pieces.map((row, i) =>
    i < candidates.length
      ? { ...row, pieceId: candidates[i] }
      : { ...row, requiresPieceIds: [...(row.requiresPieceIds ?? candidates)] },
  );
  const withStepPieces = steps.map((s): AssemblyStep => {
    const listed = stepPieces(s.key, candidates);
    const pieceIds = s.pieceIds ? [...s.pieceIds] : listed.pieceIds;
    const sewnPieceIds = s.sewnPieceIds ? [...s.sewnPieceIds] : listed.sews ? pieceIds : [];
    return { ...s, pieceIds, sewnPieceIds };
  });
  const sewn = [...new Set(withStepPieces.flatMap((s) => s.sewnPieceIds ?? []))];
  return { pieces: withPieces, steps: withStepPieces, sewnPieceIds: sewn };
}
