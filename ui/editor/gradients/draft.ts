import type { GradientUiState } from "../core/gradient-state";
import { draftOfPreset, GRADIENT_PRESETS } from "./presets";

/** The gradient tool's starting state: the first preset as the draft. */
export function initialGradientState(): GradientUiState {
  return {
    gradientDraft: draftOfPreset(GRADIENT_PRESETS[0]),
    gradientDetachedLayer: null,
    gradientLineDraft: null,
    gradientEditorOpen: false,
    gradientEditorFocusStop: null,
  };
}
