import type { LetteringPlaceholder } from "../../document";
import {
  LetteringKeep,
  type CellPoint,
  type GradientFill,
  type ObjectDraft,
  type ObjectRasterizer,
  type RasterContext,
  type TextLayoutMap,
  type TextSpec,
} from "../../lettering";
import type { EmbeddedFont } from "../../fonts";
import type { EditorCore } from "../core/core";

/** A text box's settings before a change: everything but the words, and where it stood. */
export interface TextBoxState {
  readonly spec: Omit<TextSpec, "text">;
  readonly col: number;
  readonly row: number;
  readonly anchor: CellPoint;
}

/** The hidden input the canvas keeps at the caret, as typing on the chart drives it. */
export interface TextInputPort {
  select(start: number, end: number, direction: "forward" | "backward"): void;
  /** Puts the input at a client point with a height, so the system's input method opens at the caret. */
  place(x: number, y: number, height: number): void;
  focus(): void;
}

/** The caret's blink is one of the core's named timers, so closing the editor stops it. */
export const CARET_BLINK_TIMER = "caretBlink";

/** Typing on an open text: the selection, where typing happens, the caret's blink and the clicks counted. */
export interface TypingLive {
  sel: { anchor: number; focus: number };
  /** The position along the line where moving up and down began. */
  goal: number | null;
  clicks: { readonly at: number; readonly x: number; readonly y: number; readonly count: number } | null;
  caretOn: boolean;
  grips: boolean;
  /** Where a touch on the words began, for a long press. */
  touch: { readonly x: number; readonly y: number } | null;
  where: { panel: boolean; chart: boolean };
  input: TextInputPort | null;
  /** The Text panel's words field, shown the same selection. */
  field: Pick<TextInputPort, "select"> | null;
  /** Focus was asked for before the canvas gave its input. */
  inputWanted: boolean;
  /** The caret map of the open draft, kept while its settings and cell shape stay the same. */
  map: { readonly key: readonly unknown[]; readonly map: TextLayoutMap | null } | null;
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
  /** The angle a running drag of the turn knob started from; null while none runs. */
  turnFrom: number | null;
  /** The gradient fill a running drag of its line's end started from; null while none runs. */
  gradientFrom: GradientFill | null;
  undo: TextBoxState[];
  redo: TextBoxState[];
  /** The cells the open text layer's old words covered, as the other layers show them, at a chart revision. */
  uncovered: {
    readonly id: string;
    readonly revision: number;
    readonly groups: readonly { readonly key: number; readonly cells: number[] }[];
  } | null;
  /** The font file the open draft's font would carry, read ahead at a library revision; `font` undefined while reading. */
  fileCarry: { readonly id: string; readonly revision: number; font: EmbeddedFont | null | undefined } | null;
  /** The last press on the chart, to know a double click. */
  lastPress: { readonly at: number; readonly x: number; readonly y: number } | null;
  typing: TypingLive;
  /** What drawing the open text keeps between keystrokes, so a letter typed redraws only the letters near it. */
  readonly keep: LetteringKeep;
  /** Draws large stitch-alphabet text in the objects worker; made on first use, ended with the editor. */
  rasterizer: ObjectRasterizer | null;
  /** The More tab's fill-in settings from before a text layer was opened, given back when it closes; undefined while none is open. */
  placeholderBeforeEdit: LetteringPlaceholder | null | undefined;
  /** The draft the worker is drawing, newer than the one shown; null when none is awaited. */
  awaited: { readonly spec: TextSpec; readonly ctx: RasterContext; readonly ticket: number } | null;
  /** Counts requests for drafts, so that an answer to an older one, or one after the draft closed, is dropped. */
  ticket: number;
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
    turnFrom: null,
    gradientFrom: null,
    undo: [],
    redo: [],
    uncovered: null,
    fileCarry: null,
    lastPress: null,
    keep: new LetteringKeep(),
    rasterizer: null,
    placeholderBeforeEdit: undefined,
    awaited: null,
    ticket: 0,
    typing: {
      sel: { anchor: 0, focus: 0 },
      goal: null,
      clicks: null,
      caretOn: true,
      grips: false,
      touch: null,
      where: { panel: false, chart: false },
      input: null,
      field: null,
      inputWanted: false,
      map: null,
    },
  };
  return core.features.lettering;
}
