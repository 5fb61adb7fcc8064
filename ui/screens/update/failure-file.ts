import type { StorageGroup } from "../../base/services/types";
import { FAILURE_CATEGORIES, type FailureCategory } from "./classify";

/** Kept in the local-data folder between a failed installation and the next check, installation or dismissal. */
export const FAILURE_FILE = "update-install-failure.json";

export type FailureStorage = Pick<StorageGroup, "readText" | "writeText" | "remove">;

/** The stored category, or null when there is none or it is unreadable or unknown. */
export async function readFailureFile(storage: FailureStorage | null): Promise<FailureCategory | null> {
  if (!storage) return null;
  try {
    const text = await storage.readText("local", FAILURE_FILE);
    if (text === null) return null;
    const parsed: unknown = JSON.parse(text);
    const category =
      typeof parsed === "object" && parsed !== null ? (parsed as { category?: unknown }).category : undefined;
    return FAILURE_CATEGORIES.find((c) => c === category) ?? null;
  } catch {
    return null;
  }
}

export function writeFailureFile(storage: FailureStorage, category: FailureCategory): Promise<void> {
  return storage.writeText("local", FAILURE_FILE, JSON.stringify({ category }));
}

export function removeFailureFile(storage: FailureStorage): Promise<void> {
  return storage.remove("local", FAILURE_FILE);
}
