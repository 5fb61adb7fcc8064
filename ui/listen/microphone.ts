import type { ListenFailure } from "../base/services/types";
import { MIC_TAP } from "./mic-tap";

/** The open default microphone: chunks of scaled samples at `sampleRate`. */
export interface MicrophoneHandle {
  readonly sampleRate: number;
  onChunk: ((samples: Float32Array) => void) | null;
  /** Called when the input device goes away, never after `close`. */
  onEnded: (() => void) | null;
  /** Only the first call does anything. */
  close(): void;
}

/** The parts of the page's audio that capture uses. */
export interface CaptureEnvironment {
  readonly getUserMedia: ((constraints: MediaStreamConstraints) => Promise<MediaStream>) | null;
  makeContext(options?: AudioContextOptions): AudioContext;
  makeTap(context: AudioContext): AudioWorkletNode;
  /** The address of the worklet module that registers the tap. */
  readonly tapModule: string;
}

export const PREFERRED_SAMPLE_RATE = 16_000;

const CAPTURE: MediaStreamConstraints = {
  audio: { channelCount: 1, echoCancellation: true, noiseSuppression: true, autoGainControl: true },
  video: false,
};

const DENIED = ["NotAllowedError", "SecurityError", "NotReadableError"];
const ABSENT = ["NotFoundError", "OverconstrainedError"];

/** The failure word of a refused capture, by the error's name. */
export function captureFailure(error: unknown): ListenFailure {
  const name = typeof error === "object" && error !== null ? (error as { name?: unknown }).name : undefined;
  if (typeof name === "string" && DENIED.includes(name)) return "micDenied";
  if (typeof name === "string" && ABSENT.includes(name)) return "noMic";
  return "unavailable";
}

/** The page's own audio, with the tap module at `tapModule`. */
export function pageCapture(tapModule: string): CaptureEnvironment {
  const devices = typeof navigator === "undefined" ? undefined : navigator.mediaDevices;
  return {
    getUserMedia: devices?.getUserMedia ? (constraints) => devices.getUserMedia(constraints) : null,
    makeContext: (options) => new AudioContext(options),
    makeTap: (context) =>
      new AudioWorkletNode(context, MIC_TAP, { numberOfInputs: 1, numberOfOutputs: 0, channelCount: 1 }),
    tapModule,
  };
}

/**
 * Opens the default microphone as one channel with echo cancellation, noise
 * suppression and gain control, in an audio context at 16,000 Hz where the
 * page allows it. Rejects `micDenied`, `noMic` or `unavailable`.
 */
export async function openMicrophone(env: CaptureEnvironment): Promise<MicrophoneHandle> {
  if (!env.getUserMedia) throw "unavailable" satisfies ListenFailure;
  let stream: MediaStream;
  try {
    stream = await env.getUserMedia(CAPTURE);
  } catch (error) {
    throw captureFailure(error);
  }
  let context: AudioContext;
  try {
    context = env.makeContext({ sampleRate: PREFERRED_SAMPLE_RATE });
  } catch {
    context = env.makeContext();
  }
  const tracks = stream.getTracks();
  let source: MediaStreamAudioSourceNode;
  let tap: AudioWorkletNode;
  try {
    await context.audioWorklet.addModule(env.tapModule);
    source = context.createMediaStreamSource(stream);
    tap = env.makeTap(context);
    source.connect(tap);
    if (context.state === "suspended") await context.resume().catch(() => undefined);
  } catch {
    for (const track of tracks) track.stop();
    await context.close().catch(() => undefined);
    throw "unavailable" satisfies ListenFailure;
  }

  let closed = false;
  const handle: MicrophoneHandle = {
    sampleRate: context.sampleRate,
    onChunk: null,
    onEnded: null,
    close() {
      if (closed) return;
      closed = true;
      tap.port.onmessage = null;
      source.disconnect();
      tap.disconnect();
      for (const track of tracks) track.stop();
      void context.close().catch(() => undefined);
    },
  };
  tap.port.onmessage = (event: MessageEvent<Float32Array>) => handle.onChunk?.(event.data);
  for (const track of tracks) {
    track.addEventListener("ended", () => {
      if (!closed) handle.onEnded?.();
    });
  }
  return handle;
}
