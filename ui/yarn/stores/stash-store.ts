// The user's stash in memory, kept in stash.json through a person file.
import { ExternalStore } from "../../base/stores";
import {
  MAX_STASH_COUNT,
  checkStashEntry,
  countedByGrams,
  decodeStashFile,
  lotsSum,
  normalizeLots,
  stashFileText,
  unlabelledSkeins,
  type StashCount,
  type StashEntry,
} from "../index";
import { FileSaver } from "./file-saver";
import type { PersonFile, PersonFileRead, StoreLog } from "./person-file";

/**
 * What the last load found wrong: entries dropped ("partly"), a file that
 * could not be read ("unreadable"), or one a newer version of the program
 * wrote, which is left as it is ("newer").
 */
export type StashProblem = "partly" | "unreadable" | "newer";

export interface StashSnapshot {
  readonly loaded: boolean;
  /** In the user's order. */
  readonly entries: readonly StashEntry[];
  /** Stays until acknowledged. */
  readonly problem: StashProblem | null;
  /** False when nothing can be saved: no storage, or a file that may not be written over. */
  readonly persistent: boolean;
  /** The latest write failed; the next good one clears it. */
  readonly saveFailed: boolean;
}

/** A removed entry and where it stood, to put it back. */
export interface StashRemoval {
  readonly entry: StashEntry;
  readonly index: number;
}

export interface StashStoreOptions {
  /** Null for a store without storage: loaded at once, never persistent, never writing. */
  readonly file: PersonFile | null;
  readonly log?: StoreLog;
}

const same = (a: StashEntry, b: StashEntry) => JSON.stringify(a) === JSON.stringify(b);

/**
 * The stash of one `services` object. Changes made before the load are kept
 * in memory and saved once it is done, after the file's entries. Every
 * change once loaded queues a write of the whole list; writes run one after
 * another, in the order of the changes.
 */
export class StashStore {
  private readonly state: ExternalStore<StashSnapshot>;
  private readonly file: PersonFile | null;
  private readonly saver: FileSaver;
  private loading: Promise<void> | null = null;
  private changedBeforeLoad = false;

  constructor({ file, log = () => {} }: StashStoreOptions) {
    this.file = file;
    this.saver = new FileSaver(file, "stash.saveFailed", log, (saveFailed) => {
      if (this.getSnapshot().saveFailed !== saveFailed) this.state.setState({ ...this.getSnapshot(), saveFailed });
    });
    this.state = new ExternalStore<StashSnapshot>({
      loaded: file === null,
      entries: [],
      problem: null,
      persistent: file !== null,
      saveFailed: false,
    });
  }

  readonly getSnapshot = (): StashSnapshot => this.state.getSnapshot();
  readonly subscribe = (listener: () => void): (() => void) => this.state.subscribe(listener);

  get entries(): readonly StashEntry[] {
    return this.getSnapshot().entries;
  }

  get(id: string): StashEntry | undefined {
    return this.entries.find((entry) => entry.id === id);
  }

  /** Reads the file once; later calls answer the same promise. */
  load(): Promise<void> {
    this.loading ??= this.file === null ? Promise.resolve() : this.readFile(this.file);
    return this.loading;
  }

  /** Settles when every write queued so far has settled. */
  flush(): Promise<void> {
    return this.saver.idle();
  }

  acknowledgeProblem(): void {
    if (this.getSnapshot().problem !== null) this.state.setState({ ...this.getSnapshot(), problem: null });
  }

  /** Adds a checked entry whose id is not in the stash yet. */
  add(entry: StashEntry): boolean {
    return this.addMany([entry]).length === 1;
  }

  /** Appends the checked entries whose ids are new (also within the list); answers those added. */
  addMany(list: readonly StashEntry[]): StashEntry[] {
    const ids = new Set(this.entries.map((entry) => entry.id));
    const added: StashEntry[] = [];
    for (const item of list) {
      const entry = checkStashEntry(item);
      if (entry === null || ids.has(entry.id)) continue;
      ids.add(entry.id);
      added.push(entry);
    }
    if (added.length > 0) this.commit([...this.entries, ...added]);
    return added;
  }

  setCount(id: string, count: StashCount): void {
    this.change(id, (entry) => ({ ...entry, count }));
  }

  /** "bitLeft" → 1, n → n + 1, at most 999. */
  stepUp(id: string): void {
    this.change(id, (entry) => ({
      ...entry,
      count: entry.count === "bitLeft" ? 1 : Math.min(entry.count + 1, MAX_STASH_COUNT),
    }));
  }

  /**
   * One skein less, only while some skeins carry no lot number: n → n − 1,
   * 1 → "bitLeft", and "bitLeft" removes the entry, answering the removal.
   */
  stepDown(id: string): StashRemoval | undefined {
    const entry = this.get(id);
    if (!entry || (entry.lots !== undefined && unlabelledSkeins(entry) === 0)) return undefined;
    if (entry.count === "bitLeft") return this.remove(id);
    this.change(id, () => ({ ...entry, count: entry.count === 1 ? "bitLeft" : (entry.count as number) - 1 }));
    return undefined;
  }

  /** Replaces the own entry of the same id. */
  replaceOwn(entry: StashEntry): void {
    if (entry.kind === "own" && this.get(entry.id)?.kind === "own") this.replace(entry);
  }

  /**
   * New lots and skeins without a lot number (a whole number cut to 0–999).
   * Without lots the count is those skeins, or "bitLeft" for none; with lots
   * their sum plus those skeins, at most 999. Answers the entry as it was, or
   * nothing when it stays the same.
   */
  setLots(id: string, lots: unknown, unlabelled: number): StashEntry | undefined {
    const before = this.get(id);
    if (!before) return undefined;
    const kept = countedByGrams(before) ? [] : normalizeLots(lots);
    const loose = Number.isFinite(unlabelled) ? Math.min(MAX_STASH_COUNT, Math.max(0, Math.trunc(unlabelled))) : 0;
    const count: StashCount = kept.length === 0 ? loose || "bitLeft" : Math.min(lotsSum(kept) + loose, MAX_STASH_COUNT);
    // The checks leave an empty list of lots out.
    return this.change(id, () => ({ ...before, count, lots: kept })) ? before : undefined;
  }

  /** Replaces the entry of the same id, if there is one. */
  replace(entry: StashEntry): void {
    this.change(entry.id, () => entry);
  }

  remove(id: string): StashRemoval | undefined {
    const index = this.entries.findIndex((entry) => entry.id === id);
    if (index < 0) return undefined;
    const entry = this.entries[index];
    this.commit(this.entries.filter((_, at) => at !== index));
    return { entry, index };
  }

  removeMany(ids: readonly string[]): void {
    const gone = new Set(ids);
    const kept = this.entries.filter((entry) => !gone.has(entry.id));
    if (kept.length !== this.entries.length) this.commit(kept);
  }

  /** Puts a removed entry back at its index (within the list), unless its id is there again. */
  restore(entry: StashEntry, index: number): void {
    const checked = checkStashEntry(entry);
    if (checked === null || this.get(checked.id)) return;
    const at = Math.min(Math.max(0, Math.trunc(index) || 0), this.entries.length);
    this.commit([...this.entries.slice(0, at), checked, ...this.entries.slice(at)]);
  }

  /** Replaces entry `id` by the checked result of `update`; answers whether anything changed. */
  private change(id: string, update: (entry: StashEntry) => unknown): boolean {
    const index = this.entries.findIndex((entry) => entry.id === id);
    if (index < 0) return false;
    const next = checkStashEntry(update(this.entries[index]));
    if (next === null || next.id !== id || same(next, this.entries[index])) return false;
    this.commit(this.entries.map((entry, at) => (at === index ? next : entry)));
    return true;
  }

  private commit(entries: readonly StashEntry[]): void {
    const snapshot = this.getSnapshot();
    this.state.setState({ ...snapshot, entries });
    if (!snapshot.loaded) this.changedBeforeLoad = true;
    else this.save();
  }

  private save(): void {
    const { entries } = this;
    this.saver.save(() => stashFileText(entries));
  }

  private async readFile(file: PersonFile): Promise<void> {
    const read: PersonFileRead<readonly StashEntry[]> = await file.readDecoded((value) => {
      const { entries, dropped } = decodeStashFile(value);
      return { value: entries, dropped };
    });
    const early = this.entries;
    let entries = early;
    let problem: StashProblem | null = null;
    if (read.kind === "ok") {
      const inFile = new Set(read.value.map((entry) => entry.id));
      entries = [...read.value, ...early.filter((entry) => !inFile.has(entry.id))];
      if (read.dropped > 0) problem = "partly";
    } else if (read.kind === "unreadable") {
      problem = "unreadable";
      this.saver.mayWrite = read.backedUp;
    } else if (read.kind === "newer") {
      problem = "newer";
      this.saver.mayWrite = false;
    }
    this.state.setState({ ...this.getSnapshot(), loaded: true, entries, problem, persistent: this.saver.mayWrite });
    if (this.changedBeforeLoad) this.save();
  }
}
