// The video worker's messages. A start request is copied into the worker
// but for its journal, which crosses in its stored form (the chart file's
// bytes) and is transferred: cloning a long recording's thousands of small
// step objects held the interface thread for about a hundred milliseconds.
// A garment scene is copied whole: its stitches are a few typed arrays a
// placement. The finished file's buffer is transferred out of the worker.
import type { GarmentScene } from "../garment";
import { EncodeCancelled, EncoderUnavailable } from "../index";
import type { TimelapseSource, VideoOptions } from "../timelapse";

/** The options a job takes: the video's, without the fonts (each thread loads its own), with the bit rate. */
export type VideoJobOptions = Omit<VideoOptions, "fonts"> & { readonly bitrate: number };

export type VideoRequest =
  | {
      readonly type: "start";
      readonly source: TimelapseSource;
      /** The journal as `writeTimelapseJournal` stores it; null without one. */
      readonly journal: Uint8Array | null;
      readonly options: VideoJobOptions;
    }
  | { readonly type: "startGarment"; readonly scene: GarmentScene; readonly options: VideoJobOptions }
  | { readonly type: "cancel" };

/** A request that starts a job. */
export type VideoStartRequest = Exclude<VideoRequest, { type: "cancel" }>;

export type VideoErrorReason = "cancelled" | "unavailable" | "failed";

export type VideoReply =
  | { readonly type: "progress"; readonly done: number; readonly total: number }
  | { readonly type: "done"; readonly bytes: Uint8Array }
  | { readonly type: "error"; readonly reason: VideoErrorReason; readonly message: string };

/** An error's text: its name, then a colon and its message when it has one. */
export function errorText(error: unknown): string {
  if (!(error instanceof Error)) return String(error);
  return error.message ? `${error.name}: ${error.message}` : error.name;
}

/** The error reply of a failed job, told apart by the error's name (which a worker's clone keeps). */
export function errorReply(error: unknown): Extract<VideoReply, { type: "error" }> {
  const name = error instanceof Error ? error.name : "";
  const reason: VideoErrorReason =
    name === "EncodeCancelled" ? "cancelled" : name === "EncoderUnavailable" ? "unavailable" : "failed";
  return { type: "error", reason, message: errorText(error) };
}

/** The error a client rejects with for an error reply. */
export function replyError(reply: Extract<VideoReply, { type: "error" }>): Error {
  if (reply.reason === "cancelled") return new EncodeCancelled();
  if (reply.reason === "unavailable") return new EncoderUnavailable(reply.message);
  return new Error(reply.message);
}
