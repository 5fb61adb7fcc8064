// What the video dialogs run on: the fonts, the product logos, the
// encoder check and the video job. The program's are the real ones; tests
// hand in their own.
import type { TimelapseJournal } from "../../document";
import type { GarmentScene } from "../../video/garment";
import { findEncoderConfig } from "../../video";
import {
  loadProductLogos,
  loadVideoFonts,
  startGarmentVideoJob,
  startTimelapseVideoJob,
  type VideoJob,
  type VideoJobOptions,
} from "../../video/jobs";
import type { ProductLogos, TimelapseSource, VideoFonts } from "../../video/timelapse";

/** What both dialogs load and check. */
export interface VideoDialogServices {
  readonly loadFonts: () => Promise<VideoFonts>;
  readonly loadLogos: () => Promise<ProductLogos>;
  /** Whether the web view can encode H.264 at this size, bit rate and frame rate. */
  readonly checkEncoder: (width: number, height: number, bitrate: number, fps: number) => Promise<boolean>;
}

export interface VideoServices extends VideoDialogServices {
  readonly startJob: (
    source: TimelapseSource,
    journal: TimelapseJournal,
    options: VideoJobOptions,
    onProgress: (done: number, total: number) => void,
  ) => VideoJob;
}

export interface GarmentVideoServices extends VideoDialogServices {
  readonly startJob: (
    scene: GarmentScene,
    options: VideoJobOptions,
    onProgress: (done: number, total: number) => void,
  ) => VideoJob;
}

const PROGRAM_DIALOG_SERVICES: VideoDialogServices = {
  loadFonts: loadVideoFonts,
  loadLogos: loadProductLogos,
  checkEncoder: async (width, height, bitrate, fps) => (await findEncoderConfig(width, height, bitrate, fps)) !== null,
};

export const PROGRAM_GARMENT_VIDEO_SERVICES: GarmentVideoServices = {
  ...PROGRAM_DIALOG_SERVICES,
  startJob: (scene, options, onProgress) => startGarmentVideoJob(scene, options, onProgress),
};

export const PROGRAM_VIDEO_SERVICES: VideoServices = {
  ...PROGRAM_DIALOG_SERVICES,
  startJob: (source, journal, options, onProgress) => startTimelapseVideoJob(source, journal, options, onProgress),
};
