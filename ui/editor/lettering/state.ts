import type { CellPoint, ObjectDraft, TextSpec } from "../../lettering";
import type { EditorCore } from "../core/core";

/** A text box's settings before a change: everything but the words, and where it stood. */
export interface TextBoxState {
  readonly spec: Omit<TextSpec, "text">;
  readonly col: number;
  readonly row: number;
  readonly anchor: CellPoint;
}

/** The text tool's live record: the open text draft and what the tool remembers between drafts. */
export interface LetteringLive {
  draft: ObjectDraft | null;
  /** The words of the last new text box that was cancelled, offered again. */
  cancelledWords: string;
  /** What the delete question removes when answered yes. */
  pendingDelete: { readonly kind: "draft" } | { readonly kind: "layer"; readonly id: string } | null;
  /** The layer the "This is text." notice named last, and when. */
  notice: { readonly id: string; readonly at: number } | null;
  /** The cell a turn keeps the text's centre on, fixed when a turn begins and kept until a move. */
  pivot: CellPoint | null;
  undo: TextBoxState[];
  redo: TextBoxState[];
  /** The last press on the chart, to know a double click. */
  lastPress: { readonly at: number; readonly x: number; readonly y: number } | null;
}

declare module "../core/slices" {
  interface FeatureSlice {
    lettering?: LetteringLive;
  }
}

/** The editor's lettering record, made on first use. */
export function letteringOf(core: EditorCore): LetteringLive {
  core.features.lettering ??= {
    draft: null,
    cancelledWords: "",
    pendingDelete: null,
    notice: null,
    pivot: null,
    undo: [],
    redo: [],
    lastPress: null,
  };
  return core.features.lettering;
}
