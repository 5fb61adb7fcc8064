import type { BuyerMark, PrintDocument, PrintPdfRequest } from "../../print";
import type { CommandArgs } from "../commands";

/** A toast as callers ask for it; the store gives it its id. */
export interface ToastInput {
  readonly message: string;
  /** "success" shows a check mark; anything else an information mark. */
  readonly kind?: "success" | "info";
  readonly durationMs?: number;
  readonly action?: { readonly label: string; readonly run: () => void };
}

export interface ToastRequest extends ToastInput {
  readonly id: number;
}

/** One entry of a context menu, as the parts that open context menus give it; drawn by the context-menu host. */
export type ContextMenuEntry =
  | {
      readonly kind?: "command";
      readonly command: string;
      readonly args?: CommandArgs;
      readonly labelKey?: string;
      readonly labelVars?: Readonly<Record<string, string | number>>;
      readonly icon?: string;
      readonly disabled?: boolean;
      readonly disabledReasonKey?: string;
      readonly onPreview?: (active: boolean) => void;
    }
  | {
      readonly kind: "action";
      readonly label: string;
      readonly disabled?: boolean;
      readonly reason?: string;
      readonly danger?: boolean;
      readonly icon?: string;
      readonly swatch?: string;
      readonly note?: string;
      readonly detail?: string;
      readonly onSelect: () => void;
    }
  | { readonly kind: "separator" }
  | { readonly kind: "heading"; readonly label: string }
  | {
      readonly kind: "submenu";
      readonly label: string;
      readonly icon?: string;
      readonly swatch?: string;
      readonly entries: readonly ContextMenuEntry[];
    };

export interface ContextMenuInput {
  readonly x: number;
  readonly y: number;
  readonly entries: readonly ContextMenuEntry[];
  readonly returnFocus?: HTMLElement | null;
  /** Accessible name of the menu. */
  readonly label: string;
}

export interface ContextMenuRequest extends ContextMenuInput {
  readonly id: number;
}

/** A chart with unsaved work, as the save-changes question lists it. */
export interface UnsavedItem {
  readonly id: string;
  readonly name: string;
  /** Never written to a file. */
  readonly isNew: boolean;
  /** Number of pieces of a garment chart. */
  readonly pieces?: number;
}

export type SaveChangesAnswer = "save" | "discard" | "cancel";
export type CloseUnsavedAnswer = "saveElsewhere" | "close" | "cancel";
export type ChartOrPictureAnswer = "chart" | "picture" | "cancel";
export type ConfirmAnswer = "confirm" | "cancel";

/** A yes-or-stay question: its title, one line of text and the label of the button that goes ahead. */
export interface ConfirmQuestion {
  readonly title: string;
  readonly body: string;
  readonly confirmLabel: string;
}

/**
 * Every dialog kind with its parameters. Parameters of dialogs that other
 * subsystems draw are typed by those subsystems' records when they exist;
 * until then they are carried unread.
 */
export interface DialogParams {
  /** The section shown first (Appearance when not given). */
  settings: { readonly section?: "appearance" | "editing" | "brand" | "files" };
  account: { readonly focus?: string };
  report: { readonly prefill?: unknown; readonly crash?: unknown; readonly type?: string };
  about: object;
  shortcuts: object;
  selectionMenu: object;
  update: object;
  comingSoon: { readonly feature: "instructions" | "progress" };
  print: object;
  shopPictures: object;
  /**
   * The print dialog's request for the chart's pages; none when opened from the File menu. A piece printed with
   * its bust companion brings the documents of a copy instead, built for each buyer's mark.
   */
  buyerCopies: {
    readonly input?: PrintPdfRequest;
    readonly buildDocuments?: (mark: BuyerMark) => readonly PrintDocument[];
  };
  checkLeak: object;
  otherSizes: object;
  timelapse: object;
  pmFinished: { readonly ref: unknown };
  pmTimelapse: { readonly ref: unknown };
  pmCombine: object;
  chartImport: { readonly report?: unknown; readonly problem?: unknown };
  newFromTemplate: { readonly templateId: string };
  closeUnsaved: { readonly name: string; readonly resolve: (answer: CloseUnsavedAnswer) => void };
  saveChanges: { readonly items: readonly UnsavedItem[]; readonly resolve: (answer: SaveChangesAnswer) => void };
  chartPhotoQuestion: { readonly fileName: string; readonly resolve: (answer: ChartOrPictureAnswer) => void };
  confirm: ConfirmQuestion & { readonly resolve: (answer: ConfirmAnswer) => void };
  recovery: { readonly mode: "crash" | "list"; readonly candidates?: readonly unknown[] };
  myYarn: object;
  /** The palette colour to set from the skein; null to add a new one. */
  skein: { readonly paletteKey: number | null };
  gauge: object;
  sendToTesters: object;
  followPhone: object;
}

export type DialogKind = keyof DialogParams;

export type DialogRequestOf<K extends DialogKind> = { readonly kind: K } & Readonly<DialogParams[K]>;

export type DialogRequest = { [K in DialogKind]: DialogRequestOf<K> }[DialogKind];

export interface OverlayState {
  readonly contextMenu: ContextMenuRequest | null;
  /** Open dialogs, bottom first; at most one per kind. */
  readonly dialogs: readonly DialogRequest[];
  readonly palette: boolean;
  readonly canvasFocus: { readonly tabId: string; readonly seq: number } | null;
  /** Queued toasts, oldest first, at most four. */
  readonly toasts: readonly ToastRequest[];
  readonly announcement: { readonly id: number; readonly text: string } | null;
  readonly renamingTabId: string | null;
  readonly startIntent: { readonly projectId: string; readonly seq: number } | null;
}
