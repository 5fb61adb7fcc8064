import { ListenerList } from "../../base/stores";
import { clipMask, isMaskEmpty, masksEqual, type CellMask } from "../cells/mask";
import { EditRecorder } from "../edits/recorder";
import { mergeChanges } from "../edits/merge-changes";
import type { CommandContext, DocumentChange, DocumentCommand, DocumentEdit, DocumentState } from "../edits/types";
import { CoreError } from "../pattern/errors";
import { activeLayerId, setActiveLayerId } from "../features/layers/record";
import { readNoStitch } from "../features/no-stitch/record";
import { readLetteringNote } from "../lettering/note-record";
import { maxKeyInUse, paletteKeys } from "../pattern/queries";
import type { PaletteKey, Pattern } from "../pattern/types";
import { runThroughSteps } from "./execute-steps";
import { UndoHistory, type HistoryView } from "./history";

export interface ChartDocumentOptions {
  readonly readOnly?: boolean;
  /** Most history entries kept; unbounded when absent. */
  readonly maxHistory?: number;
}

export interface ExecuteOptions {
  /** Runs of commands with one merge key (a slider drag) make one history entry. */
  readonly mergeKey?: string;
  /**
   * A change the history does not record (a title following the file's new
   * name): nothing to undo, Undo and Redo step over it, the saved state stays.
   */
  readonly outsideHistory?: boolean;
}

export type EditDirection = "do" | "undo" | "redo";
export type ChangeListener = (changes: readonly DocumentChange[], document: ChartDocument) => void;
export type EditListener = (edit: DocumentEdit, direction: EditDirection) => void;
export type EditHook = (edit: DocumentEdit, direction: EditDirection | "revert", state: DocumentState) => void;
export type SettleMode = "commit" | "cancel";
export type SettlementListener = (mode: SettleMode) => void;

interface Frame {
  label: string;
  type: string;
  readonly recorder: EditRecorder;
}

const MAX_KEY = 65535;

/**
 * Calls a listener without letting it interrupt the change in progress: its
 * exception is rethrown on the next microtask.
 */
function callSafely(call: () => void): void {
  try {
    call();
  } catch (error) {
    throwLater(error);
  }
}

/**
 * Calls each listener with the arguments themselves, not through a closure
 * per listener: edits and changes are told at every pointer move.
 */
function tellEach<A, B>(listeners: readonly ((a: A, b: B) => void)[], a: A, b: B): void {
  for (const listener of listeners) {
    try {
      listener(a, b);
    } catch (error) {
      throwLater(error);
    }
  }
}

function throwLater(error: unknown): void {
  queueMicrotask(() => {
    throw error;
  });
}

/**
 * The editable form of one chart: runs commands, keeps the undo history,
 * nests transactions, merges runs of setting changes, tracks the saved state
 * and tells listeners what changed, synchronously inside the changing call.
 */
export class ChartDocument {
  private readonly state: DocumentState;
  private readonly undoHistory: UndoHistory;
  private readonly frames: Frame[] = [];
  private readonly changeListeners = new ListenerList<ChangeListener>();
  private readonly editListeners = new ListenerList<EditListener>();
  private readonly settlementListeners = new ListenerList<SettlementListener>();
  private readonly context: CommandContext = {
    allocatePaletteKey: () => this.newPaletteKey(),
    notePaletteKey: (key) => this.notePaletteKey(key),
  };
  private editHook: EditHook | undefined;
  private isReadOnly: boolean;
  private mergeKey: string | undefined;
  private nextKey: number;
  private fallbackKey = 1;
  private freezes = 0;
  private lastDirty = false;
  private revisionCount = 0;

  /** Keeps the given record itself (no copy) and decodes its no-stitch marks and lettering note. */
  constructor(pattern: Pattern, options: ChartDocumentOptions = {}) {
    this.state = { pattern, selection: undefined };
    this.isReadOnly = options.readOnly ?? false;
    this.undoHistory = new UndoHistory(options.maxHistory);
    readNoStitch(pattern);
    readLetteringNote(pattern);
    this.nextKey = maxKeyInUse(pattern) + 1;
  }

  get pattern(): Pattern {
    return this.state.pattern;
  }

  get selection(): CellMask | undefined {
    return this.state.selection;
  }

  /** Bumped once per change notification. */
  get revision(): number {
    return this.revisionCount;
  }

  get readOnly(): boolean {
    return this.isReadOnly;
  }

  get inTransaction(): boolean {
    return this.frames.length > 0;
  }

  /** Something recorded in an open transaction, or the state is not the saved one. */
  get dirty(): boolean {
    return this.frames.some((f) => !f.recorder.isEmpty()) || this.undoHistory.topId !== this.undoHistory.savedId;
  }

  get canUndo(): boolean {
    return this.frames.length === 0 && this.undoHistory.position > 0;
  }

  get canRedo(): boolean {
    return this.frames.length === 0 && this.undoHistory.position < this.undoHistory.length;
  }

  get history(): HistoryView {
    return this.undoHistory.view;
  }

  get mutationsFrozen(): boolean {
    return this.freezes > 0;
  }

  /** The layer painting goes to; undefined for a chart without layers. */
  get activeLayerId(): string | undefined {
    return activeLayerId(this.state.pattern);
  }

  subscribe(listener: ChangeListener): () => void {
    return this.changeListeners.add(listener);
  }

  /** Every applied edit with its direction (cancel and rollback report "undo"). */
  onEdit(listener: EditListener): () => void {
    return this.editListeners.add(listener);
  }

  /** One hook, called before the edit listeners (cancel and rollback report "revert"). */
  setEditHook(hook: EditHook | undefined): void {
    this.editHook = hook;
  }

  beforeTransactionSettlement(listener: SettlementListener): () => void {
    return this.settlementListeners.add(listener);
  }

  setReadOnly(readOnly: boolean): void {
    this.isReadOnly = readOnly;
  }

  execute(command: DocumentCommand, options: ExecuteOptions = {}): boolean {
    this.assertWritable();
    const key = options.mergeKey;
    if (key !== this.mergeKey) this.mergeKey = undefined;
    const edit = runThroughSteps(this.state, command, this.context);
    if (!edit) return false;
    this.announce(edit, "do");
    const changes: DocumentChange[] = [];
    edit.describe(changes);
    if (options.outsideHistory) {
      this.mergeKey = undefined;
    } else if (this.frames.length > 0) {
      this.frames[this.frames.length - 1].recorder.add(edit);
    } else {
      const merged = key !== undefined && key === this.mergeKey && this.undoHistory.tryMerge(command.type, edit, key);
      if (!merged) this.undoHistory.push({ label: command.label, type: command.type, edit, mergeKey: key });
      this.mergeKey = key;
      changes.push({ kind: "history" });
    }
    this.notify(changes);
    return true;
  }

  undo(): boolean {
    this.assertNotFrozen();
    this.mergeKey = undefined;
    if (!this.canUndo) return false;
    const changes: DocumentChange[] = [];
    this.stepBack(changes);
    this.notify([...changes, { kind: "history" }]);
    return true;
  }

  redo(): boolean {
    this.assertNotFrozen();
    this.mergeKey = undefined;
    if (!this.canRedo) return false;
    const changes: DocumentChange[] = [];
    this.stepForward(changes);
    this.notify([...changes, { kind: "history" }]);
    return true;
  }

  /**
   * Forgets the steps that could be redone, as any edit does: an edit made
   * outside the history (an open text box's own steps) calls it so that
   * Redo cannot bring back a step undone before it.
   */
  dropRedo(): void {
    if (this.frames.length === 0 && this.undoHistory.dropRedo()) this.notify([{ kind: "history" }]);
  }

  /** Walks the history to `position` (clamped), one step at a time. */
  goTo(position: number): boolean {
    this.assertNotFrozen();
    this.mergeKey = undefined;
    const target = Math.min(Math.max(0, Math.trunc(position) || 0), this.undoHistory.length);
    if (this.frames.length > 0 || target === this.undoHistory.position) return false;
    const changes: DocumentChange[] = [];
    while (this.undoHistory.position > target) this.stepBack(changes);
    while (this.undoHistory.position < target) this.stepForward(changes);
    this.notify([...changes, { kind: "history" }]);
    return true;
  }

  beginTransaction(label: string, type = "transaction"): void {
    this.assertWritable();
    this.mergeKey = undefined;
    this.frames.push({ label, type, recorder: new EditRecorder() });
    if (this.frames.length === 1) this.notify([{ kind: "history" }]);
  }

  /** Closes the innermost transaction; true when it recorded a change. */
  commit(): boolean {
    this.assertNotFrozen();
    return this.commitFrame();
  }

  /** Closes the innermost transaction and reverts what it recorded. */
  cancel(): void {
    this.assertNotFrozen();
    this.cancelFrame();
  }

  /** Reverts what the innermost transaction recorded so far and leaves it open. */
  rollback(): void {
    this.assertNotFrozen();
    const frame = this.innermost("rollback");
    const edit = frame.recorder.finish();
    if (!edit) return;
    const changes: DocumentChange[] = [];
    this.revertRecorded(edit, changes);
    this.notify(changes);
  }

  retitleTransaction(label: string, type?: string): void {
    const frame = this.frames[this.frames.length - 1];
    if (!frame) return;
    frame.label = label;
    if (type !== undefined) frame.type = type;
  }

  endMergeGroup(): void {
    this.mergeKey = undefined;
  }

  /** Not an undo step: the selection is view state until a command records it. */
  setSelection(mask: CellMask | undefined): boolean {
    this.assertNotFrozen();
    this.mergeKey = undefined;
    const { cols, rows } = this.state.pattern.grid;
    const clipped = mask ? clipMask(mask, cols, rows) : undefined;
    const next = clipped && !isMaskEmpty(clipped) ? clipped : undefined;
    if (masksEqual(next, this.state.selection)) return false;
    this.state.selection = next;
    this.notify([{ kind: "selection" }]);
    return true;
  }

  /** Not an undo step: which layer is active is view state, never saved. */
  setActiveLayer(id: string): boolean {
    this.assertNotFrozen();
    this.mergeKey = undefined;
    if (id === this.activeLayerId || !setActiveLayerId(this.state.pattern, id)) return false;
    this.notify([{ kind: "layers" }]);
    return true;
  }

  /**
   * A key that no palette entry holds. Keys run upward from above the largest
   * key ever seen (keys of undone commands are not reused), skipping keys in
   * use; once they pass 65535 the lowest free keys are handed out, and after
   * that scan has passed 65535 too every call fails.
   */
  newPaletteKey(): PaletteKey {
    this.assertNotFrozen();
    const inUse = paletteKeys(this.state.pattern.palette);
    while (this.nextKey <= MAX_KEY) {
      const key = this.nextKey++;
      if (!inUse.has(key)) return key as PaletteKey;
    }
    for (let key = this.fallbackKey; key <= MAX_KEY; key++) {
      if (!inUse.has(key)) {
        this.fallbackKey = key + 1;
        return key as PaletteKey;
      }
    }
    this.fallbackKey = MAX_KEY + 1;
    throw new CoreError("PALETTE_KEYS_EXHAUSTED", "All palette keys are in use.");
  }

  notePaletteKey(key: number): void {
    if (key >= this.nextKey) this.nextKey = key + 1;
  }

  /** The current state becomes the saved state. */
  markSaved(): void {
    this.mergeKey = undefined;
    this.undoHistory.markSaved();
    this.notify([]);
  }

  /** Tells settlement listeners, then commits (or cancels) every open transaction. */
  settleTransactions(mode: SettleMode = "commit"): void {
    for (const listener of this.settlementListeners.current) callSafely(() => listener(mode));
    while (this.frames.length > 0) {
      if (mode === "cancel") this.cancelFrame();
      else this.commitFrame();
    }
    this.mergeKey = undefined;
  }

  /**
   * Settles open transactions, then refuses every change ("This document is
   * leaving.") until the returned release is called.
   */
  freezeMutations(mode: SettleMode = "commit"): () => void {
    this.settleTransactions(mode);
    this.freezes++;
    let released = false;
    return () => {
      if (released) return;
      released = true;
      this.freezes--;
    };
  }

  private assertNotFrozen(): void {
    if (this.freezes > 0) throw new CoreError("READ_ONLY", "This document is leaving.");
  }

  private assertWritable(): void {
    this.assertNotFrozen();
    if (this.isReadOnly) throw new CoreError("READ_ONLY", "This document is read-only.");
  }

  private innermost(call: "commit" | "cancel" | "rollback"): Frame {
    const frame = this.frames[this.frames.length - 1];
    if (!frame) throw new CoreError("NO_TRANSACTION", `${call}() called with no open transaction.`);
    return frame;
  }

  private commitFrame(): boolean {
    const frame = this.innermost("commit");
    this.frames.pop();
    const edit = frame.recorder.finish();
    const parent = this.frames[this.frames.length - 1];
    if (parent) {
      if (edit) parent.recorder.add(edit);
      this.notify([]);
    } else {
      if (edit) this.undoHistory.push({ label: frame.label, type: frame.type, edit });
      this.notify([{ kind: "history" }]);
    }
    return edit !== undefined;
  }

  private cancelFrame(): void {
    const frame = this.innermost("cancel");
    this.frames.pop();
    const edit = frame.recorder.finish();
    const changes: DocumentChange[] = [];
    if (edit) this.revertRecorded(edit, changes);
    if (this.frames.length === 0) changes.push({ kind: "history" });
    this.notify(changes);
  }

  private revertRecorded(edit: DocumentEdit, changes: DocumentChange[]): void {
    edit.revert(this.state);
    const hook = this.editHook;
    if (hook) callSafely(() => hook(edit, "revert", this.state));
    tellEach(this.editListeners.current, edit, "undo");
    edit.describe(changes);
  }

  private stepBack(changes: DocumentChange[]): void {
    const { edit } = this.undoHistory.stepBack();
    edit.revert(this.state);
    this.announce(edit, "undo");
    edit.describe(changes);
  }

  private stepForward(changes: DocumentChange[]): void {
    const { edit } = this.undoHistory.stepForward();
    edit.reapply(this.state);
    this.announce(edit, "redo");
    edit.describe(changes);
  }

  private announce(edit: DocumentEdit, direction: EditDirection): void {
    const hook = this.editHook;
    if (hook) callSafely(() => hook(edit, direction, this.state));
    tellEach(this.editListeners.current, edit, direction);
  }

  private notify(changes: DocumentChange[]): void {
    const dirty = this.dirty;
    if (dirty !== this.lastDirty) {
      this.lastDirty = dirty;
      changes = [...changes, { kind: "dirty" }];
    }
    if (changes.length === 0) return;
    const merged = mergeChanges(changes);
    this.revisionCount++;
    tellEach(this.changeListeners.current, merged, this);
  }
}
