/** Commits closer together than this belong to one undo step. */
export const NOTES_MERGE_MS = 1000;

/**
 * The merge key of the notes field: the same key while commits follow each
 * other within a second, so a burst of typing is one undo step; a longer
 * pause, or the field losing or gaining focus, starts a new key.
 */
export class NotesMergeKey {
  private key = "";
  private last = Number.NEGATIVE_INFINITY;
  private seq = 0;

  constructor(private readonly now: () => number = () => Date.now()) {}

  /** The key for a commit made now. */
  next(): string {
    const at = this.now();
    if (this.key === "" || at - this.last > NOTES_MERGE_MS) this.key = `notes:${++this.seq}`;
    this.last = at;
    return this.key;
  }

  /** The next commit starts a new step. */
  restart(): void {
    this.key = "";
  }
}
