import type { StorageGroup } from "../../base/services/types";
import type { QuitCore } from "./ports";

export const RESTART_LIST_FILE = "reopen-after-restart.json";
/** How long after writing the list a start still uses it. */
export const RESTART_LIST_MAX_AGE_MS = 300_000;

/** Written without spaces, `at` before `paths`. */
export async function writeReopenList(storage: StorageGroup, paths: readonly string[], now: number): Promise<void> {
  await storage.writeText("local", RESTART_LIST_FILE, JSON.stringify({ at: now, paths }));
}

export async function deleteReopenList(storage: StorageGroup): Promise<void> {
  await storage.remove("local", RESTART_LIST_FILE);
}

function pathsOf(text: string, now: number): string[] {
  let list: unknown;
  try {
    list = JSON.parse(text);
  } catch {
    return [];
  }
  if (typeof list !== "object" || list === null) return [];
  const { at, paths } = list as { at?: unknown; paths?: unknown };
  if (typeof at !== "number" || !Number.isFinite(at)) return [];
  const age = now - at;
  if (age < 0 || age > RESTART_LIST_MAX_AGE_MS) return [];
  return Array.isArray(paths) ? paths.filter((p): p is string => typeof p === "string") : [];
}

/** The list file's text, read ahead of `readReopenList` (null when there is none). */
export function readReopenText(storage: StorageGroup): Promise<string | null> {
  const text = storage.readText("local", RESTART_LIST_FILE);
  // A failed read is told to readReopenList, which gives nothing for it.
  text.catch(() => undefined);
  return text;
}

/**
 * The charts to reopen after a restart. The file is read once (or `read`
 * is its text read ahead) and deleted at once, whatever it holds; a
 * damaged, expired or future-dated list gives nothing.
 */
export async function readReopenList(
  storage: StorageGroup,
  now: number = Date.now(),
  read: Promise<string | null> = readReopenText(storage),
): Promise<string[]> {
  let text: string | null;
  try {
    text = await read;
  } catch {
    return [];
  }
  if (text === null) return [];
  await deleteReopenList(storage).catch(() => undefined);
  return pathsOf(text, now);
}

/**
 * Reopens the listed charts with the source "restart", skipping files a tab
 * already shows or the start-up was already asked to open (compared by file
 * key). A chart that fails to open is skipped. Answers the new tabs' ids.
 */
export async function reopenPaths(
  core: Pick<QuitCore, "documents">,
  paths: readonly string[],
  requested: readonly string[],
): Promise<string[]> {
  const { documents } = core;
  const keyOf = async (path: string) => documents.fileKey(path);
  const seen = new Set(await Promise.all(requested.map(keyOf)));
  const showing = documents.getSnapshot().tabs.flatMap((tab) => (tab.path ? [tab.path] : []));
  for (const key of await Promise.all(showing.map(keyOf))) seen.add(key);
  const opened: string[] = [];
  for (const path of paths) {
    const key = await keyOf(path);
    if (seen.has(key)) continue;
    seen.add(key);
    const id = await documents.openPath(path, { source: "restart" }).catch(() => null);
    if (id) opened.push(id);
  }
  return opened;
}
