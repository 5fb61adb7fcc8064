import type { StorageGroup } from "../../base/services/types";
import { ExternalStore } from "../../base/stores/external-store";
import { WriteChain } from "../../base/stores/write-chain";
import { DEFAULT_LOCALE } from "./defaults";
import { SettingsWriteError } from "./errors";
import { normalizeDismissedHints } from "./lists";
import { normalizeSettings } from "./normalize";
import { isRecord } from "./read";
import type { SettingsRecord } from "./types";

export const SETTINGS_FILE = "settings.json";
export const SAVE_DELAY_MS = 400;

/** The file's text: two-space indentation, no trailing newline. */
export const settingsFileText = (record: SettingsRecord): string => JSON.stringify(record, null, 2);

export interface SettingsStoreOptions {
  /** Quiet time after the last change before the record is written. */
  readonly debounceMs?: number;
  /** Where an unusable `settings.json` was moved at load, or null. */
  readonly keptAside?: string | null;
}

/** The stored value, or undefined when nothing usable is stored; `unusable` when a file exists but cannot be used. */
async function readStored(storage: StorageGroup): Promise<{ readonly value: unknown; readonly unusable: boolean }> {
  let text: string | null;
  try {
    text = await storage.readText("config", SETTINGS_FILE);
  } catch {
    return { value: undefined, unusable: true };
  }
  if (text === null || text.trim() === "") return { value: undefined, unusable: false };
  try {
    const value: unknown = JSON.parse(text);
    return isRecord(value) ? { value, unusable: false } : { value: undefined, unusable: true };
  } catch {
    return { value: undefined, unusable: true };
  }
}

/**
 * Every user preference in one record (`settings.json`, scope "config").
 * Readers get the record synchronously and by identity; a change notifies at
 * once and is written 400 ms after the last change of a burst. Writes are
 * chained, never overlapping. A failed write keeps the record in memory and
 * marks it unsaved, so `flush` writes it again and rejects when it still
 * cannot: the quit check then stops instead of losing the change.
 */
export class SettingsStore extends ExternalStore<SettingsRecord> {
  /** Where an unusable file was moved at load, so the first write does not replace it; null otherwise. */
  readonly keptAside: string | null;
  private readonly debounceMs: number;
  private readonly writes = new WriteChain();
  private timer: ReturnType<typeof setTimeout> | null = null;
  /** Counts stored changes; the file holds `writtenRevision`. */
  private revision = 0;
  private writtenRevision = 0;

  /**
   * Reads `settings.json`. Missing or empty gives the locale's defaults; a
   * file that cannot be read or parsed, or holds no object, is first kept
   * aside (a failure to do so is ignored). Nothing is written here.
   */
  static async load(
    storage: StorageGroup,
    locale: string = DEFAULT_LOCALE,
    options: Omit<SettingsStoreOptions, "keptAside"> = {},
  ): Promise<SettingsStore> {
    const stored = await readStored(storage);
    let keptAside: string | null = null;
    if (stored.unusable) {
      try {
        keptAside = await storage.keepAside("config", SETTINGS_FILE);
      } catch {
        // the defaults are used all the same
      }
    }
    return new SettingsStore(storage, normalizeSettings(stored.value, locale), { ...options, keptAside });
  }

  constructor(
    private readonly storage: StorageGroup,
    record: SettingsRecord,
    options: SettingsStoreOptions = {},
  ) {
    super(withNormalHints(record));
    this.debounceMs = options.debounceMs ?? SAVE_DELAY_MS;
    this.keptAside = options.keptAside ?? null;
  }

  /** The current record; the same object until the next change. */
  readonly get = (): SettingsRecord => this.getSnapshot();

  /** Stores what `change` answers unless it is the current record itself, notifies and schedules a save. */
  update(change: (current: SettingsRecord) => SettingsRecord): void {
    const current = this.getSnapshot();
    const next = change(current);
    if (next === current) return;
    this.revision++;
    this.schedule();
    this.setState(withNormalHints(next));
  }

  /**
   * Writes a scheduled or previously failed change now, after every write
   * already started. Rejects with `SettingsWriteError` when the record in
   * memory could not be written.
   */
  async flush(): Promise<void> {
    this.cancelTimer();
    const target = this.revision;
    await this.writes.idle();
    if (this.writtenRevision >= target) return;
    await this.save();
  }

  private schedule(): void {
    this.cancelTimer();
    this.timer = setTimeout(() => {
      this.timer = null;
      this.save().catch(() => {
        // unsaved: the next change or flush writes the record again
      });
    }, this.debounceMs);
  }

  private cancelTimer(): void {
    if (this.timer === null) return;
    clearTimeout(this.timer);
    this.timer = null;
  }

  /** Chains a write of the record as it is now. */
  private save(): Promise<void> {
    const revision = this.revision;
    const text = settingsFileText(this.getSnapshot());
    return this.writes.run(async () => {
      try {
        await this.storage.writeText("config", SETTINGS_FILE, text);
      } catch (failure) {
        throw new SettingsWriteError(failure);
      }
      this.writtenRevision = Math.max(this.writtenRevision, revision);
    });
  }
}

function withNormalHints(record: SettingsRecord): SettingsRecord {
  const hints = normalizeDismissedHints(record.dismissedHints);
  return hints === record.dismissedHints ? record : { ...record, dismissedHints: hints };
}
