import type { TesterNote } from "../../sharing";
import { asRecord, parseJson } from "../persistence/json-file";
import type { PersistenceStorage } from "../persistence/storage";
import { ENDED_TESTS_FILE } from "./records";

/**
 * Appends the notes of an ended test to the chart's list in
 * `ended-tests.json`; notes already kept there (an end that failed on the
 * service after its notes were kept) are not added twice. Answers whether
 * the notes are on disk: false when the file could not be read or written,
 * and then nothing was replaced. A file that is not a JSON object is moved
 * aside before it is written over.
 */
export async function archiveEndedTest(
  storage: Pick<PersistenceStorage, "readText" | "writeText" | "keepAside">,
  chartId: string,
  notes: readonly TesterNote[],
): Promise<boolean> {
  if (notes.length === 0) return true;
  try {
    const text = await storage.readText("local", ENDED_TESTS_FILE);
    const root = asRecord(parseJson(text));
    if (text !== null && !root) await storage.keepAside("local", ENDED_TESTS_FILE);
    const archive: Record<string, unknown> = { ...root };
    const kept =
      Object.hasOwn(archive, chartId) && Array.isArray(archive[chartId]) ? (archive[chartId] as unknown[]) : [];
    const ids = new Set(kept.map((note) => asRecord(note)?.id));
    archive[chartId] = [...kept, ...notes.filter((note) => !ids.has(note.id))];
    await storage.writeText("local", ENDED_TESTS_FILE, JSON.stringify(archive));
    return true;
  } catch {
    return false;
  }
}
