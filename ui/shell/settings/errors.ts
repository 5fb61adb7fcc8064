/**
 * The settings could not be written to `settings.json`. The record stays in
 * memory and the next change or flush writes it again.
 */
export class SettingsWriteError extends Error {
  override readonly name = "SettingsWriteError";
  constructor(override readonly cause: unknown) {
    super("The settings could not be written to settings.json");
  }
}
