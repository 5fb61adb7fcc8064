/**
 * The view-state fields of the text tool. They join `EditorUiState`;
 * nothing here is saved with the chart.
 */
import type { LetteringPlaceholder } from "../../document";
import { defaultTextSpec, type CalendarDate, type TextSpec } from "../../lettering";

export type TextTab = "words" | "style" | "more";

export interface TextUiState {
  /** What the text tool draws next, or the text layer being edited (`layerId`). */
  readonly textSpec: TextSpec;
  readonly textTab: TextTab;
  /** The outline font being fetched for a draft that waits on it. */
  readonly fontLoading: string | null;
  /** The words the delete question quotes while it is asked. */
  readonly confirmDeleteText: string | null;
  readonly fontListOpen: boolean;
  /** The font browser ("Browse Fonts") is open over the editor. */
  readonly fontBrowserOpen: boolean;
  /** The font list's name filter. */
  readonly fontQuery: string;
  /** Rises each time the words field is asked to take the focus. */
  readonly wordsFocusRequest: number;
  /** Words are being typed, in the panel's field or on the chart: the caret shows. */
  readonly textTyping: boolean;
  /** The Style tab's effects are open: a gradient fill's line shows on the chart for dragging. */
  readonly textEffectsOpen: boolean;
  /** The Gradient Editor is open on the text's gradient fill, at this shown stop; null while it is closed. */
  readonly textGradientEditorStop: number | null;
  /** The fill-in settings the More tab gives the text being written (advanced mode). */
  readonly placeholderSpec: LetteringPlaceholder | null;
  /** The "Make it yours" form: words and dates by field, and whether it is open (null: not chosen). */
  readonly makeItYours: MakeItYoursForm;
}

export interface MakeItYoursForm {
  readonly words: Readonly<Record<string, string>>;
  readonly dates: Readonly<Record<string, CalendarDate>>;
  readonly open: boolean | null;
}

export function initialTextState(): TextUiState {
  return {
    textSpec: defaultTextSpec(),
    textTab: "words",
    fontLoading: null,
    confirmDeleteText: null,
    fontListOpen: false,
    fontBrowserOpen: false,
    fontQuery: "",
    wordsFocusRequest: 0,
    textTyping: false,
    textEffectsOpen: false,
    textGradientEditorStop: null,
    placeholderSpec: null,
    makeItYours: { words: {}, dates: {}, open: null },
  };
}
