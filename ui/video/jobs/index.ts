// Video jobs: the time-lapse made into an MP4 file in the video worker (or
// on this thread without one), and the product logos of the product card.
export {
  platformVideoWorker,
  startTimelapseVideoJob,
  startVideoJob,
  type CreateVideoWorker,
  type SameThreadRunner,
  type VideoJob,
  type VideoWorker,
} from "./client";
export { loadVideoFonts } from "./fonts";
export { drawProductLogo, loadProductLogos, productLogoLoader } from "./logos";
export type { VideoJobOptions, VideoReply, VideoRequest } from "./protocol";
export { runTimelapseVideo, type VideoJobEnvironment } from "./run";
