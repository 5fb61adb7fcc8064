/**
 * Why an embroidery design could not be read. "tooBig": over 32 MiB;
 * "unknownFormat": neither signature nor name says what it is; "corrupt":
 * the stitch path could not be verified (the message is the reason);
 * "empty": no stitches; "noSize": the design measures nothing when drawn.
 */
export type EmbroideryReadErrorKind = "tooBig" | "unknownFormat" | "corrupt" | "empty" | "noSize";

export class EmbroideryReadError extends Error {
  override readonly name = "EmbroideryReadError";
  readonly kind: EmbroideryReadErrorKind;

  constructor(kind: EmbroideryReadErrorKind, message: string) {
    super(message);
    this.kind = kind;
  }
}
