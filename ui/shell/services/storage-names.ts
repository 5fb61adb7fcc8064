import { StorageError } from "../../base/services/errors";
import type { StorageScope } from "../../base/services/types";

/**
 * Store names are relative paths inside their scope's folder with "/"
 * between folders. Anything that could reach outside the scope (an absolute
 * name, a ".." step, a backslash, which some systems read as a separator) or
 * cut a native path short (NUL) is refused before any native call.
 */
export function checkStoreName(name: string, options: { readonly folder?: boolean } = {}): string {
  const refuse = (why: string) => new StorageError("badName", name, `store name ${JSON.stringify(name)} ${why}`);
  if (name === "" && options.folder) return name;
  if (name === "") throw refuse("is empty");
  if (name.includes("\0")) throw refuse("holds a NUL character");
  if (name.includes("\\")) throw refuse("holds a backslash");
  if (name.startsWith("/") || /^[A-Za-z]:/.test(name)) throw refuse("is absolute");
  for (const step of name.split("/")) {
    if (step === "..") throw refuse('holds a ".." step');
    if (step === "" || step === ".") throw refuse("holds an empty step");
  }
  return name;
}

/** Names that `save_recovery_atomic` writes: files directly inside "recovery" of scope "local". */
const RECOVERY_NAME = /^recovery\/[A-Za-z0-9][A-Za-z0-9_.-]{0,127}$/;

export function recoveryFileName(scope: StorageScope, name: string): string | null {
  if (scope !== "local" || !RECOVERY_NAME.test(name) || name.endsWith(".")) return null;
  return name.slice("recovery/".length);
}

/** The folder part of a name: the text before its last "/", empty when none or when "/" comes first. */
export function folderPart(name: string): string {
  const at = name.lastIndexOf("/");
  return at <= 0 ? "" : name.slice(0, at);
}

/** The sibling name an unreadable store file is moved to. */
export function asideName(name: string, now: number): string {
  return `${name}.unreadable-${now}`;
}
