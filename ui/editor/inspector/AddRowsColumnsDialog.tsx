import { useEffect, useRef, useState } from "react";
import { useEditor } from "../view-kit/context";
import { useUiState } from "../view-kit/use-store";
import { cancelAddRowsColumns, confirmAddRowsColumns, previewMargins } from "../chart/add-edges";
import { finishedSizeText } from "../chart/measures";
import { MAX_LINES } from "../chart/size";
import { cellsNoun } from "../helpers";
import { HelpLink } from "./HelpLink";
import { ModalCard } from "./ModalCard";
import { checkAddMargins, type MarginSide, type MarginTexts } from "./size-form";

const SIDES: readonly [MarginSide, string][] = [
  ["top", "addRows.top"],
  ["bottom", "addRows.bottom"],
  ["left", "addRows.left"],
  ["right", "addRows.right"],
];

const ZEROS: MarginTexts = { top: "0", bottom: "0", left: "0", right: "0" };

/** Four counts of rows and columns to add around the chart, previewed as margins while they can be added. */
function AddRowsColumnsCard() {
  const { core } = useEditor();
  const t = core.t;
  const [texts, setTexts] = useState<MarginTexts>(ZEROS);
  const first = useRef<HTMLInputElement>(null);
  const { cols, rows } = core.pattern.grid;
  const check = checkAddMargins(texts, cols, rows);
  const cellsPlural = cellsNoun(t, core.pattern.craft);
  useEffect(() => {
    first.current?.focus();
    first.current?.select();
  }, []);
  const preview = check.canAdd ? check.margins : null;
  const previewKey = preview ? `${preview.top},${preview.bottom},${preview.left},${preview.right}` : "";
  useEffect(() => previewMargins(core, preview), [previewKey]); // eslint-disable-line react-hooks/exhaustive-deps
  const add = () => check.canAdd && check.margins && confirmAddRowsColumns(core, check.margins);
  const finished = finishedSizeText(t, core.pattern, check.cols, check.rows);
  return (
    <ModalCard
      labelledBy="vqe-add-rows-title"
      keepFocusInside
      onCancel={() => cancelAddRowsColumns(core)}
      onKeyDown={(e) => {
        if (e.key !== "Enter") return;
        e.preventDefault();
        if ((e.target as HTMLElement).dataset.cancel) cancelAddRowsColumns(core);
        else add();
      }}
    >
      <h2 id="vqe-add-rows-title">{t("addRows.title")}</h2>
      <div className="vqe-margin-fields">
        {SIDES.map(([side, key], i) => (
          <label key={side} className="vqe-field">
            <span className="vqe-opt-label">{t(key, { cellsPlural })}</span>
            <input
              ref={i === 0 ? first : undefined}
              type="text"
              inputMode="numeric"
              value={texts[side]}
              onChange={(e) => setTexts({ ...texts, [side]: e.target.value })}
            />
          </label>
        ))}
      </div>
      <p className="vqe-opt-hint">{t("addRows.newSize", { cols: check.cols, rows: check.rows, cellsPlural })}</p>
      {finished ? <p className="vqe-opt-hint">{finished}</p> : null}
      {check.fits ? null : (
        <p role="alert" className="vqe-alert">
          {t("addRows.limit", {
            maxCols: MAX_LINES.toLocaleString(),
            maxRows: MAX_LINES.toLocaleString(),
            cellsPlural,
          })}
        </p>
      )}
      <div className="vqe-form-actions">
        <HelpLink article="add-rows-and-columns" labelKey="addRows.title" />
        <button type="button" data-cancel="1" onClick={() => cancelAddRowsColumns(core)}>
          {t("chart.cancel")}
        </button>
        <button type="button" disabled={!check.canAdd} onClick={add}>
          {t("addRows.add")}
        </button>
      </div>
    </ModalCard>
  );
}

/** The add-rows-and-columns dialog, open while the editor asks for it; the fields start at 0 on every opening. */
export function AddRowsColumnsDialog() {
  const { core } = useEditor();
  const ui = useUiState(core);
  return ui.addRowsColumnsOpen ? <AddRowsColumnsCard /> : null;
}
