import { readLayers } from "../../document";
import { useEditor } from "../view-kit/context";
import { useDocumentRevision, useUiState } from "../view-kit/use-store";
import { gradientColorAt, type GradientDraft } from "./colors";
import { GradientSettings } from "./GradientSettings";
import { applyGradientSettings, editingGradientLayer, newGradient, shownGradient } from "./tool";

const SAMPLES = 64;

/** 64 samples of the gradient's colour, each opacity shown as transparency. */
export function previewCss(gradient: GradientDraft): string {
  const parts = Array.from({ length: SAMPLES }, (_, i) => {
    const { color, opacity } = gradientColorAt(gradient, i / (SAMPLES - 1));
    return `rgb(${color.r} ${color.g} ${color.b} / ${Math.round(opacity * 1000) / 1000}) ${((i / (SAMPLES - 1)) * 100).toFixed(2)}%`;
  });
  return `linear-gradient(to right, ${parts.join(", ")})`;
}

/** The gradient tool's options: the draft, or the gradient layer being edited. */
export function GradientPanel() {
  const { core } = useEditor();
  useUiState(core);
  useDocumentRevision(core.doc);
  const t = core.t;
  const editing = editingGradientLayer(core);
  const gradient = shownGradient(core);
  const name = editing ? (readLayers(core.pattern)?.get(editing.id)?.name ?? "") : "";
  return (
    <>
      {editing ? <h3 className="vqe-opt-row">{t("gradient.editing", { name })}</h3> : null}
      {editing ? <p className="vqe-opt-hint">{t("gradient.note.layer")}</p> : null}
      {editing ? (
        <button type="button" className="vqe-opt-row" onClick={() => newGradient(core)}>
          {t("gradient.new")}
        </button>
      ) : null}
      <div
        className="vqe-gradient-strip"
        role="img"
        aria-label={t("gradient.preview")}
        style={{ background: previewCss(gradient) }}
      />
      <GradientSettings gradient={gradient} apply={(patch) => void applyGradientSettings(core, patch)} />
      <button type="button" className="vqe-opt-row" onClick={() => core.store.set({ gradientEditorOpen: true })}>
        {t("gradient.openEditor")}
      </button>
    </>
  );
}
