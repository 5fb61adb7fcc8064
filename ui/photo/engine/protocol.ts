/** The photo engine's messages: what the client sends the engine core, and what the core answers. */
import { encodeEmbroideryError, type EmbroideryInfo } from "../../document";
import type { ComposePlan } from "../compose/layers";
import type { ConversionProgress } from "../convert/progress";
import type { ConversionResult } from "../convert/result";
import type { FaceRun } from "../../base/services/types";
import type { FaceSettings } from "../faces/plan";
import type { EyeSpot } from "../masks/keep-details";
import type { PictureAnalysis } from "../picture/analysis";
import type { PictureMask, RgbaPicture } from "../types";
import type { EngineRunSettings, PhotoImportSettings } from "./run-settings";

/** A run's answer: the chart, and the settings it was made with as a chart keeps them. */
export interface EngineRunResult extends ConversionResult {
  readonly ran: PhotoImportSettings;
}

export type EngineMessage =
  | { readonly type: "load"; readonly image: RgbaPicture; readonly layerId?: number }
  | { readonly type: "addLayer"; readonly id: number; readonly image: RgbaPicture }
  | { readonly type: "dropLayer"; readonly id: number }
  | { readonly type: "compose"; readonly plan: ComposePlan }
  | { readonly type: "loadEmbroidery"; readonly id: number; readonly name: string; readonly bytes: Uint8Array }
  | { readonly type: "run"; readonly job: number; readonly settings: EngineRunSettings; readonly recommend?: boolean }
  | { readonly type: "cancel"; readonly job: number }
  | { readonly type: "subjectInput"; readonly id: number; readonly rotation: number; readonly maxSide: number }
  | { readonly type: "subjectMask"; readonly id: number; readonly mask: PictureMask | null }
  | { readonly type: "faceInput"; readonly id: number; readonly rotation: number; readonly settings?: FaceSettings }
  | { readonly type: "inpaint"; readonly id: number; readonly image: RgbaPicture; readonly mask: PictureMask }
  | {
      readonly type: "protect";
      readonly id: number;
      readonly mask: PictureMask | null;
      readonly eyes: readonly EyeSpot[];
    }
  | { readonly type: "edgeMask"; readonly id: number; readonly mask: PictureMask | null }
  | { readonly type: "picture"; readonly id: number; readonly rotation: number; readonly maxSide: number }
  | {
      readonly type: "patch";
      readonly id: number;
      readonly rotation: number;
      readonly x: number;
      readonly y: number;
      readonly image: RgbaPicture;
      readonly displayMaxSide: number;
    };

/**
 * An embroidery design loaded as the engine's picture: the working picture's
 * analysis and size, the facts about the design, and the smaller picture to
 * show (its buffer is handed over).
 */
export interface EmbroideryLoad {
  readonly analysis: PictureAnalysis;
  readonly info: EmbroideryInfo;
  readonly width: number;
  readonly height: number;
  readonly display: RgbaPicture;
}

/** Which request a failure belongs to; a failure without a key belongs to `load`, `compose` or `addLayer` (and any waiting design load). */
export interface ErrorKeys {
  readonly job?: number;
  readonly picture?: number;
  readonly patch?: number;
  readonly subjectInput?: number;
  readonly faceInput?: number;
  /** A design load: its answer must not settle a newer load that replaced it. */
  readonly embroidery?: number;
}

export type EngineAnswer =
  | { readonly type: "loaded"; readonly analysis: PictureAnalysis }
  | { readonly type: "layerAdded"; readonly id: number }
  | { readonly type: "composed"; readonly analysis: PictureAnalysis; readonly width: number; readonly height: number }
  | ({ readonly type: "loadedEmbroidery"; readonly id: number } & EmbroideryLoad)
  | ({ readonly type: "progress"; readonly job: number } & ConversionProgress)
  | { readonly type: "result"; readonly job: number; readonly result: EngineRunResult }
  | { readonly type: "cancelled"; readonly job: number }
  | { readonly type: "subjectInput"; readonly id: number; readonly image: RgbaPicture }
  | {
      readonly type: "faceInput";
      readonly id: number;
      readonly runs: readonly FaceRun[];
      readonly tensors: Float32Array;
      readonly width: number;
      readonly height: number;
    }
  | { readonly type: "picture"; readonly id: number; readonly image: RgbaPicture | null }
  | { readonly type: "patched"; readonly id: number; readonly display: RgbaPicture | null }
  | ({ readonly type: "error"; readonly message: string } & ErrorKeys);

/** Hands an answer on, with the buffers it gives away. */
export type PostAnswer = (answer: EngineAnswer, transfer: Transferable[]) => void;

/**
 * The text of any thrown value. An embroidery reading error travels as its
 * encoded form, so the client can rebuild its kind and reason.
 */
export const messageOf = (error: unknown): string =>
  encodeEmbroideryError(error) ?? (error instanceof Error ? error.message : String(error));

/** The key a failure of this message is answered under. */
export function keysOf(m: EngineMessage): ErrorKeys {
  switch (m.type) {
    case "run":
      return { job: m.job };
    case "picture":
    case "inpaint":
      return { picture: m.id };
    case "patch":
      return { patch: m.id };
    case "subjectInput":
      return { subjectInput: m.id };
    case "faceInput":
      return { faceInput: m.id };
    case "loadEmbroidery":
      return { embroidery: m.id };
    default:
      return {};
  }
}
