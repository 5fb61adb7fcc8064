// The bodies of the video jobs, the same in the video worker and on the
// calling thread: fonts, frame source, encoder.
import type { TimelapseJournal } from "../../document";
import type { GarmentScene } from "../garment";
import { GarmentVideo } from "../garment-video";
import { encodeH264, type WebCodecs } from "../index";
import { TimelapseVideo, type TimelapseSource, type VideoFonts } from "../timelapse";
import { loadVideoFonts } from "./fonts";
import type { VideoJobOptions } from "./protocol";

/** What a job runs on: the thread's fonts and WebCodecs. */
export interface VideoJobEnvironment {
  readonly fonts: () => Promise<VideoFonts>;
  readonly codecs: WebCodecs;
}

export const threadEnvironment = (): VideoJobEnvironment => ({
  fonts: loadVideoFonts,
  codecs: globalThis as unknown as WebCodecs,
});

/** What the encoder reads of a frame source. */
interface FrameSource {
  readonly width: number;
  readonly height: number;
  readonly frameCount: number;
  frame(index: number): { readonly data: Uint8ClampedArray };
}

/** Every frame of the source through the H.264 encoder into an MP4 file. */
function encodeSource(
  video: FrameSource,
  options: VideoJobOptions,
  onProgress: (done: number, total: number) => void,
  cancelled: () => boolean,
  env: VideoJobEnvironment,
): Promise<Uint8Array> {
  return encodeH264(
    {
      width: video.width,
      height: video.height,
      fps: options.fps,
      bitrate: options.bitrate,
      frameCount: video.frameCount,
      frame: (index) => {
        const { data } = video.frame(index);
        return new Uint8Array(data.buffer, data.byteOffset, data.byteLength);
      },
      onProgress,
      cancelled,
    },
    env.codecs,
  );
}

/**
 * The MP4 file of the chart's time-lapse. `cancelled` is asked before each
 * frame is painted; rejects with the encoder's `EncodeCancelled` or
 * `EncoderUnavailable` (before any frame is painted), or the failure.
 */
export async function runTimelapseVideo(
  source: TimelapseSource,
  journal: TimelapseJournal | null,
  options: VideoJobOptions,
  onProgress: (done: number, total: number) => void,
  cancelled: () => boolean,
  env: VideoJobEnvironment = threadEnvironment(),
): Promise<Uint8Array> {
  const fonts = await env.fonts();
  return encodeSource(new TimelapseVideo(source, journal, { ...options, fonts }), options, onProgress, cancelled, env);
}

/** The MP4 file of the garment video of the scene; fails as `runTimelapseVideo` does. */
export async function runGarmentVideo(
  scene: GarmentScene,
  options: VideoJobOptions,
  onProgress: (done: number, total: number) => void,
  cancelled: () => boolean,
  env: VideoJobEnvironment = threadEnvironment(),
): Promise<Uint8Array> {
  const fonts = await env.fonts();
  return encodeSource(new GarmentVideo(scene, { ...options, fonts }), options, onProgress, cancelled, env);
}
