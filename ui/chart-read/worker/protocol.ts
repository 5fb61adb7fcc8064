import type { ChartImportErrorKind } from "../errors";
import type { ChartRead, ChartReadOptions, ChartReadStage } from "../types";

/** Read options that cross to the worker: everything but the callbacks and the diagnostics record. */
export type ChartReadRequestOptions = Omit<ChartReadOptions, "shouldCancel" | "onProgress" | "diagnostics">;

/** Messages to the chart-read worker. */
export type ChartReadMessage =
  | {
      readonly kind: "read";
      readonly id: number;
      readonly width: number;
      readonly height: number;
      /** The worker's own copy of the picture bytes. */
      readonly rgba: Uint8Array;
      readonly options: ChartReadRequestOptions;
    }
  | { readonly kind: "cancel"; readonly id: number };

/** Replies of the chart-read worker; every read ends with one "result" or one "error". */
export type ChartReadReply =
  | { readonly kind: "progress"; readonly id: number; readonly stage: ChartReadStage; readonly fraction: number }
  | { readonly kind: "result"; readonly id: number; readonly result: ChartRead }
  | {
      readonly kind: "error";
      readonly id: number;
      /** The `ChartImportError` kind, or "unexpected" for any other failure. */
      readonly errorKind: ChartImportErrorKind | "unexpected";
      readonly message: string;
    };

export type PostReply = (reply: ChartReadReply, transfer: Transferable[]) => void;
