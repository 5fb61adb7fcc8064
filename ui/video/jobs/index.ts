// Video jobs: the time-lapse and the garment video made into MP4 files in the
// video worker (or on this thread without one), and the product logos of the
// product card.
export {
  platformVideoWorker,
  startGarmentVideoJob,
  startTimelapseVideoJob,
  startVideoJob,
  type CreateVideoWorker,
  type SameThreadRunner,
  type VideoJob,
  type VideoWorker,
} from "./client";
export { loadVideoFonts } from "./fonts";
export { drawProductLogo, loadProductLogos, productLogoLoader } from "./logos";
export type { VideoJobOptions, VideoReply, VideoRequest, VideoStartRequest } from "./protocol";
export { runGarmentVideo, runTimelapseVideo, type VideoJobEnvironment } from "./run";
