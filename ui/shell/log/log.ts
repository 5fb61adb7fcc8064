import { StorageError } from "../../base/services/errors";
import type { StorageGroup } from "../../base/services/types";
import { WriteChain } from "../../base/stores/write-chain";
import { appendToDayFile, cleanUpLogFolder, dayFilePath, DAY_FILE_CAP } from "./day-files";
import { LogWriteError } from "./errors";
import { formatLogLine, type LogFields, type LogLevel } from "./format";
import { scrubLogLine, type ScrubContext } from "./scrub";

export const MEMORY_LINES = 400;
export const FLUSH_DELAY_MS = 4_000;
const RECENT_DEFAULT = 200;

export interface AppLogOptions {
  /** The clock for line times and day-file names. */
  readonly now?: () => number;
}

/**
 * The interface's one diagnostic record. Lines are scrubbed, kept in memory
 * (the last 400) and, once the log is attached to storage, appended to one
 * file per UTC day at most 4 seconds after they were recorded.
 *
 * Flushes run one after another, so two never read and rewrite the same day
 * file at once. A flush that cannot write keeps its lines unflushed for the
 * next one and rejects; the timed flush swallows that, an explicit `flush`
 * passes it on so the quit check does not lose lines silently.
 */
export class AppLog {
  private readonly now: () => number;
  private readonly lines: string[] = [];
  private unflushed: string[] = [];
  private unflushedChars = 0;
  private timer: ReturnType<typeof setTimeout> | null = null;
  private storage: StorageGroup | null = null;
  private scrub: ScrubContext = { homeDir: null };
  private readonly writes = new WriteChain();

  constructor(options: AppLogOptions = {}) {
    this.now = options.now ?? (() => Date.now());
  }

  info(event: string, fields?: LogFields): void {
    this.record("INFO", event, fields);
  }

  warn(event: string, fields?: LogFields): void {
    this.record("WARN", event, fields);
  }

  error(event: string, fields?: LogFields): void {
    this.record("ERROR", event, fields);
  }

  /** The last `count` lines in memory, oldest first. */
  recent(count = RECENT_DEFAULT): string[] {
    return count > 0 ? this.lines.slice(-count) : [];
  }

  /**
   * From now on lines reach the day files. Lines recorded so far are scrubbed
   * again with the home folder they could not know, old day files are
   * cleaned up (failures ignored) and a flush is scheduled. Answers when the
   * clean-up has run.
   */
  attach(storage: StorageGroup, scrub: ScrubContext): Promise<void> {
    if (this.storage !== null) throw new Error("The log is attached already");
    this.storage = storage;
    this.scrub = scrub;
    const rescrub = (line: string) => scrubLogLine(line, scrub);
    this.lines.splice(0, this.lines.length, ...this.lines.map(rescrub));
    this.setUnflushed(this.unflushed.map(rescrub));
    const cleanUp = this.writes.run(() => cleanUpLogFolder(storage, this.now()));
    this.schedule();
    return cleanUp;
  }

  /**
   * Writes the unflushed lines now, after any flush already running. Rejects
   * with `LogWriteError` when they could not be written; they stay unflushed.
   */
  flush(): Promise<void> {
    this.cancelTimer();
    const storage = this.storage;
    if (storage === null) return Promise.resolve();
    return this.writes.run(() => this.writeUnflushed(storage));
  }

  private record(level: LogLevel, event: string, fields?: LogFields): void {
    const line = scrubLogLine(formatLogLine(this.now(), level, event, fields), this.scrub);
    this.lines.push(line);
    if (this.lines.length > MEMORY_LINES) this.lines.shift();
    this.unflushed.push(line);
    this.unflushedChars += line.length + 1;
    this.trimUnflushed();
    this.schedule();
  }

  private schedule(): void {
    if (this.storage === null || this.timer !== null || this.unflushed.length === 0) return;
    this.timer = setTimeout(() => {
      this.timer = null;
      this.flush().catch(() => {
        // the lines wait for the next flush
      });
    }, FLUSH_DELAY_MS);
  }

  private cancelTimer(): void {
    if (this.timer === null) return;
    clearTimeout(this.timer);
    this.timer = null;
  }

  private async writeUnflushed(storage: StorageGroup): Promise<void> {
    if (this.unflushed.length === 0) return;
    const taken = this.unflushed;
    this.setUnflushed([]);
    const path = dayFilePath(this.now());
    try {
      await storage.writeText("local", path, appendToDayFile(await this.readDayFile(storage, path), taken));
    } catch (failure) {
      this.setUnflushed([...taken, ...this.unflushed]);
      throw new LogWriteError(path, failure);
    }
  }

  /** The day file's text; one that is not text is kept aside and started afresh. */
  private async readDayFile(storage: StorageGroup, path: string): Promise<string> {
    try {
      return (await storage.readText("local", path)) ?? "";
    } catch (failure) {
      if (!(failure instanceof StorageError && failure.kind === "unreadable")) throw failure;
      await storage.keepAside("local", path);
      return "";
    }
  }

  private setUnflushed(lines: string[]): void {
    this.unflushed = lines;
    this.unflushedChars = lines.reduce((sum, line) => sum + line.length + 1, 0);
    this.trimUnflushed();
  }

  /**
   * Unflushed lines before the last day-file cap of characters could never
   * survive a flush's cut, so they are not held on to while storage is
   * missing or failing.
   */
  private trimUnflushed(): void {
    while (this.unflushedChars > DAY_FILE_CAP && this.unflushed.length > 1) {
      this.unflushedChars -= this.unflushed.shift()!.length + 1;
    }
  }
}
