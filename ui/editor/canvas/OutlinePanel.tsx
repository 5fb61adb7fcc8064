import { useState } from "react";
import { outlineCraftLine } from "../../chart-tools";
import { chartTools, type OutlineState } from "../chart-tools";
import { outlineLede, outlineResult, type Line } from "../chart-tools/outline-text";
import { outlinePlanningGrid } from "../chart-tools/outline";
import { useEditor } from "../view-kit/context";
import { useUiState } from "../view-kit/use-store";
import { Choice } from "./ToolChoice";

function Background({ state }: { state: OutlineState }) {
  const { core, host } = useEditor();
  const [changing, setChanging] = useState(false);
  const t = host.t;
  const tool = chartTools(core).outline;
  const { background } = state.draft;
  if (background !== null && !changing) {
    return (
      <p className="vqe-cl-row">
        <span>{t("outline.background.treating", { color: core.colorName(background) })}</span>
        <button type="button" onClick={() => setChanging(true)}>
          {t("outline.background.change")}
        </button>
      </p>
    );
  }
  const palette = [...core.pattern.palette].sort((a, b) => a.order - b.order);
  return (
    <label className="vqe-cl-row">
      <span>{t("outline.background.label")}</span>
      <select value={background ?? 0} onChange={(e) => tool.update({ background: Number(e.target.value) || null })}>
        <option value={0}>{t("outline.background.none")}</option>
        {palette.map((e) => (
          <option key={e.key} value={e.key}>
            {`${e.name} · ${e.abbrev}`}
          </option>
        ))}
      </select>
    </label>
  );
}

function Swatches({ state }: { state: OutlineState }) {
  const { core, host } = useEditor();
  const t = host.t;
  const tool = chartTools(core).outline;
  const { draft } = state;
  const palette = [...core.pattern.palette].sort((a, b) => a.order - b.order).filter((e) => e.key !== draft.background);
  return (
    <div role="radiogroup" aria-label={t("outline.color")} className="vqe-en-strength">
      <span>{t("outline.color")}</span>
      {palette.map((e) => (
        <button
          key={e.key}
          type="button"
          role="radio"
          aria-checked={draft.key === e.key}
          aria-label={e.name}
          title={e.name}
          className="vqe-cc-chip"
          style={{ background: `rgb(${e.rgb.r} ${e.rgb.g} ${e.rgb.b})` }}
          onClick={() => tool.update({ key: e.key })}
        />
      ))}
      <button type="button" onClick={() => core.store.set({ addColorOpen: true, addColorSeed: null })}>
        {t("outline.addColor")}
      </button>
    </div>
  );
}

/** The Outline panel beside the canvas: what to outline, how, and what the plan would do. */
export function OutlinePanel() {
  const { core, host, run } = useEditor();
  const ui = useUiState(core);
  const state = ui.outline as OutlineState | null;
  if (!state) return null;
  const t = host.t;
  const tool = chartTools(core).outline;
  const { draft, plan } = state;
  const { craft, grid } = core.pattern;
  const say = (line: Line) => t(line.key, line.values);
  const craftLine = outlineCraftLine(draft, grid.cellAspect);
  const shapes = draft.scope === "shapes";
  const result = plan
    ? outlineResult(draft, plan, {
        cells: t(`noun.cells.${craft}`, { count: plan.changes.length }),
        color: core.colorName(draft.key),
      })
    : [];
  const canApply = draft.key > 0 && (plan?.changes.length ?? 0) > 0;
  return (
    <aside className="vqe-tool-panel vqe-outline" aria-label={t("outline.title")}>
      <header>
        <h2>{t("outline.title")}</h2>
      </header>
      <p>{say(outlineLede(outlinePlanningGrid(core), draft, grid.offset))}</p>
      {shapes ? null : <Background state={state} />}
      <Choice
        label={t("outline.what")}
        value={draft.scope}
        choices={[
          { value: "design", text: t("outline.what.design") },
          { value: "shapes", text: t("outline.what.shapes") },
          {
            value: "selection",
            text: t("outline.what.selection"),
            disabled: !draft.selection,
            ...(draft.selection ? {} : { hint: t("outline.what.selectFirst") }),
          },
        ]}
        onChange={(scope) => tool.update({ scope })}
      />
      <label className="vqe-cl-row">
        <span>{t("outline.thickness")}</span>
        <input
          type="range"
          min={1}
          max={tool.limits.maxWidth}
          step={1}
          value={draft.width}
          onChange={(e) => tool.update({ width: Number(e.target.value) })}
        />
        <output>{t(`noun.cells.${craft}`, { count: draft.width })}</output>
      </label>
      <Swatches state={state} />
      {shapes ? null : (
        <Choice
          label={t("outline.where")}
          value={draft.side}
          choices={(["outside", "inside"] as const).map((v) => ({ value: v, text: t(`outline.where.${v}`) }))}
          onChange={(side) => tool.update({ side })}
        />
      )}
      <Choice
        label={t("outline.corners")}
        value={draft.corners}
        choices={(["square", "rounded"] as const).map((v) => ({ value: v, text: t(`outline.corners.${v}`) }))}
        onChange={(corners) => tool.update({ corners })}
      />
      {craftLine ? (
        <p className="vqe-cc-caption">
          {craftLine.uneven ? <span>{t("outline.craft.uneven", craftLine.uneven)} </span> : null}
          <button type="button" onClick={() => tool.update({ craftReal: !draft.craftReal })}>
            {t(`outline.craft.${craftLine.link}`)}
          </button>
        </p>
      ) : null}
      <div role="status">
        {result.map((line) => (
          <p key={line.key}>{say(line)}</p>
        ))}
      </div>
      <footer className="vqe-cc-actions">
        <button type="button" className="vqe-primary" disabled={!canApply} onClick={() => run("edit.outline.apply")}>
          {t("outline.apply")}
        </button>
        <button type="button" onClick={() => run("edit.outline.cancel")}>
          {t("outline.cancel")}
        </button>
      </footer>
    </aside>
  );
}
