/**
 * The live work a controller may hold while the user acts: a tool session
 * of the pointer contact, a floating block, a draft on the canvas and the
 * block deleted last. The tools, selection and lettering parts of the
 * editor create them; the core and the edit gateway only settle,
 * undo and cancel them through these shapes.
 */

/** The running paint session of one pointer contact. */
export interface ToolSession {
  /** Turns the samples of this frame into document edits. */
  flush(): void;
  /** The stroke is finished and stays. */
  end(): void;
  /** The stroke is withdrawn: its edits disappear. */
  cancel(): void;
}

/** A block lifted off the chart by a move or paste. */
export interface FloatingBlock {
  /** A pasted layer piece steps back through its own moves; other blocks have no steps. */
  readonly kind: "block" | "piece";
  /** Steps the piece back one move; false when it has none left. */
  undoStep?(): boolean;
  commit(): void;
  cancel(): void;
}

/** The steps of a text box being edited. */
export interface TextBoxSteps {
  readonly canUndo: boolean;
  readonly canRedo: boolean;
  undo(): void;
  redo(): void;
}

/** A lettering, border, motif or outline draft shown on the canvas. */
export interface CanvasDraft {
  readonly kind: "text" | "border" | "motif" | "outline";
  /** A text draft with words is placed when finished; an empty one is dropped. */
  readonly hasWords?: boolean;
  readonly textSteps?: TextBoxSteps;
  commit(): void;
  cancel(): void;
}

/** The floating block deleted last, with the document revision it was deleted at. */
export interface DeletedFloat {
  readonly revision: number;
  restore(): void;
}
