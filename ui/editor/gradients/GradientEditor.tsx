import type { Rgb } from "../../base/vocabulary";
import { useState, type KeyboardEvent } from "react";
import { useEditor } from "../view-kit/context";
import { useUiState } from "../view-kit/use-store";
import { effectiveStops, plainBlendCss, type GradientDraft } from "./colors";
import { GradientSettings } from "./GradientSettings";
import { GRADIENT_PRESETS, PRESET_FAMILIES } from "./presets";
import { chosenGradient } from "./saved";
import { MyGradients, SaveAsPreset } from "./SavedGradients";
import { addStop, moveStop, recolorStop, removeStop } from "./stops";
import { hex, StopBar } from "./StopBar";
import { applyGradientSettings, canEditGradients, shownGradient } from "./tool";

const fromHex = (text: string): Rgb => ({
  r: parseInt(text.slice(1, 3), 16),
  g: parseInt(text.slice(3, 5), 16),
  b: parseInt(text.slice(5, 7), 16),
});

/** The Gradient Editor of the tool's draft or the opened gradient layer, while it is open and gradients can be edited. */
export function GradientEditor() {
  const { core } = useEditor();
  const ui = useUiState(core);
  return ui.gradientEditorOpen && canEditGradients(core) ? (
    <GradientEditorDialog
      gradient={shownGradient(core)}
      focusStop={ui.gradientEditorFocusStop}
      apply={(patch) => void applyGradientSettings(core, patch)}
      close={() => core.store.set({ gradientEditorOpen: false, gradientEditorFocusStop: null })}
    />
  ) : null;
}

interface GradientEditorProps {
  readonly gradient: GradientDraft;
  /** The shown stop selected when it opens. */
  readonly focusStop: number | null;
  /** Changes the gradient (a field given as undefined is removed). */
  readonly apply: (patch: Partial<GradientDraft>) => void;
  readonly close: () => void;
}

/** The Gradient Editor: a gradient's stops, settings and presets (the tool's, a gradient layer's or a text's fill). */
export function GradientEditorDialog({ gradient, focusStop, apply, close }: GradientEditorProps) {
  const { core } = useEditor();
  const t = core.t;
  const [selected, setSelected] = useState<number | null>(focusStop);
  const stops = effectiveStops(gradient);
  const stop = selected !== null ? stops[selected] : undefined;
  const choose = (patch: Partial<GradientDraft>): void => {
    apply(patch);
    setSelected(null);
  };
  const saved = core.props.userGradients;
  const removeAt = (index: number | null): void => {
    const patch = index !== null ? removeStop(gradient, index) : null;
    if (!patch) return;
    apply(patch);
    setSelected(null);
  };
  const remove = (): void => removeAt(selected);
  const keys = (e: KeyboardEvent): void => {
    if ((e.key === "Delete" || e.key === "Backspace") && (e.target as HTMLElement).tagName !== "INPUT") remove();
    if (e.key === "Escape") close();
  };
  return (
    <div className="vqe-dialog-backdrop vqe-gradient-backdrop">
      <div
        className="vqe-dialog vqe-gradient-editor"
        role="dialog"
        aria-modal="true"
        aria-label={t("gradient.editor.title")}
        onKeyDown={keys}
      >
        <header>
          <h2>{t("gradient.editor.title")}</h2>
          <button type="button" onClick={close}>
            {t("gradient.editor.close")}
          </button>
        </header>
        <p className="vqe-opt-hint">{t("gradient.editor.barHint")}</p>
        <StopBar
          gradient={gradient}
          selected={selected}
          onSelect={setSelected}
          onAdd={(location) => {
            const { patch, index } = addStop(gradient, location);
            apply(patch);
            setSelected(index);
          }}
          onApply={apply}
          onRemove={removeAt}
        />
        {stop && selected !== null ? (
          <div className="vqe-gradient-stop-settings">
            <div className="vqe-choice">
              {[...core.pattern.palette]
                .sort((a, b) => a.order - b.order)
                .map((entry) => (
                  <button
                    key={entry.key}
                    type="button"
                    className="vqe-chip"
                    aria-label={entry.name}
                    title={entry.name}
                    style={{ background: hex(entry.rgb) }}
                    onClick={() => apply(recolorStop(gradient, selected, entry.rgb))}
                  />
                ))}
            </div>
            <label className="vqe-opt-row">
              <span className="vqe-opt-label">{t("gradient.editor.customColor")}</span>
              <input
                type="color"
                value={hex(stop.color)}
                onChange={(e) => apply(recolorStop(gradient, selected, fromHex(e.target.value)))}
              />
            </label>
            <label className="vqe-opt-row">
              <span className="vqe-opt-label">{t("gradient.editor.position")}</span>
              <input
                type="number"
                min={0}
                max={100}
                value={Math.round(stop.location * 100)}
                onChange={(e) => apply(moveStop(gradient, selected, Number(e.target.value) / 100))}
              />
            </label>
            <button type="button" disabled={stops.length <= 2} onClick={remove}>
              {t("gradient.editor.removeStop")}
            </button>
          </div>
        ) : null}
        <GradientSettings gradient={gradient} apply={apply} />
        <h3>{t("gradient.editor.presets")}</h3>
        {PRESET_FAMILIES.map((family) => (
          <section key={family} className="vqe-gradient-family">
            <h4>{t(`gradient.family.${family}`)}</h4>
            {GRADIENT_PRESETS.filter((p) => p.family === family).map((preset) => (
              <button
                key={preset.presetId}
                type="button"
                className="vqe-gradient-preset"
                aria-label={preset.name}
                title={preset.name}
                style={{ background: plainBlendCss(preset) }}
                onClick={() => choose(chosenGradient(preset))}
              />
            ))}
          </section>
        ))}
        {saved ? <MyGradients saved={saved} onChoose={choose} /> : null}
        <footer>
          {saved ? <SaveAsPreset saved={saved} gradient={gradient} /> : null}
          <button type="button" onClick={close}>
            {t("gradient.editor.done")}
          </button>
        </footer>
      </div>
    </div>
  );
}
