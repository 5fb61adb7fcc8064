/**
 * The one rule for names of files this module keeps inside its folders
 * (recovery snapshots, thumbnails, session files, revert copies): 1 to 128
 * letters, digits, "_", "." and "-", starting with a letter or digit and not
 * ending in ".". The native recovery writer takes only such names, and a
 * name read back from an index or session file is used only when it obeys
 * it, so a crafted entry can never read or delete anything outside the
 * folder.
 */
const STORED_NAME = /^[A-Za-z0-9][A-Za-z0-9_.-]{0,127}$/;

export function isStoredFileName(name: unknown): name is string {
  return typeof name === "string" && STORED_NAME.test(name) && !name.endsWith(".");
}
