/** Which check refused the input. */
export type PhotoInputCheck = "picture" | "settings" | "mask" | "catalog" | "art" | "islands";

/**
 * Bad input to the photo conversion: a picture, settings, a mask, a colour
 * catalogue or art options that the conversion cannot take. It is a
 * RangeError so that callers treating conversion input errors as range
 * errors keep working; the message is the English text shown as it is, and
 * `check` says which kind of input was refused. Thrown before any work.
 */
export class PhotoInputError extends RangeError {
  override readonly name = "PhotoInputError";
  readonly check: PhotoInputCheck;

  constructor(check: PhotoInputCheck, message: string) {
    super(message);
    this.check = check;
  }
}
