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
 * File-level work inside `recovery/` of scope local. Only stored-rule names
 * are ever put together into store names here, so nothing outside the
 * folder can be reached.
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
    try {
      return { file, record: readSession(await this.storage.readText("local", recoveryStoreName(file))) };
    } catch {
      return { file, record: null };
    }
  }

  writeSession(file: string, record: SessionRecord): Promise<void> {
    return this.storage.writeText("local", recoveryStoreName(file), sessionText(record));
  }

  async readText(file: string): Promise<string | null> {
    try {
      return await this.storage.readText("local", recoveryStoreName(file));
    } catch {
      return null;
    }
  }

  writeText(file: string, text: string): Promise<void> {
    return this.storage.writeText("local", recoveryStoreName(file), text);
  }

  async readBytes(file: string): Promise<Uint8Array | null> {
    try {
      return await this.storage.readBytes("local", recoveryStoreName(file));
    } catch {
      return null;
    }
  }

  writeBytes(file: string, bytes: Uint8Array): Promise<void> {
    return this.storage.writeBytes("local", recoveryStoreName(file), bytes);
  }

  remove(file: string): Promise<void> {
    return this.storage.remove("local", recoveryStoreName(file));
  }

  modifiedAt(file: string): Promise<number | null> {
    return this.storage.modifiedAt("local", recoveryStoreName(file));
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
      for (const doc of record?.docs ?? []) if (typeof doc === "object" && doc !== null) for (const f of filesOf(doc)) names.add(f);
    }
    return names;
  }

  /** Removes those of `files` that nothing in `inUse` names. */
  async removeUnnamed(files: Iterable<string>, inUse: ReadonlySet<string>): Promise<void> {
    for (const f of new Set(files)) if (!inUse.has(f)) await this.remove(f);
  }
}
