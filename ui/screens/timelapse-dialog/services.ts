// What the time-lapse dialog runs on: the fonts, the product logos, the
// encoder check and the video job. The program's are the real ones; tests
// hand in their own.
import type { TimelapseJournal } from "../../document";
import { findEncoderConfig } from "../../video";
import {
  loadProductLogos,
  loadVideoFonts,
  startTimelapseVideoJob,
  type VideoJob,
  type VideoJobOptions,
} from "../../video/jobs";
import type { ProductLogos, TimelapseSource, VideoFonts } from "../../video/timelapse";

export interface VideoServices {
  readonly loadFonts: () => Promise<VideoFonts>;
  readonly loadLogos: () => Promise<ProductLogos>;
  /** Whether the web view can encode H.264 at this size, bit rate and frame rate. */
  readonly checkEncoder: (width: number, height: number, bitrate: number, fps: number) => Promise<boolean>;
  readonly startJob: (
    source: TimelapseSource,
    journal: TimelapseJournal,
    options: VideoJobOptions,
    onProgress: (done: number, total: number) => void,
  ) => VideoJob;
}

export const PROGRAM_VIDEO_SERVICES: VideoServices = {
  loadFonts: loadVideoFonts,
  loadLogos: loadProductLogos,
  checkEncoder: async (width, height, bitrate, fps) => (await findEncoderConfig(width, height, bitrate, fps)) !== null,
  startJob: (source, journal, options, onProgress) => startTimelapseVideoJob(source, journal, options, onProgress),
};
