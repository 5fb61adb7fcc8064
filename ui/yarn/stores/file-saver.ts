// The writes of one person-file store: one after another, in the order of
// the changes, never over a file that may not be written.
import { WriteChain } from "../../base/stores";
import { failureMessage, type PersonFile, type StoreLog } from "./person-file";

export class FileSaver {
  private readonly chain = new WriteChain();
  /** False without a file, and after a load that found a file that may not be written over. */
  mayWrite: boolean;

  constructor(
    private readonly file: PersonFile | null,
    /** The event a failed write logs, with its `message`. */
    private readonly failedEvent: string,
    private readonly log: StoreLog,
    /** Told after each write whether it failed. */
    private readonly onWritten: (failed: boolean) => void,
  ) {
    this.mayWrite = file !== null;
  }

  /** Queues a write of the text (made now); nothing when the file may not be written. */
  save(text: () => string): void {
    const file = this.file;
    if (file === null || !this.mayWrite) return;
    const written = text();
    void this.chain.run(async () => {
      try {
        await file.write(written);
        this.onWritten(false);
      } catch (failure) {
        this.log(this.failedEvent, { message: failureMessage(failure) });
        this.onWritten(true);
      }
    });
  }

  /** Settles when every write queued so far has settled. */
  idle(): Promise<void> {
    return this.chain.idle();
  }
}
