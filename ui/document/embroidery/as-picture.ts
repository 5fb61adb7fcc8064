// An embroidery file made into the pictures the photo conversion charts,
// the facts about the design that go with them, and how a reading error
// crosses from the photo engine's worker to the interface as text.
import type { SkippedSection } from "../format/import-safety";
import { drawEmbroideryDesign, type EmbroideryPicture } from "./draw";
import { EmbroideryReadError, type EmbroideryReadErrorKind } from "./errors";
import { countCommands, designSizeMm } from "./measure";
import { readEmbroideryDesign } from "./read";
import type { EmbroideryDesign, EmbroideryFormat, ImportWarning } from "./types";

/** What the photo screen is told about a design beside its picture. */
export interface EmbroideryInfo {
  readonly format: EmbroideryFormat;
  /** The design's notes when it has any; they become the new chart's notes. */
  readonly notes?: string;
  readonly skippedSections?: readonly SkippedSection[];
  /** "stitch" records only. */
  readonly stitchCount: number;
  /** The sewn size, to 0.1 mm. */
  readonly widthMm: number;
  readonly heightMm: number;
  readonly colorBlocks: number;
  readonly colorsFromFile: boolean;
  readonly warnings: readonly ImportWarning[];
  readonly detectedBy: "magic" | "extension";
}

/** Long edges of the picture the engine converts and of the one the screen shows. */
export const EMBROIDERY_WORKING_EDGE = 1200;
export const EMBROIDERY_DISPLAY_EDGE = 900;

const tenth = (mm: number) => Math.round(mm * 10) / 10;

export function embroideryInfoOf(design: EmbroideryDesign): EmbroideryInfo {
  const size = designSizeMm(design.stitches);
  return {
    format: design.format,
    ...(design.notes ? { notes: design.notes } : {}),
    ...(design.skippedSections ? { skippedSections: design.skippedSections } : {}),
    stitchCount: countCommands(design.stitches).stitch,
    widthMm: tenth(size.width),
    heightMm: tenth(size.height),
    colorBlocks: design.colorBlocks,
    colorsFromFile: design.hasThreadColors,
    warnings: design.warnings,
    detectedBy: design.detectedBy,
  };
}

export interface EmbroideryPictures {
  readonly info: EmbroideryInfo;
  /** Drawn with the long edge 1,200: the picture to convert. */
  readonly working: EmbroideryPicture;
  /** Drawn with the long edge 900: the picture to show. */
  readonly display: EmbroideryPicture;
}

/**
 * Reads an embroidery file and draws it twice. A design whose stitches have
 * no extent in either direction is refused ("noSize"): drawn, it would be a
 * dot, and charted, a single cell.
 */
export function embroideryPictures(name: string, bytes: Uint8Array): EmbroideryPictures {
  const design = readEmbroideryDesign(bytes, name);
  const working = drawEmbroideryDesign(design, { longEdge: EMBROIDERY_WORKING_EDGE });
  const size = designSizeMm(design.stitches);
  if (size.width <= 0 && size.height <= 0)
    throw new EmbroideryReadError("noSize", "the design has stitches but no extents");
  const display = drawEmbroideryDesign(design, { longEdge: EMBROIDERY_DISPLAY_EDGE });
  return { info: embroideryInfoOf(design), working, display };
}

const KINDS: readonly EmbroideryReadErrorKind[] = ["tooBig", "unknownFormat", "corrupt", "empty", "noSize"];
const PREFIX = "embroidery:";
const REASON_CHARS = 300;
const ENCODED_REASON_CHARS = 1800;

/**
 * The message a reading error travels under between threads:
 * "embroidery:{kind}", for "corrupt" followed by ":" and the first 300
 * characters of its message URI-encoded. Nothing for any other error.
 */
export function encodeEmbroideryError(error: unknown): string | undefined {
  if (!(error instanceof EmbroideryReadError)) return undefined;
  const reason = error.kind === "corrupt" ? `:${encodeURIComponent(error.message.slice(0, REASON_CHARS))}` : "";
  return `${PREFIX}${error.kind}${reason}`;
}

/** A reading error as it arrives from another thread: the fields the interface reads. */
export interface DecodedEmbroideryError {
  readonly name: "EmbroideryReadError";
  readonly kind: EmbroideryReadErrorKind;
  readonly reason?: string;
}

/** The error in a message made by `encodeEmbroideryError`; nothing for any other text, an unknown kind or a reason that does not decode. */
export function decodeEmbroideryError(text: string): DecodedEmbroideryError | undefined {
  if (!text.startsWith(PREFIX)) return undefined;
  const rest = text.slice(PREFIX.length);
  const colon = rest.indexOf(":");
  const kind = (colon < 0 ? rest : rest.slice(0, colon)) as EmbroideryReadErrorKind;
  if (!KINDS.includes(kind)) return undefined;
  if (colon < 0) return { name: "EmbroideryReadError", kind };
  let reason: string;
  try {
    reason = decodeURIComponent(rest.slice(colon + 1, colon + 1 + ENCODED_REASON_CHARS));
  } catch {
    return undefined;
  }
  return { name: "EmbroideryReadError", kind, reason: reason.slice(0, REASON_CHARS) };
}

/** The design's colour blocks within min..max: where the colour count starts and where its slider is marked. */
export function suggestedColorCount(info: Pick<EmbroideryInfo, "colorBlocks">, min: number, max: number): number {
  return Math.min(max, Math.max(min, info.colorBlocks));
}
