// The recovering file access of the user's own files in the configuration
// folder (the stash, the prices): a file that cannot be read is never
// written over without a backup copy.
import type { StorageScope } from "../../base/services/types";
import { NewerFileVersionError } from "../index";

/** The storage calls a person file makes (the services' `storage` group fits). */
export interface PersonFileStorage {
  readText(scope: StorageScope, name: string): Promise<string | null>;
  writeText(scope: StorageScope, name: string, text: string): Promise<void>;
  createExclusive(scope: StorageScope, name: string, text: string): Promise<boolean>;
  remove(scope: StorageScope, name: string): Promise<void>;
}

export type StoreLogFields = Readonly<Record<string, string | number>>;
/** Where the stores' events go: the application log. */
export type StoreLog = (event: string, fields: StoreLogFields) => void;

/** What a decoder makes of the parsed file: the value and the entries it had to drop. Throws for a file it cannot use. */
export type PersonFileDecoder<T> = (value: unknown) => { readonly value: T; readonly dropped: number };

export type PersonFileRead<T> =
  /** Missing, or only white space. */
  | { readonly kind: "empty" }
  | { readonly kind: "ok"; readonly value: T; readonly dropped: number; readonly text: string }
  | { readonly kind: "unreadable"; readonly backedUp: boolean }
  /** Written by a newer version of the program: left exactly as it is. */
  | { readonly kind: "newer"; readonly version: number };

const SCOPE: StorageScope = "config";
/** Failure texts in log fields are cut to this many characters. */
export const LOG_MESSAGE_LIMIT = 120;
/** Names tried for one backup before giving up: the stamped one, then "-2" … "-100". */
const BACKUP_TRIES = 100;

export const failureMessage = (failure: unknown): string =>
  (failure instanceof Error ? failure.message : String(failure)).slice(0, LOG_MESSAGE_LIMIT);

const two = (n: number) => String(n).padStart(2, "0");

/** The local time as YYYYMMDD-HHMMSS. */
export function backupStamp(time: number): string {
  const at = new Date(time);
  const day = `${at.getFullYear()}${two(at.getMonth() + 1)}${two(at.getDate())}`;
  return `${day}-${two(at.getHours())}${two(at.getMinutes())}${two(at.getSeconds())}`;
}

/**
 * A backup's name: the file name split at its last dot (unless that dot
 * comes first), the base, ".unreadable-", the local time stamp, then the
 * extension; without such a dot the stamp ends the name. `attempt` 2 and on
 * add "-2", "-3"… before the extension.
 */
export function backupName(file: string, time: number, attempt = 1): string {
  const dot = file.lastIndexOf(".");
  const [base, extension] = dot > 0 ? [file.slice(0, dot), file.slice(dot)] : [file, ""];
  return `${base}.unreadable-${backupStamp(time)}${attempt > 1 ? `-${attempt}` : ""}${extension}`;
}

export interface PersonFileOptions {
  readonly log?: StoreLog;
  /** The clock of backup names. */
  readonly now?: () => number;
}

export class PersonFile {
  private readonly log: StoreLog;
  private readonly now: () => number;

  constructor(
    private readonly storage: PersonFileStorage,
    readonly name: string,
    options: PersonFileOptions = {},
  ) {
    this.log = options.log ?? (() => {});
    this.now = options.now ?? Date.now;
  }

  /** The file's text, or null when there is none. */
  read(): Promise<string | null> {
    return this.storage.readText(SCOPE, this.name);
  }

  write(text: string): Promise<void> {
    return this.storage.writeText(SCOPE, this.name, text);
  }

  /** Writes a backup copy under a name no file has yet and answers that name; rejects when none could be written. */
  async backup(text: string): Promise<string> {
    const time = this.now();
    for (let attempt = 1; attempt <= BACKUP_TRIES; attempt++) {
      const name = backupName(this.name, time, attempt);
      if (await this.storage.createExclusive(SCOPE, name, text)) return name;
    }
    throw new Error(`every backup name of ${this.name} for this second is taken`);
  }

  remove(): Promise<void> {
    return this.storage.remove(SCOPE, this.name);
  }

  /**
   * Reads and decodes the file. A file that cannot be read is left alone; one
   * that cannot be parsed or decoded is backed up and removed (left alone
   * when the backup fails); one that lost entries to the checks is backed up
   * and kept until the next save; one of a newer version is left alone.
   */
  async readDecoded<T>(decode: PersonFileDecoder<T>): Promise<PersonFileRead<T>> {
    const file = this.name;
    let text: string | null;
    try {
      text = await this.read();
    } catch (failure) {
      this.log("personFile.readFailed", { file, message: failureMessage(failure) });
      return { kind: "unreadable", backedUp: false };
    }
    if (text === null || text.trim() === "") return { kind: "empty" };

    let decoded: ReturnType<PersonFileDecoder<T>>;
    try {
      decoded = decode(JSON.parse(text));
    } catch (failure) {
      if (failure instanceof NewerFileVersionError) {
        this.log("personFile.newerVersion", { file, version: failure.version });
        return { kind: "newer", version: failure.version };
      }
      this.log("personFile.unreadable", { file, message: failureMessage(failure) });
      const backedUp = await this.backedUp(text);
      if (backedUp) await this.remove().catch(() => {});
      return { kind: "unreadable", backedUp };
    }
    if (decoded.dropped > 0) {
      this.log("personFile.partlyUnreadable", { file, dropped: decoded.dropped });
      if (!(await this.backedUp(text))) return { kind: "unreadable", backedUp: false };
    }
    return { kind: "ok", value: decoded.value, dropped: decoded.dropped, text };
  }

  private async backedUp(text: string): Promise<boolean> {
    try {
      const backup = await this.backup(text);
      this.log("personFile.backedUp", { file: this.name, backup });
      return true;
    } catch (failure) {
      this.log("personFile.backupFailed", { file: this.name, message: failureMessage(failure) });
      return false;
    }
  }
}
