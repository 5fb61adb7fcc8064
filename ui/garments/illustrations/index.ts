// The flat drawings of finished garments, one builder per family.
export type {
  Bounds,
  FinishedGarment,
  FinishedGarmentLayer,
  Illustration,
  IllustrationButton,
  IllustrationMark,
  IllustrationRegion,
  IllustrationView,
} from "./types";
export {
  bandBetween,
  bandStrip,
  boundsOf,
  frameRectangle,
  inFrame,
  mirrorX,
  neckAcross,
  raised,
  sleeveFrame,
  stripeParts,
} from "./shapes";
export type { StripeDirection, StripePart } from "./shapes";
export { mensPulloverIllustration, pulloverBlock } from "./mens-pullover";
export { SLEEVE_ANGLE_MESSAGE, womensJacketIllustration } from "./womens-jacket";
export type { WomensJacketOptions } from "./womens-jacket";
export { childrensBlock, childrensIllustration } from "./childrens";
export type { ChildrensGarment } from "./childrens";
export { cardiganBlock, mensCardiganIllustration } from "./cardigans";
export { HOODIE_SCALE, hoodieFrame, hoodieIllustration } from "./hoodie";
export type { HoodieFrame, HoodieOptions } from "./hoodie";
export { BRIM_FOLD_AT, hatIllustration, isHatId } from "./hats";
export { isScarfId, scarfIllustration } from "./scarves";
export { ponchoBlock, ponchoIllustration } from "./ponchos";
export { loungePantsIllustration } from "./lounge-pants";
export { skirtIllustration } from "./skirts";
export { BELL_HEM_SCALE, dressIllustration } from "./dresses";
export { overallsIllustration } from "./overalls";
