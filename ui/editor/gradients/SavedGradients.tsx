import { useState } from "react";
import { useEditor } from "../view-kit/context";
import type { UserGradients } from "../host/props";
import { plainBlendCss, type GradientDraft } from "./colors";
import { chosenGradient, savedCopy } from "./saved";

/** "My gradients": a swatch per saved gradient; choosing one applies it as a preset is applied. */
export function MyGradients({
  saved,
  onChoose,
}: {
  readonly saved: UserGradients;
  readonly onChoose: (patch: Partial<GradientDraft>) => void;
}) {
  const t = useEditor().core.t;
  return (
    <section className="vqe-gradient-family" aria-label={t("gradient.editor.mine")}>
      <h4>{t("gradient.editor.mine")}</h4>
      {saved.list.map((gradient, i) => (
        <button
          key={i}
          type="button"
          className="vqe-gradient-preset"
          aria-label={gradient.name}
          title={gradient.name}
          style={{ background: plainBlendCss(gradient) }}
          onClick={() => onChoose(chosenGradient(gradient))}
        />
      ))}
    </section>
  );
}

/** "Save as preset…", then a name field with "Save" and "Cancel". */
export function SaveAsPreset({ saved, gradient }: { readonly saved: UserGradients; readonly gradient: GradientDraft }) {
  const t = useEditor().core.t;
  const [name, setName] = useState<string | null>(null);
  if (name === null) {
    return (
      <button type="button" onClick={() => setName("")}>
        {t("gradient.editor.saveAs")}
      </button>
    );
  }
  const save = (): void => {
    saved.onSave(savedCopy(gradient, name, t("gradient.editor.saveFallback")));
    setName(null);
  };
  return (
    <form
      className="vqe-gradient-save"
      onSubmit={(e) => {
        e.preventDefault();
        save();
      }}
    >
      <label>
        <span className="vqe-opt-label">{t("gradient.editor.saveName")}</span>
        <input type="text" value={name} autoFocus onChange={(e) => setName(e.target.value)} />
      </label>
      <button type="submit">{t("gradient.editor.save")}</button>
      <button type="button" onClick={() => setName(null)}>
        {t("gradient.editor.cancel")}
      </button>
    </form>
  );
}
