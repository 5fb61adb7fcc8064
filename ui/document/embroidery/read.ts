// Reading a design: detection, the format's reader, and the verification
// every design passes before anything draws it.
import { ensureImportSize } from "../format/import-safety";
import { detectEmbroideryFormat } from "./detect";
import { readDst } from "./dst";
import { EmbroideryReadError } from "./errors";
import { readExp } from "./exp";
import { readHusDesign } from "./hus";
import { readJef } from "./jef";
import { readPes } from "./pes";
import { readVp3 } from "./vp3";
import type { EmbroideryDesign, EmbroideryFormat, ReadDesign } from "./types";
import { CMD, EMBROIDERY_LIMITS, FATAL_WARNING_KINDS } from "./types";

const { maxFileBytes, maxRecords, coordinateWindow } = EMBROIDERY_LIMITS;

export type EmbroideryReader = (bytes: Uint8Array) => ReadDesign;

const READERS: Record<EmbroideryFormat, EmbroideryReader> = {
  DST: readDst,
  EXP: readExp,
  JEF: readJef,
  PES: readPes,
  VP3: readVp3,
  HUS: (bytes) => readHusDesign(bytes, "HUS"),
  VIP: (bytes) => readHusDesign(bytes, "VIP"),
};

const TOO_BIG = "Embroidery files are limited to 32 MB.";
const NO_STITCHES = "There are no stitches in this design.";
const OUT_OF_RANGE = "The stitch path contains coordinates or a stitch count outside the safe range.";

/**
 * Runs a reader and checks what it made: a fatal warning, a path past the
 * record limit or outside the window, or a path without stitches refuses
 * the design. Anything a reader throws becomes an `EmbroideryReadError`
 * whose message is the reader's sentence.
 */
export function verifyEmbroideryRead(bytes: Uint8Array, reader: EmbroideryReader): ReadDesign {
  let design: ReadDesign;
  try {
    ensureImportSize(bytes, maxFileBytes);
    design = reader(bytes);
  } catch (error) {
    if (error instanceof EmbroideryReadError) throw error;
    const tooBig = !(bytes instanceof Uint8Array) || bytes.length > maxFileBytes;
    const message =
      error instanceof Error && error.message ? error.message : "The embroidery file could not be read safely.";
    throw new EmbroideryReadError(tooBig ? "tooBig" : "corrupt", message);
  }
  const fatal = design.warnings.find((w) => FATAL_WARNING_KINDS.has(w.kind));
  if (fatal) throw new EmbroideryReadError("corrupt", `The stitch path could not be verified. ${fatal.detail}`);
  const { stitches } = design;
  if (stitches.length > maxRecords + 1) {
    throw new EmbroideryReadError("corrupt", OUT_OF_RANGE);
  }
  let sewn = false;
  const { x, y, cmd } = stitches;
  for (let i = 0; i < stitches.length; i++) {
    if (x[i] > coordinateWindow || x[i] < -coordinateWindow || y[i] > coordinateWindow || y[i] < -coordinateWindow) {
      throw new EmbroideryReadError("corrupt", OUT_OF_RANGE);
    }
    if (cmd[i] === CMD.stitch) sewn = true;
  }
  if (!sewn) throw new EmbroideryReadError("empty", NO_STITCHES);
  return design;
}

/** Reads an embroidery machine file into a verified design, or throws `EmbroideryReadError`. */
export function readEmbroideryDesign(bytes: Uint8Array, fileName: string): EmbroideryDesign {
  if (bytes.length > maxFileBytes) throw new EmbroideryReadError("tooBig", TOO_BIG);
  const detected = detectEmbroideryFormat(bytes, fileName);
  if (!detected) throw new EmbroideryReadError("unknownFormat", "Not an embroidery design we can read.");
  return { ...verifyEmbroideryRead(bytes, READERS[detected.format]), detectedBy: detected.by };
}
