import * as z from "zod/mini";
import { SubjectFinderError, toSubjectFinderError } from "../../../base/services/errors";
import { asBytes, type CommandTransport } from "../../../base/services/transport";
import type { SubjectGroup, SubjectMaskResult } from "../../../base/services/types";
import { EVENTS } from "./native";

const HEADER_BYTES = 20;

/** Reads a `VQM1` answer: magic, width, height, rawMin, rawMax (little-endian), then one byte per pixel. */
export function readSubjectMaskAnswer(bytes: Uint8Array): SubjectMaskResult {
  if (bytes.length < HEADER_BYTES) throw new SubjectFinderError("failed", "the mask came back empty");
  if (String.fromCharCode(bytes[0], bytes[1], bytes[2], bytes[3]) !== "VQM1") {
    throw new SubjectFinderError("failed", "the mask came back in an unknown format");
  }
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const width = view.getUint32(4, true);
  const height = view.getUint32(8, true);
  if (width === 0 || height === 0 || bytes.length !== HEADER_BYTES + width * height) {
    throw new SubjectFinderError("failed", "the mask does not match its size");
  }
  return {
    mask: { width, height, data: bytes.subarray(HEADER_BYTES) },
    rawMin: view.getFloat32(12, true),
    rawMax: view.getFloat32(16, true),
  };
}

const progressSchema = z.object({ job: z.number(), stage: z.string(), fraction: z.number() });

/** Background removal. Job numbers count from 1 for the life of the services object. */
export function createDesktopSubject(transport: CommandTransport): SubjectGroup {
  let nextJob = 1;
  const callbacks = new Map<number, (stage: string, fraction: number) => void>();
  let listening = false;

  const listenOnce = () => {
    if (listening) return;
    listening = true;
    transport
      .listen(EVENTS.subjectProgress, (payload) => {
        const parsed = progressSchema.safeParse(payload);
        if (parsed.success) callbacks.get(parsed.data.job)?.(parsed.data.stage, parsed.data.fraction);
      })
      .catch(() => {
        // progress is a courtesy; the job still answers
      });
  };

  return {
    find(picture, onProgress) {
      const job = nextJob++;
      if (onProgress) {
        callbacks.set(job, onProgress);
        listenOnce();
      }
      const data = picture.data;
      const body = new Uint8Array(data.buffer, data.byteOffset, data.byteLength);
      const done = transport
        .invokeRaw("subject_find", body, {
          "x-vq-width": String(picture.width),
          "x-vq-height": String(picture.height),
          "x-vq-job": String(job),
        })
        .then(
          (answer) => {
            callbacks.delete(job);
            return readSubjectMaskAnswer(asBytes(answer, "subject_find"));
          },
          (rejection) => {
            callbacks.delete(job);
            throw toSubjectFinderError(rejection);
          },
        );
      return { job, done };
    },
    async cancel(job) {
      callbacks.delete(job);
      try {
        await transport.invoke("subject_cancel", { job });
      } catch {
        // the job may have ended already
      }
    },
    async release() {
      callbacks.clear();
      try {
        await transport.invoke("subject_release");
      } catch {
        // nothing loaded, nothing to release
      }
    },
  };
}
