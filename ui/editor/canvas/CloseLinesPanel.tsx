import { cellToClientPoint } from "../../render";
import { chartTools, closeLinesPath, type CloseLinesState } from "../chart-tools";
import { useEditor } from "../view-kit/context";
import { useUiState, useViewRevision } from "../view-kit/use-store";

/** The planned backstitch lines drawn over the canvas in the accent colour; redrawn with every view change. */
export function CloseLinesOverlay() {
  const { core } = useEditor();
  const ui = useUiState(core);
  useViewRevision(core);
  const state = ui.closeLines as CloseLinesState | null;
  const renderer = core.renderer;
  if (!state?.reply || state.mode !== "backstitch" || state.reply.lines.length === 0 || !renderer) return null;
  const vp = renderer.getViewport();
  const grid = core.pattern.grid;
  const { d, width } = closeLinesPath(state.reply.lines, (col, row) => cellToClientPoint(vp, grid, col, row), {
    width: vp.zoom * grid.cellAspect,
    height: vp.zoom,
  });
  return (
    <svg className="vqe-cl-overlay" aria-hidden="true">
      <path
        d={d}
        fill="none"
        stroke="var(--color-accent, #1a73e8)"
        strokeWidth={width}
        strokeLinecap="round"
        strokeLinejoin="round"
      />
    </svg>
  );
}

function Status({ state }: { state: CloseLinesState }) {
  const { core, host } = useEditor();
  const t = host.t;
  const craft = core.pattern.craft;
  const reply = state.reply;
  if (state.busy || !reply) return <p role="status">{t("closeLines.planning")}</p>;
  const lines = state.mode === "backstitch";
  const count = lines ? reply.lines.length : reply.changes.length;
  if (count === 0) return <p role="status">{t("closeLines.nothing")}</p>;
  const { cols, rows } = core.pattern.grid;
  return (
    <p role="status">
      {lines
        ? t("closeLines.addsLines", { count })
        : t("closeLines.changes", { cells: t(`noun.cells.${craft}`, { count }), cols, rows })}
    </p>
  );
}

/** The Close lines panel beside the canvas. */
export function CloseLinesPanel() {
  const { core, host } = useEditor();
  const ui = useUiState(core);
  const state = ui.closeLines as CloseLinesState | null;
  if (!state) return null;
  const t = host.t;
  const tool = chartTools(core).closeLines;
  const craft = core.pattern.craft;
  const reply = state.reply;
  const outlineKey = state.outlineKey || reply?.outlineKey || 0;
  const palette = [...core.pattern.palette].sort((a, b) => a.order - b.order);
  const backstitch = state.mode === "backstitch";
  const canApply = !state.busy && !!reply && (backstitch ? reply.lines.length > 0 : reply.changes.length > 0);
  const firstLine = reply?.lines[0];
  return (
    <aside className="vqe-tool-panel vqe-close-lines" aria-label={t("closeLines.title")} aria-busy={state.busy}>
      <header>
        <h2>{t("closeLines.title")}</h2>
      </header>
      <div role="radiogroup" aria-label={t("closeLines.where")} className="vqe-en-strength">
        <span>{t("closeLines.where")}</span>
        {(["chart", "selection"] as const).map((scope) => (
          <button
            key={scope}
            type="button"
            role="radio"
            aria-checked={state.scope === scope}
            disabled={scope === "selection" && !core.doc.selection}
            onClick={() => tool.update({ scope })}
          >
            {t(`closeLines.where.${scope}`)}
          </button>
        ))}
      </div>
      <label className="vqe-cl-row">
        <span>{t("closeLines.outlineColor")}</span>
        <select value={outlineKey} onChange={(e) => tool.update({ outlineKey: Number(e.target.value) })}>
          {outlineKey === 0 ? <option value={0}>—</option> : null}
          {palette.map((e) => (
            <option key={e.key} value={e.key}>
              {e.name}
            </option>
          ))}
        </select>
      </label>
      <label className="vqe-cl-row">
        <input
          type="checkbox"
          checked={state.mergeDarks}
          onChange={(e) => tool.update({ mergeDarks: e.target.checked })}
        />
        <span>{t("closeLines.mergeDarks")}</span>
      </label>
      {state.mergeDarks && reply ? (
        <p className="vqe-cc-caption">{t("closeLines.merged", { count: reply.report.merged })}</p>
      ) : null}
      {craft === "crossStitch" ? (
        <div role="radiogroup" aria-label={t("closeLines.how")} className="vqe-en-strength">
          <span>{t("closeLines.how")}</span>
          {(["backstitch", "cells"] as const).map((mode) => (
            <button
              key={mode}
              type="button"
              role="radio"
              aria-checked={state.mode === mode}
              onClick={() => tool.update({ mode })}
            >
              {mode === "backstitch"
                ? t("closeLines.how.backstitch")
                : t("closeLines.how.cells", { cells: t(`noun.cellsPlural.${craft}`) })}
            </button>
          ))}
        </div>
      ) : null}
      {backstitch && reply && !reply.backstitchContrast ? <p>{t("closeLines.noContrast")}</p> : null}
      {backstitch && firstLine ? (
        <p className="vqe-cc-caption">{t("closeLines.backstitchColor", { color: core.colorName(firstLine.key) })}</p>
      ) : null}
      {reply?.report.ambiguous ? <p>{t("closeLines.ambiguous")}</p> : null}
      <Status state={state} />
      <p className="vqe-cc-caption">{t("closeLines.kept")}</p>
      {craft === "c2c" ? <p className="vqe-cc-caption">{t("closeLines.c2c")}</p> : null}
      <footer className="vqe-cc-actions">
        <button type="button" className="vqe-primary" disabled={!canApply} onClick={() => tool.apply()}>
          {t("closeLines.apply")}
        </button>
        <button type="button" onClick={() => tool.cancel()}>
          {t("closeLines.leave")}
        </button>
      </footer>
    </aside>
  );
}
