/**
 * A theme value the program itself got wrong: a colour that is not a theme
 * colour, a derivation input that is not opaque, or a malformed built-in
 * theme. User documents are judged by `importThemeFile`, which never throws.
 */
export class ThemeError extends Error {
  override readonly name = "ThemeError";
  constructor(
    readonly code: "notThemeColor" | "notOpaque" | "badBuiltIn",
    message: string,
  ) {
    super(message);
  }
}
