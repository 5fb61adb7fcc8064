import { ExternalStore, WriteChain } from "../../base/stores";
import {
  PROGRESS_UNITS,
  doneFraction,
  isValidTotal,
  newProgress,
  remap as remapRecord,
  retotal,
  sortedUnique,
  type ProgressRecord,
  type ProgressUnit,
} from "./record";
import { subjectId, type ProgressSubject } from "./subject";

export const PROGRESS_FILE = "progress.json";
export const MAX_PROGRESS_ENTRIES = 300;

/** One stored subject with its display name. */
export interface ProgressEntry extends ProgressSubject {
  readonly name: string;
  readonly record: ProgressRecord;
}

/** The storage calls the store makes (the services' `storage` group fits). */
export interface ProgressStorage {
  readText(scope: "local", name: string): Promise<string | null>;
  writeText(scope: "local", name: string, text: string): Promise<void>;
  keepAside(scope: "local", name: string): Promise<string | null>;
}

interface State {
  readonly loaded: boolean;
  readonly entries: readonly ProgressEntry[];
}

/**
 * The work progress of every chart, garment piece and PDF file, kept in
 * "progress.json" across runs: newest change first, at most 300 subjects.
 * Subjects can be frozen while their chart closes or moves; a frozen
 * subject's record never changes.
 */
export class ProgressStore {
  private readonly state = new ExternalStore<State>({ loaded: false, entries: [] });
  private readonly chain = new WriteChain();
  private readonly freezes = new Map<string, number>();
  private pending: Promise<void> = Promise.resolve();
  /** False when an unreadable file could not be kept aside: changes then stay in memory and the file is left alone. */
  private writable = true;

  constructor(private readonly storage: ProgressStorage) {}

  readonly subscribe = (listener: () => void): (() => void) => this.state.subscribe(listener);

  get isLoaded(): boolean {
    return this.state.getSnapshot().loaded;
  }

  /**
   * Reads the file once. A file that cannot be read or parsed is kept aside
   * first, so the next change cannot overwrite the user's marks for good;
   * when even that fails, the store never writes the file this run.
   */
  async load(): Promise<void> {
    let entries: ProgressEntry[] = [];
    try {
      const text = await this.storage.readText("local", PROGRESS_FILE);
      if (text !== null) entries = parseProgressFile(text);
    } catch {
      const aside = await this.storage.keepAside("local", PROGRESS_FILE).catch(() => null);
      this.writable = aside !== null;
      entries = [];
    }
    this.state.setState({ loaded: true, entries: newestFirst(entries).slice(0, MAX_PROGRESS_ENTRIES) });
  }

  get(subject: ProgressSubject): ProgressRecord | null {
    return this.find(subject)?.record ?? null;
  }

  list(): readonly ProgressEntry[] {
    return this.state.getSnapshot().entries;
  }

  fractionFor(subject: ProgressSubject): number | null {
    const record = this.get(subject);
    return record ? doneFraction(record) : null;
  }

  /** The record to work with (not stored): the stored one at this total when its unit matches, else a new one. */
  ensure(subject: ProgressSubject, unit: ProgressUnit, total: number, _name: string, now = Date.now()): ProgressRecord {
    const stored = this.get(subject);
    if (stored && stored.unit === unit) return retotal(stored, total, stored.updatedAt);
    return newProgress(unit, total, now);
  }

  /** Stores the record; a record with no position and nothing done removes the subject. False while frozen. */
  set(subject: ProgressSubject, record: ProgressRecord, name: string): boolean {
    if (!this.canMutate(subject)) return false;
    const others = this.without(subject);
    if (record.current === null && record.done.length === 0) {
      if (others.length !== this.list().length) this.commit(others);
      return true;
    }
    this.commit([...others, { kind: subject.kind, key: subject.key, name, record }]);
    return true;
  }

  clear(subject: ProgressSubject): void {
    if (!this.canMutate(subject) || !this.find(subject)) return;
    this.commit(this.without(subject));
  }

  remap(subject: ProgressSubject, map: (index: number) => number | null, total: number): void {
    const entry = this.find(subject);
    if (!entry) return;
    const record = remapRecord(entry.record, map, total);
    if (record !== entry.record) this.set(subject, record, entry.name);
  }

  /** Carries a subject's record to its new key (a chart saved under a new name or place). */
  move(from: ProgressSubject, to: ProgressSubject, name: string): void {
    const entry = this.find(from);
    if (!entry || !this.canMutate(from) || !this.canMutate(to)) return;
    const rest = this.list().filter((e) => !sameSubject(e, from) && !sameSubject(e, to));
    this.commit([...rest, { kind: to.kind, key: to.key, name, record: entry.record }]);
  }

  /** Freezes the subjects until the answer is called (once; later calls do nothing). */
  freezeMutations(subjects: readonly ProgressSubject[]): () => void {
    const ids = subjects.map(subjectId);
    for (const id of ids) this.freezes.set(id, (this.freezes.get(id) ?? 0) + 1);
    let released = false;
    return () => {
      if (released) return;
      released = true;
      for (const id of ids) {
        const count = (this.freezes.get(id) ?? 1) - 1;
        if (count > 0) this.freezes.set(id, count);
        else this.freezes.delete(id);
      }
    };
  }

  canMutate(subject: ProgressSubject): boolean {
    return !this.freezes.has(subjectId(subject));
  }

  /** The write started by the latest change. */
  flush(): Promise<void> {
    return this.pending;
  }

  private find(subject: ProgressSubject): ProgressEntry | undefined {
    return this.list().find((entry) => sameSubject(entry, subject));
  }

  private without(subject: ProgressSubject): ProgressEntry[] {
    return this.list().filter((entry) => !sameSubject(entry, subject));
  }

  /** Keeps the 300 newest, tells the listeners, then writes the whole list; a failed write waits for the next change. */
  private commit(entries: readonly ProgressEntry[]): void {
    const kept = newestFirst(entries).slice(0, MAX_PROGRESS_ENTRIES);
    this.state.setState({ loaded: this.isLoaded, entries: kept });
    if (!this.writable) return;
    const text = serializeProgress(kept);
    this.pending = this.chain.run(() => this.storage.writeText("local", PROGRESS_FILE, text)).catch(() => undefined);
  }
}

const sameSubject = (a: ProgressSubject, b: ProgressSubject) => a.kind === b.kind && a.key === b.key;

/** Newest `updatedAt` first; equal times keep their order. */
const newestFirst = (entries: readonly ProgressEntry[]): ProgressEntry[] =>
  entries
    .map((entry, index) => ({ entry, index }))
    .sort((a, b) => b.entry.record.updatedAt - a.entry.record.updatedAt || a.index - b.index)
    .map(({ entry }) => entry);

export function serializeProgress(entries: readonly ProgressEntry[]): string {
  return JSON.stringify(
    entries.map(({ kind, key, name, record }) => ({
      kind,
      key,
      name,
      unit: record.unit,
      total: record.total,
      current: record.current,
      done: record.done,
      updatedAt: record.updatedAt,
    })),
  );
}

/** The valid entries of the file's text; throws when the text is no JSON array. */
export function parseProgressFile(text: string): ProgressEntry[] {
  const data: unknown = JSON.parse(text);
  if (!Array.isArray(data)) throw new Error("progress.json holds no list");
  return data.flatMap((item) => {
    const entry = readEntry(item);
    return entry ? [entry] : [];
  });
}

function readEntry(item: unknown): ProgressEntry | null {
  if (typeof item !== "object" || item === null) return null;
  const raw = item as Record<string, unknown>;
  const { kind, key, unit, total, updatedAt, current } = raw;
  if (kind !== "chart" && kind !== "pdf") return null;
  if (typeof key !== "string" || key === "") return null;
  if (!PROGRESS_UNITS.includes(unit as ProgressUnit) || !isValidTotal(total)) return null;
  if (typeof updatedAt !== "number" || !Number.isInteger(updatedAt)) return null;
  const inside = (i: unknown): i is number => typeof i === "number" && Number.isInteger(i) && i >= 0 && i < total;
  const done = sortedUnique((Array.isArray(raw.done) ? raw.done : []).filter(inside));
  return {
    kind,
    key,
    name: typeof raw.name === "string" ? raw.name : "",
    record: { unit: unit as ProgressUnit, total, current: inside(current) ? current : null, done, updatedAt },
  };
}
