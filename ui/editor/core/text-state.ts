/**
 * The view-state fields of the text tool. They join `EditorUiState`;
 * nothing here is saved with the chart.
 */
import { defaultTextSpec, type TextSpec } from "../../lettering";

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
  };
}
