import { BUILTIN_BORDERS, MAX_BORDER_MARGIN, type BorderPattern } from "../../lettering";
import { useEditor } from "../view-kit/context";
import { Choice } from "../view-kit/option-rows";
import { useDocumentRevision, useUiState } from "../view-kit/use-store";
import { updateBorderSpec } from "./border";
import { libraryList } from "./library";

/** The border tool's panel: the pattern with its description, the colour, around what, the space inside and the fitting. */
export function BorderPanel() {
  const { core } = useEditor();
  const ui = useUiState(core);
  useDocumentRevision(core.doc);
  const t = core.t;
  const spec = ui.borderSpec;
  const patterns: BorderPattern[] = [...BUILTIN_BORDERS];
  for (const item of libraryList(core)) {
    if (item.kind === "border" && !patterns.some((p) => p.id === item.border.id)) patterns.push(item.border);
  }
  const pattern = patterns.find((p) => p.id === spec.borderId);
  const hasSelection = core.doc.selection !== undefined;
  return (
    <div className="vqe-border-panel">
      <label className="vqe-opt-row">
        <span className="vqe-opt-label">{t("border.pattern")}</span>
        <select value={spec.borderId} onChange={(e) => updateBorderSpec(core, { borderId: e.target.value })}>
          {patterns.map((p) => (
            <option key={p.id} value={p.id}>
              {p.name}
            </option>
          ))}
        </select>
      </label>
      {pattern ? <p className="vqe-opt-hint">{pattern.description}</p> : null}
      <label className="vqe-opt-row">
        <span className="vqe-opt-label">{t("border.color")}</span>
        <select value={spec.key} onChange={(e) => updateBorderSpec(core, { key: Number(e.target.value) })}>
          {spec.key === 0 ? <option value={0}>{t("border.color.none")}</option> : null}
          {core.pattern.palette.map((p) => (
            <option key={p.key} value={p.key}>
              {p.name}
            </option>
          ))}
        </select>
      </label>
      <Choice
        label={t("border.around")}
        value={hasSelection ? spec.target : "chart"}
        options={[
          ["chart", t("border.around.chart")],
          ["selection", t("border.around.selection")],
        ]}
        disabled={!hasSelection}
        onChange={(target) => updateBorderSpec(core, { target })}
      />
      {hasSelection ? null : <p className="vqe-opt-hint">{t("border.around.needsSelection")}</p>}
      <label className="vqe-opt-row">
        <span className="vqe-opt-label">{t("border.margin")}</span>
        <input
          type="number"
          min={0}
          max={MAX_BORDER_MARGIN}
          value={spec.margin}
          onChange={(e) => updateBorderSpec(core, { margin: Number(e.target.value) })}
        />
      </label>
      <Choice
        label={t("border.fit")}
        value={spec.fit}
        options={[
          ["pad", t("border.fit.pad")],
          ["crop", t("border.fit.crop")],
        ]}
        onChange={(fit) => updateBorderSpec(core, { fit })}
      />
    </div>
  );
}
