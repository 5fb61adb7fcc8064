// Microphone capture in the web view (launch link "marrowlace:e2e-microphone"),
// with WebKit's mock capture devices (the test sets
// MARROWLACE_E2E_MOCK_CAPTURE=1): `openMicrophone` at the preferred 16,000 Hz
// and, with that rate refused, at 44,100 Hz; the tap fed a constant 1.0; a
// track's end before and after close.
import { MIC_TAP } from "../../ui/listen/mic-tap";
import { openMicrophone, pageCapture, type CaptureEnvironment } from "../../ui/listen/microphone";
import { runWhenAsked } from "./support/report";

const TAP = "/mic-tap.js";
const CHUNKS = 3;
/** Chunks taken at most while waiting for the mock device's tone: five seconds. */
const TONE_CHUNKS = 50;

/** The page's capture, keeping the stream it got. */
function capture(rate: number | null) {
  const page = pageCapture(TAP);
  const kept: { stream: MediaStream | null } = { stream: null };
  const env: CaptureEnvironment = {
    ...page,
    getUserMedia: async (constraints) => (kept.stream = await page.getUserMedia!(constraints)),
    makeContext: (options) => {
      // A context at the preferred rate refused: the default one is made at `rate`.
      if (rate !== null && options?.sampleRate) throw new DOMException("rate refused", "NotSupportedError");
      return page.makeContext(rate === null ? options : { sampleRate: rate });
    },
  };
  return { env, kept };
}

/** The first chunks' lengths at a context rate, then a second close. */
async function chunks(rate: number | null) {
  const { env, kept } = capture(rate);
  const mic = await openMicrophone(env);
  const lengths: number[] = [];
  let largest = 0;
  // The mock device can start with silence on a busy machine: chunks are
  // taken until its tone has come through, for a few seconds at most.
  await new Promise<void>((done) => {
    mic.onChunk = (chunk) => {
      lengths.push(chunk.length);
      for (const sample of chunk) largest = Math.max(largest, Math.abs(sample));
      if (lengths.length >= CHUNKS && (largest > 1 || lengths.length >= TONE_CHUNKS)) done();
    };
  });
  mic.close();
  mic.close();
  const states = kept.stream!.getTracks().map((track) => track.readyState);
  const same = lengths.every((length) => length === lengths[0]);
  return {
    sampleRate: mic.sampleRate,
    lengths: same ? lengths.slice(0, CHUNKS) : lengths,
    scaled: largest > 1,
    states,
  };
}

/** `onEnded` for a track's end while open, never after close. */
async function ended() {
  const { env, kept } = capture(null);
  const mic = await openMicrophone(env);
  let calls = 0;
  mic.onEnded = () => (calls += 1);
  const [track] = kept.stream!.getTracks();
  track.dispatchEvent(new Event("ended"));
  const whileOpen = calls;
  mic.close();
  track.dispatchEvent(new Event("ended"));
  return { whileOpen, afterClose: calls - whileOpen };
}

/**
 * The first chunk of the tap fed a constant 1.0 at 16,000 Hz. The web view
 * lets a page's audio run without a user's gesture only while it captures,
 * so the microphone stays open meanwhile.
 */
async function constantOne() {
  const mic = await openMicrophone(capture(null).env);
  const context = new AudioContext({ sampleRate: 16_000 });
  await context.audioWorklet.addModule(TAP);
  const one = new ConstantSourceNode(context, { offset: 1 });
  const tap = new AudioWorkletNode(context, MIC_TAP, { numberOfInputs: 1, numberOfOutputs: 0, channelCount: 1 });
  one.connect(tap);
  one.start();
  if (context.state === "suspended") await context.resume().catch(() => undefined);
  const chunk = await new Promise<Float32Array>((done) => (tap.port.onmessage = (event) => done(event.data)));
  await context.close();
  mic.close();
  return { length: chunk.length, first: chunk[0], last: chunk[chunk.length - 1] };
}

void runWhenAsked("microphone", async () => ({
  preferred: () => chunks(null),
  refused: () => chunks(44_100),
  ended,
  constantOne,
}));
