import { useEffect, useRef, useState } from "react";
import { useEditor } from "../view-kit/context";
import { useUiState } from "../view-kit/use-store";
import { cancelInsertLine, clampInsertCount, confirmInsertLine, insertLineTitle } from "../chart/insert-line";
import { insertLineMax } from "../chart/size";
import { insertStepper, readInsertCount } from "./size-form";
import { ModalCard } from "./ModalCard";

/** The count of rows (or columns) to insert at the line the context menu chose. */
export function InsertLineDialog() {
  const { core } = useEditor();
  const ui = useUiState(core);
  const t = core.t;
  const pending = ui.pendingInsertLine;
  const [text, setText] = useState("1");
  const field = useRef<HTMLInputElement>(null);
  useEffect(() => {
    if (!pending) return;
    setText("1");
    requestAnimationFrame(() => field.current?.select());
  }, [pending]);
  if (!pending) return null;
  const rows = pending.kind === "row";
  const max = insertLineMax(core, pending.kind);
  const value = readInsertCount(text);
  const stepper = insertStepper(value, max);
  const confirm = () => confirmInsertLine(core, Number.isNaN(value) ? 1 : value);
  const step = (by: number) => setText(String(clampInsertCount((Number.isNaN(value) ? 1 : value) + by, max)));
  return (
    <ModalCard labelledBy="vqe-insert-title" onCancel={() => cancelInsertLine(core)}>
      <h2 id="vqe-insert-title">{insertLineTitle(core)}</h2>
      <div className="vqe-stepper">
        <button
          type="button"
          aria-label={t(rows ? "insertLine.fewerRows" : "insertLine.fewerCols")}
          disabled={stepper.fewerDisabled}
          onClick={() => step(-1)}
        >
          −
        </button>
        <input
          ref={field}
          type="text"
          inputMode="numeric"
          aria-label={t(rows ? "insertLine.countRows" : "insertLine.countCols")}
          value={text}
          onChange={(e) => setText(e.target.value)}
          onBlur={() => setText(String(clampInsertCount(value, max)))}
          onKeyDown={(e) => {
            if (e.key === "Enter") {
              e.preventDefault();
              confirm();
            }
          }}
        />
        <button
          type="button"
          aria-label={t(rows ? "insertLine.moreRows" : "insertLine.moreCols")}
          disabled={stepper.moreDisabled}
          onClick={() => step(1)}
        >
          +
        </button>
      </div>
      {stepper.overMax !== null ? (
        <p role="alert" className="vqe-alert">
          {t(rows ? "insertLine.onlyRows" : "insertLine.onlyCols", { max: stepper.overMax })}
        </p>
      ) : null}
      <div className="vqe-form-actions">
        <button type="button" onClick={() => cancelInsertLine(core)}>
          {t("chart.cancel")}
        </button>
        <button type="button" onClick={confirm}>
          {t("insertLine.insert")}
        </button>
      </div>
    </ModalCard>
  );
}
