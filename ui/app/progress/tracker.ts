import {
  back,
  goTo,
  donePercent,
  next,
  position,
  reset,
  retotal,
  setDone,
  type ProgressRecord,
  type ProgressUnit,
} from "./record";
import type { ProgressStore } from "./store";
import { subjectId, type ProgressSubject } from "./subject";

/** One undoable change of a subject's marks. */
export interface ProgressEdit {
  readonly type: "setProgress";
  readonly label: string;
  readonly subjectKey: string;
  readonly before: ProgressRecord;
  readonly after: ProgressRecord;
}

export interface ProgressTrackerOptions {
  readonly store: Pick<ProgressStore, "ensure" | "set" | "canMutate" | "get">;
  readonly subject: ProgressSubject;
  readonly unit: ProgressUnit;
  readonly total: number;
  readonly name: string;
  readonly labels: { readonly mark: string; readonly unmark: string; readonly move: string; readonly reset: string };
  /** Whether marks may change now (a view may lock them while it edits). */
  readonly canMark: () => boolean;
  readonly onRefused?: () => void;
  readonly onChange?: (record: ProgressRecord) => void;
  readonly now?: () => number;
}

/**
 * The marks of one open subject with undo and redo. The history lives as
 * long as the tracker (the view that made it); the store keeps the record.
 */
export class ProgressTracker {
  private record: ProgressRecord;
  private subject: ProgressSubject;
  private name: string;
  private undoList: ProgressEdit[] = [];
  private redoList: ProgressEdit[] = [];
  private writing = false;
  private readonly now: () => number;

  constructor(private readonly options: ProgressTrackerOptions) {
    this.now = options.now ?? Date.now;
    this.subject = options.subject;
    this.name = options.name;
    this.record = options.store.ensure(options.subject, options.unit, options.total, options.name, this.now());
  }

  get current(): ProgressRecord {
    return this.record;
  }
  get at(): number | null {
    return position(this.record);
  }
  get percent(): number {
    return donePercent(this.record);
  }
  get canUndo(): boolean {
    return this.undoList.length > 0;
  }
  get canRedo(): boolean {
    return this.redoList.length > 0;
  }
  get canMark(): boolean {
    return this.options.canMark();
  }

  next = (): boolean => this.commit(next(this.fresh(), this.now()), this.options.labels.move);

  back = (): boolean => this.commit(back(this.fresh(), this.now()), this.options.labels.move);

  mark = (index: number, done: boolean): boolean =>
    this.commit(
      setDone(this.fresh(), index, done, this.now()),
      done ? this.options.labels.mark : this.options.labels.unmark,
    );

  reset = (): boolean => this.commit(reset(this.fresh(), this.now()), this.options.labels.reset);

  /**
   * Takes the stored record when something else changed it (a phone
   * following the chart, another view), so that the next mark builds on
   * what is kept rather than overwriting it.
   */
  refresh = (): void => {
    if (this.writing) return;
    const stored = this.options.store.get(this.subject);
    if (!stored || stored === this.record || stored.unit !== this.record.unit) return;
    this.take(retotal(stored, this.record.total, stored.updatedAt));
  };

  /** Moves the position without a history entry. */
  goTo = (index: number): boolean => {
    const moved = goTo(this.fresh(), index, this.now());
    if (moved === this.record) return true;
    if (!this.store(moved)) return false;
    this.take(moved);
    return true;
  };

  undo = (): boolean => this.step(this.undoList, this.redoList, "before");

  redo = (): boolean => this.step(this.redoList, this.undoList, "after");

  /** The subject's length changed (rows added or removed). */
  retotal = (total: number): void => {
    if (!this.options.store.canMutate(this.subject)) return;
    const record = this.options.store.ensure(this.subject, this.options.unit, total, this.name, this.now());
    if (record !== this.record) this.take(record);
  };

  /** The subject was renamed or saved elsewhere: the record goes with it. */
  rebind = (subject: ProgressSubject, name: string): void => {
    if (subjectId(subject) === subjectId(this.subject)) return;
    this.subject = subject;
    this.name = name;
    this.options.store.set(subject, this.record, name);
  };

  /** Stores a record of this tracker's own; the store's change it sets off is not taken as news. */
  private store(record: ProgressRecord): boolean {
    this.writing = true;
    try {
      return this.options.store.set(this.subject, record, this.name);
    } finally {
      this.writing = false;
    }
  }

  private fresh(): ProgressRecord {
    this.refresh();
    return this.record;
  }

  private commit(record: ProgressRecord, label: string): boolean {
    if (!this.options.canMark()) {
      this.options.onRefused?.();
      return false;
    }
    if (record === this.record) return true;
    if (!this.store(record)) return false;
    const before = this.record;
    this.take(record);
    this.undoList.push({ type: "setProgress", label, subjectKey: subjectId(this.subject), before, after: record });
    this.redoList = [];
    return true;
  }

  private step(from: ProgressEdit[], to: ProgressEdit[], side: "before" | "after"): boolean {
    if (!this.options.canMark()) {
      this.options.onRefused?.();
      return false;
    }
    const edit = from.at(-1);
    if (!edit) return false;
    if (!this.store(edit[side])) return false;
    from.pop();
    to.push(edit);
    this.take(edit[side]);
    return true;
  }

  private take(record: ProgressRecord): void {
    this.record = record;
    this.options.onChange?.(record);
  }
}
