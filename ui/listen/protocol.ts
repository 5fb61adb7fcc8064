import type { WordRecord } from "./phrases";

/** Messages to the recogniser's worker; byte and sample buffers are transferred. */
export type ToRecogniser =
  | { readonly type: "load"; readonly wasm: ArrayBuffer; readonly model: ArrayBuffer }
  | { readonly type: "open"; readonly session: number; readonly sampleRate: number; readonly grammar: string[] }
  | { readonly type: "audio"; readonly session: number; readonly samples: Float32Array }
  | { readonly type: "flush"; readonly session: number }
  | { readonly type: "close"; readonly session: number };

/** Messages from the recogniser's worker. */
export type FromRecogniser =
  | { readonly type: "loaded" }
  | { readonly type: "opened"; readonly session: number }
  | { readonly type: "flushed"; readonly session: number }
  | { readonly type: "result"; readonly session: number; readonly text: string; readonly words: WordRecord[] }
  | {
      readonly type: "error";
      readonly stage: "load" | "open" | "audio";
      /** Absent for `load`. */
      readonly session?: number;
      readonly message: string;
    };
