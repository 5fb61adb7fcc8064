// The chart time-lapse: the replay plan of a journal, its schedule, the frame
// source and the card pictures the garment video shares.
export { planTimelapse, type PlanUnit, type TimelapsePlan } from "./plan";
export { timelapseSchedule, type TimelapseSpeed } from "./schedule";
export {
  checkFrameCount,
  clampFrame,
  closingFrames,
  DEFAULT_BACKDROP,
  givenSeconds,
  TIMELAPSE_DEFAULTS,
  VIDEO_SHAPES,
  videoFrameSize,
  type ClosingFrames,
  type LogoVariant,
  type ProductLogos,
  type VideoBrand,
  type VideoFonts,
  type VideoOptions,
  type VideoPicture,
  type VideoShape,
} from "./options";
export {
  copyPicture,
  crossFadePictures,
  drawPreviewLabel,
  endCardPicture,
  logoVariantFor,
  productCardPicture,
  VideoCards,
} from "./cards";
export { TimelapseVideo, type TimelapseSource } from "./video";
