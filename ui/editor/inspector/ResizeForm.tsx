import { useState } from "react";
import { useEditor } from "../view-kit/context";
import { MAX_LINES, resizeChart, type AnchorStep, type ResizeAnchor } from "../chart/size";
import { cellsNoun } from "../helpers";
import { checkSizeForm } from "./size-form";

const ANCHORS: readonly (readonly [AnchorStep, AnchorStep, string])[] = [
  [-1, -1, "chart.anchor.topLeft"],
  [0, -1, "chart.anchor.top"],
  [1, -1, "chart.anchor.topRight"],
  [-1, 0, "chart.anchor.left"],
  [0, 0, "chart.anchor.center"],
  [1, 0, "chart.anchor.right"],
  [-1, 1, "chart.anchor.bottomLeft"],
  [0, 1, "chart.anchor.bottom"],
  [1, 1, "chart.anchor.bottomRight"],
];

/** Width, height and the anchor grid; starts at the chart's size, anchored at the bottom centre. */
export function ResizeForm({ onClose, disabled }: { readonly onClose: () => void; readonly disabled: boolean }) {
  const { core } = useEditor();
  const t = core.t;
  const { cols, rows } = core.pattern.grid;
  const [width, setWidth] = useState(String(cols));
  const [height, setHeight] = useState(String(rows));
  const [anchor, setAnchor] = useState<ResizeAnchor>({ x: 0, y: 1 });
  const check = checkSizeForm(width, height);
  return (
    <form
      className="vqe-resize"
      aria-label={t("chart.resize")}
      onSubmit={(e) => {
        e.preventDefault();
        if (!check.ok || disabled) return;
        resizeChart(core, check.width!, check.height!, anchor);
        onClose();
      }}
    >
      <div className="vqe-resize-fields">
        <label>
          <span className="vqe-opt-label">{t("chart.width")}</span>
          <input
            type="number"
            min={1}
            max={MAX_LINES}
            inputMode="numeric"
            value={width}
            onChange={(e) => setWidth(e.target.value)}
          />
        </label>
        <label>
          <span className="vqe-opt-label">{t("chart.height")}</span>
          <input
            type="number"
            min={1}
            max={MAX_LINES}
            inputMode="numeric"
            value={height}
            onChange={(e) => setHeight(e.target.value)}
          />
        </label>
      </div>
      {check.ok ? null : (
        <p role="alert" className="vqe-alert">
          {t("chart.sizeLimit", { max: MAX_LINES.toLocaleString(), cellsPlural: cellsNoun(t, core.pattern.craft) })}
        </p>
      )}
      <p className="vqe-opt-label">{t("chart.anchor.caption")}</p>
      <div className="vqe-anchor-grid" role="radiogroup" aria-label={t("chart.anchor.caption")}>
        {ANCHORS.map(([x, y, key]) => (
          <button
            key={key}
            type="button"
            role="radio"
            aria-checked={anchor.x === x && anchor.y === y}
            aria-label={t(key)}
            title={t(key)}
            onClick={() => setAnchor({ x, y })}
          >
            <span aria-hidden="true">{anchor.x === x && anchor.y === y ? "●" : "·"}</span>
          </button>
        ))}
      </div>
      <div className="vqe-form-actions">
        <button type="button" onClick={onClose}>
          {t("chart.cancel")}
        </button>
        <button type="submit" disabled={!check.ok || disabled}>
          {t("chart.apply")}
        </button>
      </div>
    </form>
  );
}
