// The errors of video encoding. Callers tell them apart by `name`, which
// survives the structured clone of a worker's error message.

/** The computer cannot encode H.264 (no encoder, no supported configuration, or no decoder configuration given). */
export class EncoderUnavailable extends Error {
  override readonly name = "EncoderUnavailable";
}

/** The caller asked to stop; no file is produced. */
export class EncodeCancelled extends Error {
  override readonly name = "EncodeCancelled";
  constructor() {
    super();
  }
}

/**
 * The encoder handed back frames out of presentation order (B-frames). The
 * writer stores no composition offsets, so such a file would play its frames
 * out of order: the video fails instead.
 */
export class EncodeOutOfOrder extends Error {
  override readonly name = "EncodeOutOfOrder";
  constructor() {
    super("The encoder gave frames out of order, which the video writer cannot store.");
  }
}

export const NO_ENCODER = "No H.264 encoder on this computer.";
export const NO_DECODER_CONFIGURATION = "The encoder gave no decoder configuration.";
