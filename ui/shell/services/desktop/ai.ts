import { AiToolError, toAiToolError } from "../../../base/services/errors";
import { asBytes, type CommandTransport } from "../../../base/services/transport";
import type { AiGroup, AiJob, AiMask, RgbaPicture } from "../../../base/services/types";

/** The native commands behind each operation of the AI client. */
export const AI_COMMANDS = {
  prepare: "ai_select_prepare",
  mask: "ai_select_mask",
  outline: "ai_outline",
  upscale: "ai_upscale",
  remove: "ai_remove_object",
  cancel: "ai_cancel",
  release: "ai_release",
} as const;

const HEADER_BYTES = 20;

export interface AiAnswer {
  readonly width: number;
  readonly height: number;
  readonly channels: 1 | 4;
  readonly score: number;
  /** A view of the answer's pixel bytes, not a copy. */
  readonly data: Uint8Array;
}

/** Reads a `VQI1` answer: magic, width, height, channels, score (little-endian), then the pixels. */
export function readAiAnswer(bytes: Uint8Array): AiAnswer {
  if (bytes.length < HEADER_BYTES) throw new AiToolError("failed", "the answer came back empty");
  if (String.fromCharCode(bytes[0], bytes[1], bytes[2], bytes[3]) !== "VQI1") {
    throw new AiToolError("failed", "the answer came back in an unknown format");
  }
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const width = view.getUint32(4, true);
  const height = view.getUint32(8, true);
  const channels = view.getUint32(12, true);
  if (
    width === 0 ||
    height === 0 ||
    (channels !== 1 && channels !== 4) ||
    bytes.length !== HEADER_BYTES + width * height * channels
  ) {
    throw new AiToolError("failed", "the answer does not match its size");
  }
  return { width, height, channels, score: view.getFloat32(16, true), data: bytes.subarray(HEADER_BYTES) };
}

export function expectMask(answer: AiAnswer): AiMask {
  if (answer.channels !== 1) throw new AiToolError("failed", "expected a mask");
  return { width: answer.width, height: answer.height, data: answer.data };
}

export function expectPicture(answer: AiAnswer): RgbaPicture {
  if (answer.channels !== 4) throw new AiToolError("failed", "expected a picture");
  const { buffer, byteOffset, byteLength } = answer.data;
  return { width: answer.width, height: answer.height, data: new Uint8ClampedArray(buffer, byteOffset, byteLength) };
}

function bytesOf(picture: RgbaPicture): Uint8Array {
  const { buffer, byteOffset, byteLength } = picture.data;
  return new Uint8Array(buffer, byteOffset, byteLength);
}

/**
 * The AI client over the native commands. Queued jobs start one after the
 * other, so this client never sends a job while its own earlier one runs (a
 * new native job would cancel it); a failed or cancelled job never holds up
 * the next. The models are released only once every claim is given back and
 * no job is waiting or running: one owner closing must not stop another's
 * work.
 */
export function createAiService(transport: CommandTransport): AiGroup {
  let nextJob = 1;
  let tail: Promise<unknown> = Promise.resolve();
  const cancelled = new Set<number>();
  let claims = 0;
  let jobsOutstanding = 0;
  let releaseDue = false;

  const releaseModels = async () => {
    releaseDue = false;
    try {
      await transport.invoke(AI_COMMANDS.release);
    } catch {
      // nothing loaded, nothing to release
    }
  };
  const releaseWhenIdle = (): Promise<void> => {
    if (claims > 0) return Promise.resolve();
    if (jobsOutstanding > 0) {
      releaseDue = true;
      return Promise.resolve();
    }
    return releaseModels();
  };

  function queued<T>(
    command: string,
    body: Uint8Array,
    picture: RgbaPicture,
    decode: (answer: unknown) => T,
  ): AiJob<T> {
    const job = nextJob++;
    jobsOutstanding += 1;
    const done = tail.then(async () => {
      if (cancelled.delete(job)) throw new AiToolError("cancelled", "cancelled before it started");
      let answer: unknown;
      try {
        answer = await transport.invokeRaw(command, body, {
          "x-vq-width": String(picture.width),
          "x-vq-height": String(picture.height),
          "x-vq-job": String(job),
        });
      } catch (rejection) {
        throw toAiToolError(rejection);
      }
      return decode(answer);
    });
    const settled = done.then(
      () => undefined,
      () => undefined,
    );
    tail = settled;
    void settled.then(() => {
      jobsOutstanding -= 1;
      if (jobsOutstanding === 0 && releaseDue && claims === 0) void releaseModels();
    });
    return { job, done };
  }

  const readMask = (answer: unknown) => expectMask(readAiAnswer(asBytes(answer, "AI answer")));
  const readPicture = (answer: unknown) => expectPicture(readAiAnswer(asBytes(answer, "AI answer")));

  return {
    claim() {
      claims += 1;
      releaseDue = false;
      let held = true;
      return {
        release() {
          if (!held) return Promise.resolve();
          held = false;
          claims -= 1;
          return releaseWhenIdle();
        },
      };
    },
    selectPrepare: (picture) => queued(AI_COMMANDS.prepare, bytesOf(picture), picture, () => undefined),
    async selectMask(picture, prompt) {
      try {
        const answer = await transport.invoke(AI_COMMANDS.mask, {
          picture,
          points: prompt.points,
          rect: prompt.rect ?? null,
        });
        const read = readAiAnswer(asBytes(answer, AI_COMMANDS.mask));
        return { mask: expectMask(read), score: read.score };
      } catch (failure) {
        throw toAiToolError(failure);
      }
    },
    outline: (picture) => queued(AI_COMMANDS.outline, bytesOf(picture), picture, readMask),
    upscale: (picture) => queued(AI_COMMANDS.upscale, bytesOf(picture), picture, readPicture),
    removeObject(picture, mask) {
      const pixels = bytesOf(picture);
      const body = new Uint8Array(pixels.length + mask.data.length);
      body.set(pixels);
      body.set(mask.data, pixels.length);
      return queued(AI_COMMANDS.remove, body, picture, readPicture);
    },
    cancel(job) {
      cancelled.add(job);
      transport.invoke(AI_COMMANDS.cancel, { job }).catch(() => {
        // the job may have ended already
      });
    },
  };
}
