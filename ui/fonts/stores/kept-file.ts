import { WriteChain } from "../../base/stores";
import type { StorageScope } from "../../base/services/types";

/** The storage calls the font stores make (the services' `storage` group fits). */
export interface FontStoreStorage {
  readText(scope: StorageScope, name: string): Promise<string | null>;
  writeText(scope: StorageScope, name: string, text: string): Promise<void>;
  keepAside(scope: StorageScope, name: string): Promise<string | null>;
}

/**
 * One JSON file of a font store. A missing file reads as nothing; a file
 * that cannot be read, is not JSON or has the wrong shape also reads as
 * nothing, and is moved aside before the store first writes, so the user's
 * data is never replaced by a fresh one. When it cannot be moved aside the
 * file is left alone for the rest of the run.
 */
export class KeptFile {
  private bad = false;
  private writable = true;
  private readonly chain = new WriteChain();

  constructor(
    private readonly storage: FontStoreStorage,
    readonly scope: StorageScope,
    readonly name: string,
    /** Told the name an unreadable file was kept under. */
    private readonly onKeptAside?: (aside: string) => void,
  ) {}

  /** The file was there but could not be read; it is kept aside before the next write. */
  get unreadable(): boolean {
    return this.bad;
  }

  /** The parsed content, or undefined when the file is missing or unreadable (`parse` answers undefined for a wrong shape). */
  async read<T>(parse: (value: unknown) => T | undefined): Promise<T | undefined> {
    const text = await this.storage.readText(this.scope, this.name).catch((error: unknown) => {
      this.bad = true;
      throw error;
    });
    if (text === null) return undefined;
    let value: T | undefined;
    try {
      value = parse(JSON.parse(text));
    } catch {
      value = undefined;
    }
    if (value === undefined) this.bad = true;
    return value;
  }

  /** Writes the text after every earlier write; an unreadable file is kept aside first. Rejects when the write fails or the file must be left alone. */
  write(text: string): Promise<void> {
    return this.chain.run(async () => {
      if (this.bad) {
        const aside = await this.storage.keepAside(this.scope, this.name).catch(() => null);
        this.bad = false;
        this.writable = aside !== null;
        if (aside !== null) this.onKeptAside?.(aside);
      }
      if (!this.writable) throw new Error(`${this.name} could not be read nor kept aside; it is left as it is`);
      await this.storage.writeText(this.scope, this.name, text);
    });
  }

  /** Settles when every write started so far has settled. */
  idle(): Promise<void> {
    return this.chain.idle();
  }
}
