// Finding an H.264 configuration the web view's encoder supports. Runs on the
// interface thread and in workers alike: it uses only the WebCodecs names of
// the global scope it is given.

/** The WebCodecs classes the encoder uses; the global scope in the program. */
export type WebCodecs = {
  readonly VideoEncoder?: typeof VideoEncoder;
  readonly VideoFrame: typeof VideoFrame;
  readonly MediaSource?: { isTypeSupported(type: string): boolean };
};

export type EncoderChoice = {
  readonly codec: string;
  readonly hardwareAcceleration: HardwareAcceleration;
  readonly bitrateMode: VideoEncoderBitrateMode;
};

/** Level 4.0's most macroblocks a second; faster videos (1080 × 1920 at 60 fps) are level 4.2. */
export const LEVEL_40_MACROBLOCKS_PER_SECOND = 245_760;

const PROFILES = ["6400", "4D00", "42E0"]; // High, Main, Constrained Baseline
const HARDWARE: HardwareAcceleration[] = ["no-preference", "prefer-software"];
const BITRATE_MODES: VideoEncoderBitrateMode[] = ["constant", "variable"];

/** The level byte of the codec strings, as two hex digits: "28" (4.0) or "2A" (4.2). */
export function h264Level(width: number, height: number, fps: number): string {
  const macroblocksPerSecond = Math.ceil(width / 16) * Math.ceil(height / 16) * fps;
  return macroblocksPerSecond <= LEVEL_40_MACROBLOCKS_PER_SECOND ? "28" : "2A";
}

/** The codec strings to try, best profile first, each at the level the size and rate need. */
export function h264Codecs(width: number, height: number, fps: number): string[] {
  const level = h264Level(width, height, fps);
  return PROFILES.map((profile) => `avc1.${profile}${level}`);
}

const started = new WeakSet<object>();

/**
 * Starts the web view's media stack once per global scope. WebKitGTK 2.50
 * aborts the web process when a video encoder is the first user of its
 * not-yet-started GStreamer; a media type query first starts it safely. A
 * page that encodes in a worker calls this on its own thread before it
 * starts the worker.
 */
export function startMediaStack(scope: WebCodecs = globalThis as unknown as WebCodecs): void {
  if (started.has(scope) || !scope.MediaSource) return;
  started.add(scope);
  scope.MediaSource.isTypeSupported('video/mp4; codecs="avc1.42E01E"');
}

/** The first supported configuration in the order of preference, or null when there is none. */
export async function findEncoderConfig(
  width: number,
  height: number,
  bitrate: number,
  fps: number,
  scope: WebCodecs = globalThis as unknown as WebCodecs,
): Promise<EncoderChoice | null> {
  const encoder = scope.VideoEncoder;
  if (typeof encoder?.isConfigSupported !== "function") return null;
  startMediaStack(scope);
  const codecs = h264Codecs(width, height, fps);
  for (const hardwareAcceleration of HARDWARE) {
    for (const codec of codecs) {
      for (const bitrateMode of BITRATE_MODES) {
        const config: VideoEncoderConfig = {
          codec,
          width,
          height,
          bitrate,
          bitrateMode,
          framerate: fps,
          hardwareAcceleration,
          avc: { format: "avc" },
        };
        try {
          if ((await encoder.isConfigSupported(config)).supported) return { codec, hardwareAcceleration, bitrateMode };
        } catch {
          // A check that throws counts as unsupported.
        }
      }
    }
  }
  return null;
}
