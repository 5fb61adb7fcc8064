import { PersistenceError } from "../errors";
import { isStoredFileName } from "../file-names";
import type { PersistenceStorage } from "../storage";
import {
  RECOVERY_FOLDER,
  filesOf,
  isSessionFileName,
  readSession,
  recoveryStoreName,
  sessionText,
  type RecoveryDoc,
  type SessionRecord,
} from "./session-file";

/** The session file as read: null when it is missing, unreadable or not a session. */
export interface SessionRead {
  readonly file: string;
  readonly record: SessionRecord | null;
}

/**
 * File-level work inside `recovery/` of scope local. Every name passes the
 * stored-name rule before it becomes a store name (reads answer null,
 * removals do nothing, writes throw otherwise), so nothing outside the
 * folder can be reached whatever a session file or a caller hands in.
 */
export class RecoveryFolder {
  constructor(private readonly storage: PersistenceStorage) {}

  list(): Promise<string[]> {
    return this.storage.list("local", RECOVERY_FOLDER);
  }

  async sessionFiles(): Promise<string[]> {
    return (await this.list()).filter(isSessionFileName);
  }

  async readSessionFile(file: string): Promise<SessionRead> {
    return { file, record: readSession(await this.readText(file)) };
  }

  writeSession(file: string, record: SessionRecord): Promise<void> {
    return this.storage.writeText("local", storeName(file), sessionText(record));
  }

  /** The file's text; null when it is missing, cannot be read or has a name outside the rule. */
  readText(file: string): Promise<string | null> {
    return this.read(file, (name) => this.storage.readText("local", name));
  }

  readBytes(file: string): Promise<Uint8Array | null> {
    return this.read(file, (name) => this.storage.readBytes("local", name));
  }

  /** The file's bytes; null when it is missing or has a name outside the rule; a failed read throws. */
  readBytesOrFail(file: string): Promise<Uint8Array | null> {
    return isStoredFileName(file) ? this.storage.readBytes("local", recoveryStoreName(file)) : Promise.resolve(null);
  }

  private async read<T>(file: string, read: (name: string) => Promise<T | null>): Promise<T | null> {
    if (!isStoredFileName(file)) return null;
    try {
      return await read(recoveryStoreName(file));
    } catch {
      return null;
    }
  }

  writeBytes(file: string, bytes: Uint8Array): Promise<void> {
    return this.storage.writeBytes("local", storeName(file), bytes);
  }

  async remove(file: string): Promise<void> {
    if (isStoredFileName(file)) await this.storage.remove("local", recoveryStoreName(file));
  }

  async modifiedAt(file: string): Promise<number | null> {
    return isStoredFileName(file) ? this.storage.modifiedAt("local", recoveryStoreName(file)) : null;
  }

  /**
   * Every file name that the given docs or any session file in the folder
   * (other than `skipFile`, whose docs the caller passes itself) still names.
   */
  async namesInUse(docs: Iterable<Pick<RecoveryDoc, "snapshot" | "thumb">>, skipFile: string): Promise<Set<string>> {
    const names = new Set<string>();
    for (const doc of docs) for (const f of filesOf(doc)) names.add(f);
    for (const file of await this.sessionFiles()) {
      if (file === skipFile) continue;
      const { record } = await this.readSessionFile(file);
      for (const doc of record?.docs ?? [])
        if (typeof doc === "object" && doc !== null) for (const f of filesOf(doc)) names.add(f);
    }
    return names;
  }

  /** Removes those of `files` that nothing in `inUse` names. */
  async removeUnnamed(files: Iterable<string>, inUse: ReadonlySet<string>): Promise<void> {
    for (const f of new Set(files)) if (!inUse.has(f)) await this.remove(f);
  }
}

/** The store name of a file about to be written; throws for a name outside the rule. */
function storeName(file: string): string {
  if (!isStoredFileName(file)) throw new PersistenceError("BAD_NAME", `"${file}" is not a recovery file name`);
  return recoveryStoreName(file);
}
