import type { StorageGroup } from "../../base/services/types";

export const LOG_FOLDER = "logs";
/** One day file never holds more characters than this ... */
export const DAY_FILE_CAP = 5_242_880;
/** ... and is cut to its last this many when it would. */
export const DAY_FILE_KEEP = 2_621_440;
/** All day files together, after each start. */
export const LOG_FOLDER_CAP = 5_242_880;
export const RETENTION_DAYS = 14;

const DAY_MS = 86_400_000;
const DAY_FILE = /^\d{4}-\d{2}-\d{2}\.log$/;

const utcDate = (time: number) => new Date(time).toISOString().slice(0, 10);

/** The day file for a moment: `logs/YYYY-MM-DD.log`, by the UTC date. */
export function dayFilePath(time: number): string {
  return `${LOG_FOLDER}/${utcDate(time)}.log`;
}

/** The day file after appending lines: the old text, the lines, a final "\n", cut when over the cap. */
export function appendToDayFile(before: string, lines: readonly string[]): string {
  const text = `${before}${lines.join("\n")}\n`;
  return text.length > DAY_FILE_CAP ? text.slice(-DAY_FILE_KEEP) : text;
}

async function quietly<T>(work: () => Promise<T>, otherwise: T): Promise<T> {
  try {
    return await work();
  } catch {
    return otherwise;
  }
}

/**
 * Removes day files older than 14 days, then the oldest ones while all of
 * them together exceed the folder cap. Other files in the folder are neither
 * counted nor removed. Storage failures are ignored: the clean-up runs again
 * at the next start.
 */
export async function cleanUpLogFolder(storage: StorageGroup, now: number): Promise<void> {
  const names = (await quietly(() => storage.list("local", LOG_FOLDER), []))
    .filter((name) => DAY_FILE.test(name))
    .sort();
  const cutOff = utcDate(now - RETENTION_DAYS * DAY_MS);
  const remove = (name: string) => quietly(() => storage.remove("local", `${LOG_FOLDER}/${name}`), undefined);

  const kept: { name: string; length: number }[] = [];
  for (const name of names) {
    if (name.slice(0, 10) < cutOff) await remove(name);
    else
      kept.push({
        name,
        length: (await quietly(() => storage.readText("local", `${LOG_FOLDER}/${name}`), null))?.length ?? 0,
      });
  }
  let total = kept.reduce((sum, file) => sum + file.length, 0);
  for (const file of kept) {
    if (total <= LOG_FOLDER_CAP) break;
    await remove(file.name);
    total -= file.length;
  }
}
