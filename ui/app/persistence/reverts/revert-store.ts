import { fileExtension } from "../../../document/index";
import { WriteChain } from "../../../base/stores";
import { PersistenceError } from "../errors";
import { isStoredFileName } from "../file-names";
import { JsonListFile, asRecord } from "../json-file";
import { KEEP_MS, systemClock, type Clock, type PersistenceStorage } from "../storage";

export const REVERT_FOLDER = "revert";
export const REVERT_INDEX = "revert/index.json";

/** A kept copy of a chart file: `file` inside `revert/`, the chart's `path`, when it was kept. */
export interface RevertEntry {
  readonly file: string;
  readonly path: string;
  readonly savedAt: number;
}

function readEntry(item: unknown): RevertEntry | null {
  const record = asRecord(item);
  if (record === null) return null;
  const { file, path, savedAt } = record;
  if (!isStoredFileName(file) || typeof path !== "string" || typeof savedAt !== "number" || !Number.isFinite(savedAt))
    return null;
  return { file, path, savedAt };
}

/**
 * Copies of chart files as they were opened (or as the outside version of a
 * conflict was), kept for 30 days so that going back and opening the last
 * good copy of a damaged file work even after saves.
 */
export class RevertStore {
  private entries: RevertEntry[] = [];
  private loading: Promise<void> | null = null;
  private readonly writes = new WriteChain();
  private readonly clock: Clock;
  private readonly index: JsonListFile;

  constructor(
    private readonly storage: PersistenceStorage,
    options: { readonly clock?: Clock } = {},
  ) {
    this.clock = options.clock ?? systemClock;
    this.index = new JsonListFile(storage, REVERT_INDEX);
  }

  /** Reads the index and deletes copies older than 30 days; once per store. */
  load(): Promise<void> {
    this.loading ??= this.writes.run(() => this.readIndex());
    return this.loading;
  }

  /** Keeps `bytes` as the copy of `path` under the tab id `id` (or "<id>-other"). */
  async keep(id: string, path: string, bytes: Uint8Array): Promise<RevertEntry> {
    await this.load();
    const savedAt = this.clock.now();
    const file = `${id}-${savedAt}.${fileExtension}`;
    if (!isStoredFileName(file)) throw new PersistenceError("BAD_NAME", `"${id}" cannot name a revert copy`);
    const entry: RevertEntry = { file, path, savedAt };
    return this.writes.run(async () => {
      await this.storage.writeBytes("local", `${REVERT_FOLDER}/${file}`, bytes);
      this.entries = [...this.entries.filter((e) => e.file !== file), entry];
      await this.writeIndex();
      return entry;
    });
  }

  /** The copy's bytes, or null when it is gone or cannot be read. */
  async read(entry: RevertEntry): Promise<Uint8Array | null> {
    if (!isStoredFileName(entry.file)) return null;
    try {
      return await this.storage.readBytes("local", `${REVERT_FOLDER}/${entry.file}`);
    } catch {
      return null;
    }
  }

  latestFor(path: string, samePath: (a: string, b: string) => boolean): RevertEntry | null {
    let latest: RevertEntry | null = null;
    for (const e of this.entries) if (samePath(e.path, path) && (!latest || e.savedAt >= latest.savedAt)) latest = e;
    return latest;
  }

  private async readIndex(): Promise<void> {
    const read = (await this.index.read()).map(readEntry).filter((e): e is RevertEntry => e !== null);
    const now = this.clock.now();
    const old = read.filter((e) => now - e.savedAt > KEEP_MS);
    this.entries = [...read.filter((e) => now - e.savedAt <= KEEP_MS), ...this.entries];
    if (old.length === 0) return;
    for (const e of old) await this.storage.remove("local", `${REVERT_FOLDER}/${e.file}`);
    await this.writeIndex().catch(() => undefined);
  }

  private writeIndex(): Promise<void> {
    return this.index.write(this.entries);
  }
}
