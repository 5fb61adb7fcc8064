import type {
  ChartOrPictureAnswer,
  CloseUnsavedAnswer,
  ConfirmAnswer,
  ConfirmQuestion,
  ContextMenuInput,
  DialogKind,
  DialogRequest,
  OverlayState,
  SaveChangesAnswer,
  ToastInput,
  UnsavedItem,
} from "./types";
import { ExternalStore } from "../../base/stores";

export const MAX_TOASTS = 4;

const INITIAL: OverlayState = Object.freeze({
  contextMenu: null,
  dialogs: Object.freeze([]),
  palette: false,
  canvasFocus: null,
  toasts: Object.freeze([]),
  announcement: null,
  renamingTabId: null,
  startIntent: null,
});

/**
 * What floats above the tabs: dialogs, toasts, the context menu, the
 * palette flag, announcements and one-shot requests to the frame. The
 * snapshot is replaced on every change, never changed in place.
 *
 * A question (`confirmSaveChanges`, `confirmCloseUnsaved`,
 * `askChartOrPicture`, `confirm`) always settles: when its dialog leaves the stack
 * without an answer (closed, or replaced by another dialog of its kind) it
 * settles as "cancel", so a caller such as the quit check never waits forever.
 */
export class OverlayStore extends ExternalStore<OverlayState> {
  private seq = 0;
  /** The settle function of every open question dialog. */
  private readonly pending = new WeakMap<DialogRequest, () => void>();

  constructor() {
    super(INITIAL);
  }

  private patch(change: Partial<OverlayState>): void {
    this.setState({ ...this.getSnapshot(), ...change });
  }

  private nextSeq(): number {
    this.seq += 1;
    return this.seq;
  }

  /** Settles every question among the dialogs that are about to leave the stack. */
  private cancelQuestions(leaving: readonly DialogRequest[]): void {
    for (const request of leaving) {
      const cancel = this.pending.get(request);
      this.pending.delete(request);
      cancel?.();
    }
  }

  openDialog(request: DialogRequest): void {
    const replaced = this.getSnapshot().dialogs.filter((d) => d.kind === request.kind);
    this.patch({
      dialogs: [...this.getSnapshot().dialogs.filter((d) => d.kind !== request.kind), request],
      contextMenu: null,
      palette: false,
    });
    this.cancelQuestions(replaced);
  }

  closeDialog(kind: DialogKind): void {
    const leaving = this.getSnapshot().dialogs.filter((d) => d.kind === kind);
    if (leaving.length === 0) return;
    this.patch({ dialogs: this.getSnapshot().dialogs.filter((d) => d.kind !== kind) });
    this.cancelQuestions(leaving);
  }

  /** Appends a toast with a new id; the fifth pushes the oldest out, even while it is shown. */
  showToast(request: ToastInput): number {
    const id = this.nextSeq();
    this.patch({ toasts: [...this.getSnapshot().toasts, { ...request, id }].slice(-MAX_TOASTS) });
    return id;
  }

  dismissToast(id: number): void {
    if (!this.getSnapshot().toasts.some((t) => t.id === id)) return;
    this.patch({ toasts: this.getSnapshot().toasts.filter((t) => t.id !== id) });
  }

  /** A new id each time, so the same text announced twice is read twice. */
  announce(text: string): void {
    this.patch({ announcement: { id: this.nextSeq(), text } });
  }

  showContextMenu(request: ContextMenuInput): void {
    this.patch({ contextMenu: { ...request, id: this.nextSeq() } });
  }

  closeContextMenu(): void {
    if (this.getSnapshot().contextMenu) this.patch({ contextMenu: null });
  }

  setPalette(open: boolean): void {
    if (open !== this.getSnapshot().palette) this.patch({ palette: open, contextMenu: null });
  }

  focusChart(tabId: string): void {
    this.patch({ canvasFocus: { tabId, seq: this.nextSeq() }, contextMenu: null, palette: false });
  }

  consumeCanvasFocus(seq: number): void {
    if (this.getSnapshot().canvasFocus?.seq === seq) this.patch({ canvasFocus: null });
  }

  setRenaming(tabId: string | null): void {
    if (tabId !== this.getSnapshot().renamingTabId) this.patch({ renamingTabId: tabId });
  }

  setStartIntent(projectId: string | null): void {
    this.patch({ startIntent: projectId === null ? null : { projectId, seq: this.nextSeq() } });
  }

  confirmSaveChanges(items: readonly UnsavedItem[]): Promise<SaveChangesAnswer> {
    return this.ask<SaveChangesAnswer>((resolve) => ({ kind: "saveChanges", items, resolve }));
  }

  confirmCloseUnsaved(name: string): Promise<CloseUnsavedAnswer> {
    return this.ask<CloseUnsavedAnswer>((resolve) => ({ kind: "closeUnsaved", name, resolve }));
  }

  askChartOrPicture(fileName: string): Promise<ChartOrPictureAnswer> {
    return this.ask<ChartOrPictureAnswer>((resolve) => ({ kind: "chartPhotoQuestion", fileName, resolve }));
  }

  /** Asks before a step the user may not have meant; anything but the confirm button answers "cancel". */
  confirm(question: ConfirmQuestion): Promise<ConfirmAnswer> {
    return this.ask<ConfirmAnswer>((resolve) => ({ kind: "confirm", ...question, resolve }));
  }

  /**
   * Opens a question dialog whose `resolve` closes it and settles the promise
   * with the answer; the first settlement wins.
   */
  private ask<A extends string>(build: (resolve: (answer: A) => void) => DialogRequest): Promise<A | "cancel"> {
    return new Promise<A | "cancel">((settlePromise) => {
      let settled = false;
      const settle = (answer: A | "cancel") => {
        if (settled) return;
        settled = true;
        this.pending.delete(request);
        settlePromise(answer);
      };
      const request = build((answer) => {
        settle(answer);
        if (this.getSnapshot().dialogs.includes(request)) this.closeDialog(request.kind);
      });
      this.pending.set(request, () => settle("cancel"));
      this.openDialog(request);
    });
  }
}

export const createOverlayStore = (): OverlayStore => new OverlayStore();
