// Which pieces each assembly step involves, and whether it sews them. A
// step not listed involves every piece of the garment.

interface StepPieces {
  readonly pieces: readonly string[];
  readonly sews: boolean;
}

const step = (pieces: string, sews: boolean): StepPieces => ({ pieces: pieces.split(/\s+/).filter(Boolean), sews });

const NONE = step("", false);
const FRONTS_AND_POCKETS = step("front_left front_right pocket_welt pocket_pouch", true);
const BODY_AND_SLEEVES = step("back front front_left front_right sleeve sleeve_right", true);
const JACKET_BODY = step("back front_left front_right", true);
const CARDIGAN_BUTTONS = step("front_neck_band", false);
const LEGS = "front_left front_right back_left back_right";

const STEPS: ReadonlyMap<string, StepPieces> = new Map([
  ...[
    "block",
    "kidsCheck",
    "hatFinish",
    "ponchoFinish",
    "skirtFinish",
    "dressFinish",
    "overallsCheck",
    "hoodieCheck",
  ].map((key) => [key, NONE] as const),
  ["pockets", FRONTS_AND_POCKETS],
  ["womensPockets", FRONTS_AND_POCKETS],
  ["shoulders", step("back front front_left front_right", true)],
  ["shoulderPairs", step("back front", true)],
  ["jacketShoulderPairs", JACKET_BODY],
  ["cardiganShoulders", JACKET_BODY],
  ["sleeves", BODY_AND_SLEEVES],
  ["kidsSleeves", BODY_AND_SLEEVES],
  ["seams", BODY_AND_SLEEVES],
  ["jacketSeams", step("back front_left front_right sleeve sleeve_right", true)],
  ["cuffs", step("cuff sleeve sleeve_right", true)],
  ["bands", step("back front_left front_right waistband collar", true)],
  ["snaps", step("front_left front_right snap_band", true)],
  ["collarLining", step("collar collar_lining", true)],
  ["backNeckBand", step("back back_neck_band", true)],
  ["cardiganPockets", step("front_left front_right patch_pocket", true)],
  ["cardiganHem", step("back front_left front_right hem_rib", true)],
  ["cardiganHood", step("back front_left front_right hood_left hood_right hood_rib", true)],
  ["cardiganBand", step("back front_left front_right front_neck_band", false)],
  ["cardiganButtons", CARDIGAN_BUTTONS],
  ["cardiganHoodButtons", CARDIGAN_BUTTONS],
  ["pulloverHem", step("front back hem_rib", true)],
  ["kidsHem", step("back front hem_rib", true)],
  ["pulloverNeck", step("front back neckband", true)],
  ["kidsCrew", step("front back neckband", true)],
  ["kidsEnvelopeShoulders", step("front back", true)],
  ["kidsWaistband", step("back front_left front_right waistband", true)],
  ["kidsJacketBands", step("back front_left front_right collar snap_band", true)],
  ["kidsSnaps", step("snap_band", false)],
  ["kidsEnvelopeTrim", step("front back neck_trim_front neck_trim_back", true)],
  ["hatCrown", step("hat_body", false)],
  ["hatBrim", step("hat_body hat_brim", false)],
  ["hatFold", step("hat_brim", false)],
  ["hatFlaps", step("hat_body hat_earflap", false)],
  ["hatEdge", step("hat_body hat_earflap hat_edging", false)],
  ["ponchoShoulders", step("front_panel back_panel", false)],
  ["ponchoEdging", step("front_panel back_panel neck_edging", false)],
  ["ponchoBand", step("body neck_band", false)],
  ["pantsSeams", step(LEGS, true)],
  ["pantsCasing", step(`${LEGS} casing`, true)],
  ["pantsCuffs", step(`${LEGS} cuff`, false)],
  ["pantsCord", step("casing drawstring", false)],
  ["dressWaist", step("dress_front dress_back skirt_front skirt_back", true)],
  ["dressSeams", step("dress_front dress_back skirt_front skirt_back", true)],
  ["dressBands", step("dress_front dress_back dress_neckband dress_armband", false)],
  ["skirtSeams", step("skirt_front skirt_back", true)],
  ["skirtBand", step("skirt_front skirt_back skirt_waistband", true)],
  ["skirtWaistGather", step("skirt_front skirt_back skirt_waistband", true)],
  ["skirtZip", step("skirt_back skirt_waistband", true)],
  ["overallsLegs", step(LEGS, true)],
  ["overallsCuffs", step(`${LEGS} cuff`, true)],
  ["overallsWaist", step(`${LEGS} waistband_front waistband_back`, true)],
  ["overallsPockets", step(`${LEGS} bib_front bib_pocket hip_pocket_front hip_pocket_back`, true)],
  ["overallsBibs", step("waistband_front waistband_back bib_front bib_back", true)],
  ["overallsStraps", step("waistband_back bib_back bib_front strap", true)],
  ["overallsButtons", step("front_left front_right waistband_front waistband_back bib_front strap button_loop", true)],
  ["hoodieRaglan", step("back front_left front_right sleeve sleeve_right", true)],
  ["hoodiePocket", step("front_left front_right kangaroo_left kangaroo_right pocket_edging", true)],
  ["hoodieBands", step("back front_left front_right hem_rib sleeve sleeve_right cuff", true)],
  [
    "hoodieHead",
    step("back front_left front_right sleeve sleeve_right hood_left hood_right mask_left mask_right hood_border", true),
  ],
  ["hoodieZip", step("front_left front_right hem_rib mask_left mask_right zip_placket", true)],
]);

/** Steps outside the table that sew every piece they involve. */
const SEWING_UNLISTED = new Set(["scarfLoop", "skirtTier", "hoodieLetters"]);

/** The pieces a step involves, out of the garment's pieces, and whether it sews them. */
export function stepPieces(key: string, candidates: readonly string[]): { pieceIds: string[]; sews: boolean } {
  const name = key.startsWith("assembly.") ? key.slice("assembly.".length) : key;
  const listed = STEPS.get(name);
  if (!listed) return { pieceIds: [...candidates], sews: SEWING_UNLISTED.has(name) };
  return { pieceIds: listed.pieces.filter((id) => candidates.includes(id)), sews: listed.sews };
}
