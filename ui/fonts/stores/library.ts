import { LIBRARY_FILE, readLibraryFile, writeLibraryFile, type LibraryItem } from "../../lettering";
import { KeptFile, type FontStoreStorage } from "./kept-file";

/** What the library store reports: a file it could not read, the name it was kept under, a failed read. */
export interface LibraryStoreLog {
  warn(what: string, fields: Record<string, string>): void;
}

/**
 * The user's object library (motifs, stitch alphabets and borders they
 * made) in `library.json` (configuration), shared by every chart editor:
 * it is read once, each change is made to the one list and written whole.
 * A missing file is an empty library; a file that cannot be read or is not
 * a library also lists as empty, and is kept aside before the first write,
 * so a save never replaces the user's items with fewer.
 */
export class LibraryStore {
  readonly persistent: boolean = true;
  private readonly file: KeptFile;
  private items: readonly LibraryItem[] = [];
  private loading: Promise<readonly LibraryItem[]> | undefined;
  private readonly listeners = new Set<() => void>();

  constructor(
    storage: FontStoreStorage,
    private readonly log: LibraryStoreLog,
  ) {
    this.file = new KeptFile(storage, "config", LIBRARY_FILE, (aside) =>
      log.warn("library.keptAside", { file: LIBRARY_FILE, aside }),
    );
  }

  /** The user's items, read on the first call. */
  load(): Promise<readonly LibraryItem[]> {
    this.loading ??= this.file.read(readLibraryFile).then(
      (read) => {
        if (read) {
          this.items = read.items;
          this.changed();
        } else if (this.file.unreadable) this.log.warn("library.unreadable", { file: LIBRARY_FILE });
        return this.items;
      },
      (error: unknown) => {
        this.log.warn("library.readFailed", { file: LIBRARY_FILE, error: String(error) });
        return this.items;
      },
    );
    return this.loading;
  }

  /** The user's items as they stand. */
  list(): readonly LibraryItem[] {
    return this.items;
  }

  /** Calls `listener` after the first read found items and after each change; it may be passed around unbound. */
  readonly subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  /** Changes the user's items (after the first read) and writes them; rejects when the write fails. */
  async update(change: (items: readonly LibraryItem[]) => readonly LibraryItem[]): Promise<void> {
    await this.load();
    this.items = change(this.items).filter((item) => !item.builtIn);
    this.changed();
    await this.file.write(writeLibraryFile(this.items));
  }

  private changed(): void {
    for (const listener of [...this.listeners]) listener();
  }

  /** Settles when every write so far has settled. */
  idle(): Promise<void> {
    return this.file.idle();
  }
}
