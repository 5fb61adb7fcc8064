/**
 * The view-state fields of the gradient tool. They join `EditorUiState`;
 * nothing here is saved. The tool's starting fields (its first preset) are
 * the gradients folder's, which the controller gives the core.
 */
import type { GradientFill } from "../../document";

export interface GradientUiState {
  /** What the next drag paints: a gradient without its line. */
  readonly gradientDraft: Omit<GradientFill, "start" | "end">;
  /** The gradient layer the tool was detached from: the next drag makes a new gradient. */
  readonly gradientDetachedLayer: string | null;
  /** A copy of the opened layer's gradient while its line is dragged; the layer changes once, when the drag ends. */
  readonly gradientLineDraft: GradientFill | null;
  readonly gradientEditorOpen: boolean;
  /** The gradient editor's stop to select when it opens. */
  readonly gradientEditorFocusStop: number | null;
}
