import type { PaletteEntry } from "../../document";
import { chartTools, type ShadingState } from "../chart-tools";
import { useEditor } from "../view-kit/context";
import { useUiState } from "../view-kit/use-store";
import { LightDial, ShadingPictures } from "./ShadingPictures";
import { Choice } from "./ToolChoice";

/** "Top left · 135°": the nearest of eight directions and the angle. */
export function lightDirectionKey(angle: number): string {
  return `shading.dir.${((Math.round(angle / 45) % 8) + 8) % 8}`;
}

function Slider({
  label,
  value,
  min,
  max,
  text,
  onChange,
}: {
  label: string;
  value: number;
  min: number;
  max: number;
  text?: string;
  onChange: (value: number) => void;
}) {
  return (
    <label className="vqe-cl-row">
      <span>{label}</span>
      <input
        type="range"
        min={min}
        max={max}
        step={1}
        value={value}
        aria-valuetext={text}
        onChange={(e) => onChange(Number(e.target.value))}
      />
      {text ? <output>{text}</output> : null}
    </label>
  );
}

/** The colours the planned area shows once the plan is written. */
function shownAfter(state: ShadingState): Set<number> {
  const { area, result } = state;
  const shown = new Set<number>();
  if (!result) return shown;
  const to = new Map(result.changes.map((c) => [c.index, c.to]));
  const cols = result.source.grid.cols;
  for (let r = 0; r < area.rows; r++)
    for (let c = 0; c < area.cols; c++) {
      if (!area.mask[r * area.cols + c]) continue;
      const index = (area.row + r) * cols + area.col + c;
      shown.add(to.get(index) ?? result.source.cells[index]!);
    }
  return shown;
}

function Status({ state }: { state: ShadingState }) {
  const { core, host } = useEditor();
  const t = host.t;
  if (state.busy) return <p role="status">{t("shading.updating")}</p>;
  if (state.failed || !state.result) return <p role="status">{t("shading.failed")}</p>;
  const { result } = state;
  const shown = shownAfter(state);
  const entries = new Map<number, PaletteEntry>(
    [...core.pattern.palette, ...result.newPaletteEntries].map((e) => [e.key, e]),
  );
  return (
    <div role="status" className="vqe-sh-counts">
      <p>{t("shading.counts", { after: result.yarnCountAfter, before: result.yarnCountBefore })}</p>
      <span className="vqe-sh-swatches">
        {[...shown]
          .sort((a, b) => a - b)
          .map((key) => {
            const entry = entries.get(key);
            if (!entry) return null;
            const { r, g, b } = entry.rgb;
            return (
              <span
                key={key}
                className="vqe-sh-swatch"
                title={entry.name}
                style={{ background: `rgb(${r} ${g} ${b})` }}
              />
            );
          })}
      </span>
    </div>
  );
}

/** The region shading panel beside the canvas. */
export function ShadingPanel() {
  const { core, host } = useEditor();
  const ui = useUiState(core);
  const state = ui.regionShading as ShadingState | null;
  if (!state) return null;
  const t = host.t;
  const tool = chartTools(core).shading;
  const o = state.options;
  const angle = Math.round(((o.lightAngle % 360) + 360) % 360);
  const canApply = !state.busy && !state.failed && (state.result?.changes.length ?? 0) > 0;
  return (
    <aside className="vqe-tool-panel vqe-shading" aria-label={t("shading.title")} aria-busy={state.busy}>
      <header>
        <h2>{t("shading.title")}</h2>
        <button type="button" onClick={() => tool.close()}>
          {t("shading.cancel")}
        </button>
      </header>
      {state.result ? <ShadingPictures state={state} /> : null}
      <Choice
        label={t("shading.show")}
        value={state.show}
        choices={(["before", "after"] as const).map((v) => ({ value: v, text: t(`shading.show.${v}`) }))}
        onChange={(show) => tool.setShow(show)}
      />
      <div className="vqe-cl-row">
        <LightDial
          angle={angle}
          label={t("shading.lightFrom")}
          onChange={(lightAngle) => tool.update({ lightAngle })}
        />
        <Slider
          label={t("shading.lightFrom")}
          value={angle}
          min={0}
          max={359}
          text={t("shading.lightValue", { direction: t(lightDirectionKey(angle)), angle })}
          onChange={(lightAngle) => tool.update({ lightAngle })}
        />
      </div>
      <Slider
        label={t("shading.shadowDepth")}
        value={Math.round(o.shadowDepth * 100)}
        min={0}
        max={100}
        onChange={(v) => tool.update({ shadowDepth: v / 100 })}
      />
      <Slider
        label={t("shading.highlightShine")}
        value={Math.round(o.highlightShine * 100)}
        min={0}
        max={100}
        onChange={(v) => tool.update({ highlightShine: v / 100 })}
      />
      <Slider
        label={t("shading.roundness")}
        value={o.roundness}
        min={1}
        max={10}
        onChange={(roundness) => tool.update({ roundness })}
      />
      <Choice
        label={t("shading.newColors")}
        value={o.tonesPerColour}
        choices={([1, 2] as const).map((count) => ({ value: count, text: t("shading.perColor", { count }) }))}
        onChange={(tonesPerColour) => tool.update({ tonesPerColour })}
      />
      <Status state={state} />
      <p className="vqe-cc-caption">{t("shading.note")}</p>
      <footer className="vqe-cc-actions">
        <button type="button" className="vqe-primary" disabled={!canApply} onClick={() => tool.apply()}>
          {t("shading.apply")}
        </button>
        <button type="button" onClick={() => tool.setShow("before")}>
          {t("shading.flat")}
        </button>
      </footer>
    </aside>
  );
}
