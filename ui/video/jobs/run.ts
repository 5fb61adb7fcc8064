// The body of a time-lapse job, the same in the video worker and on the
// calling thread: fonts, frame source, encoder.
import type { TimelapseJournal } from "../../document";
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
  const video = new TimelapseVideo(source, journal, { ...options, fonts });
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
