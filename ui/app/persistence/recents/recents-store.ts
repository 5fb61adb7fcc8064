import { WriteChain } from "../../../base/stores";
import { JsonListFile } from "../json-file";
import { systemClock, type Clock, type PersistenceStorage } from "../storage";
import { orderedEntry, readRecentEntry, type RecentEntry } from "./recent-entry";

export const RECENTS_FILE = "recents.json";
export const MAX_RECENTS = 30;

/** What `touch` takes: `openedAt` defaults to now; `pinned` always comes from the list. */
export type RecentTouch = Omit<RecentEntry, "openedAt" | "pinned"> & { readonly openedAt?: number };
export type RecentFields = Partial<Omit<RecentEntry, "path">>;

/**
 * The recently opened charts: pinned first, then newest first, at most 30,
 * kept in `recents.json` of scope local. Every change is written after the
 * previous write; write failures are ignored (the list stays in memory).
 */
export class RecentsStore {
  private entries: readonly RecentEntry[] = [];
  private readonly listeners = new Set<() => void>();
  private readonly writes = new WriteChain();
  private readonly clock: Clock;
  private readonly file: JsonListFile;

  constructor(storage: PersistenceStorage, options: { readonly clock?: Clock } = {}) {
    this.file = new JsonListFile(storage, RECENTS_FILE);
    this.clock = options.clock ?? systemClock;
  }

  /** Reads the file; a missing or unreadable one gives an empty list. */
  async load(): Promise<void> {
    const items = await this.file.read();
    this.entries = sortAndCut(items.map(readRecentEntry).filter((e): e is RecentEntry => e !== null));
    this.notify();
  }

  list(): readonly RecentEntry[] {
    return this.entries;
  }

  subscribe(listener: () => void): () => void {
    this.listeners.add(listener);
    return () => void this.listeners.delete(listener);
  }

  /** Puts the chart at the top; any older entry of its path goes. */
  touch(entry: RecentTouch): void {
    const existing = this.find(entry.path);
    const next = orderedEntry({
      ...entry,
      openedAt: entry.openedAt ?? this.clock.now(),
      pinned: existing?.pinned ?? false,
      thumb: entry.thumb ?? existing?.thumb,
    });
    this.change([next, ...this.entries.filter((e) => e.path !== entry.path)]);
  }

  patch(path: string, fields: RecentFields): void {
    if (!this.find(path)) return;
    this.change(this.entries.map((e) => (e.path === path ? orderedEntry({ ...e, ...fields, path }) : e)));
  }

  /** The entry of `oldPath` takes the new path and name; an entry already at the new path goes. */
  move(oldPath: string, newPath: string, name: string): void {
    if (!this.find(oldPath)) return;
    this.change(
      this.entries
        .filter((e) => e.path !== newPath || newPath === oldPath)
        .map((e) => (e.path === oldPath ? orderedEntry({ ...e, path: newPath, name }) : e)),
    );
  }

  remove(path: string): RecentEntry | null {
    const removed = this.find(path);
    if (removed) this.change(this.entries.filter((e) => e !== removed));
    return removed;
  }

  clear(): RecentEntry[] {
    const removed = [...this.entries];
    this.change([]);
    return removed;
  }

  /** Adds back the entries whose paths are not in the list (an undone clear or remove). */
  restore(entries: readonly RecentEntry[]): void {
    const present = new Set(this.entries.map((e) => e.path));
    this.change([...this.entries, ...entries.filter((e) => !present.has(e.path))]);
  }

  pin(path: string, pinned: boolean): void {
    this.patch(path, { pinned });
  }

  /** Settles once every write asked for so far has ended. */
  whenWritten(): Promise<void> {
    return this.writes.idle();
  }

  private find(path: string): RecentEntry | null {
    return this.entries.find((e) => e.path === path) ?? null;
  }

  private change(entries: readonly RecentEntry[]): void {
    this.entries = sortAndCut(entries);
    this.notify();
    // Each write takes the list as it is when its turn comes.
    void this.writes.run(() =>
      this.file.write(this.entries).catch(() => {
        // the list stays in memory; the next change writes it again
      }),
    );
  }

  private notify(): void {
    for (const listener of [...this.listeners]) listener();
  }
}

function sortAndCut(entries: readonly RecentEntry[]): RecentEntry[] {
  return [...entries]
    .sort((a, b) => Number(b.pinned) - Number(a.pinned) || b.openedAt - a.openedAt)
    .slice(0, MAX_RECENTS);
}
