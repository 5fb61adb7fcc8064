/**
 * The view-state fields of the border tool and the Library panel. They join
 * `EditorUiState`; nothing here is saved with the chart.
 */
import { DEFAULT_BORDER_ID, type BorderSpec, type FontLabState, type LibraryKind } from "../../lettering";

/** What the panel's footer shows of the open border or motif draft. */
export interface ObjectDraftView {
  readonly kind: "border" | "motif";
  readonly cols: number;
  readonly rows: number;
  readonly warning: { readonly key: string; readonly vars?: Readonly<Record<string, string | number>> } | null;
}

export interface ObjectUiState {
  /** The open border or motif draft as the panel's footer shows it; null while none is open. */
  readonly objectDraft: ObjectDraftView | null;
  /** What the border tool draws; `key` 0 takes the current colour when the tool is chosen. */
  readonly borderSpec: BorderSpec;
  /** The Library panel's kind choice and search words. */
  readonly libraryKind: LibraryKind | "all";
  readonly libraryQuery: string;
  /** The library item used last, marked in the panel. */
  readonly librarySelected: string | null;
  /** Rises each time the library's list changes. */
  readonly libraryRevision: number;
  /** The font maker's state while its dialog is open. */
  readonly fontLab: FontLabState | null;
  /** The font maker asks whether to save before it closes. */
  readonly fontLabAsk: boolean;
}

export function initialObjectState(): ObjectUiState {
  return {
    borderSpec: {
      kind: "border",
      borderId: DEFAULT_BORDER_ID,
      key: 0,
      accentKey: null,
      margin: 1,
      fit: "pad",
      target: "chart",
    },
    objectDraft: null,
    libraryKind: "all",
    libraryQuery: "",
    librarySelected: null,
    libraryRevision: 0,
    fontLab: null,
    fontLabAsk: false,
  };
}
