import { ExternalStore } from "../../base/stores";
import { KeptFile, type FontStoreStorage } from "./kept-file";

/** Distinct strings of 1 to 240 characters (the first of repeats), at most `max`. */
export const idList = (value: unknown, max: number): string[] => {
  if (!Array.isArray(value)) return [];
  const out = [...new Set(value.filter((v): v is string => typeof v === "string" && v.length >= 1 && v.length <= 240))];
  return out.slice(0, max);
};

/** How a marked-and-recent file names and caps its two lists, and the state it gives. */
export interface MarkedRecentShape<T> {
  readonly file: string;
  /** The two lists' names in the file. */
  readonly keys: readonly [marked: string, recent: string];
  readonly maxMarked: number;
  readonly maxRecent: number;
  readonly state: (marked: readonly string[], recent: readonly string[]) => T;
  readonly lists: (state: T) => readonly [marked: readonly string[], recent: readonly string[]];
}

/**
 * A configuration file of two id lists, the marked ones (favourites) and the
 * recently used, read once. Every change notifies the listeners and then
 * writes the whole file; the writes run one after another, and a failed one
 * is reported and leaves the state as it is.
 */
export class MarkedRecentStore<T> {
  private readonly file: KeptFile;
  private readonly state: ExternalStore<T>;
  private loading: Promise<void> | undefined;

  constructor(
    storage: FontStoreStorage,
    private readonly shape: MarkedRecentShape<T>,
    private readonly reportError: (error: unknown) => void,
  ) {
    this.file = new KeptFile(storage, "config", shape.file);
    this.state = new ExternalStore(shape.state([], []));
  }

  readonly subscribe = (listener: () => void): (() => void) => this.state.subscribe(listener);
  readonly getState = (): T => this.state.getSnapshot();

  /** Reads the file once (later calls answer the same promise); a missing or unreadable file leaves both lists empty. */
  load(): Promise<void> {
    const { keys, maxMarked, maxRecent } = this.shape;
    const parse = (value: unknown): T | undefined => {
      if (!value || typeof value !== "object" || Array.isArray(value)) return undefined;
      const v = value as Record<string, unknown>;
      return this.shape.state(idList(v[keys[0]], maxMarked), idList(v[keys[1]], maxRecent));
    };
    this.loading ??= this.file.read(parse).then(
      (state) => {
        if (state) this.state.setState(state);
      },
      (error: unknown) => this.reportError(error),
    );
    return this.loading;
  }

  protected isMarked(id: string): boolean {
    return this.marked().includes(id);
  }

  /** Adds the id at the end, or removes it; only the last `maxMarked` stay. */
  protected toggleMarked(id: string): void {
    const marked = this.marked();
    this.commit(
      marked.includes(id) ? marked.filter((m) => m !== id) : [...marked, id].slice(-this.shape.maxMarked),
      this.recent(),
    );
  }

  /** Puts the id first among the recent; nothing happens when it is already first. */
  used(id: string): void {
    const recent = this.recent();
    if (recent[0] === id) return;
    this.commit(this.marked(), [id, ...recent.filter((r) => r !== id)].slice(0, this.shape.maxRecent));
  }

  /** Settles when every write so far has settled. */
  idle(): Promise<void> {
    return this.file.idle();
  }

  private marked(): readonly string[] {
    return this.shape.lists(this.getState())[0];
  }

  private recent(): readonly string[] {
    return this.shape.lists(this.getState())[1];
  }

  private commit(marked: readonly string[], recent: readonly string[]): void {
    this.state.setState(this.shape.state(marked, recent));
    const [markedKey, recentKey] = this.shape.keys;
    this.file
      .write(JSON.stringify({ [markedKey]: marked, [recentKey]: recent }))
      .catch((error: unknown) => this.reportError(error));
  }
}
