// The chart time-lapse: the replay plan of a journal, its schedule, the frame
// source and the card pictures the garment video shares.
export { planTimelapse, type PlanUnit, type TimelapsePlan } from "./plan";
export { timelapseSchedule, type TimelapseSpeed } from "./schedule";
export {
  DEFAULT_BACKDROP,
  TIMELAPSE_DEFAULTS,
  VIDEO_SHAPES,
  videoFrameSize,
  type LogoVariant,
  type ProductLogos,
  type VideoBrand,
  type VideoFonts,
  type VideoOptions,
  type VideoPicture,
  type VideoShape,
} from "./options";
export { crossFadePictures, drawPreviewLabel, endCardPicture, logoVariantFor, productCardPicture } from "./cards";
export { TimelapseVideo, type TimelapseSource } from "./video";
