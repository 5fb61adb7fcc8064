import { useState } from "react";
import { useEditor } from "../view-kit/context";
import { useUiState, useViewRevision } from "../view-kit/use-store";
import { canEdit } from "../gateway/editability";
import { missingKey } from "../gateway/missing";
import { cellNoun, cellsCount } from "../helpers";
import { setPieceAngle, type PieceView } from "../selection/piece";
import { CommandButton, plain } from "../view-kit/CommandButton";

const TURNS: readonly (readonly [string, string])[] = [
  ["edit.rotateLeft", "cmd.rotateLeft"],
  ["edit.rotateRight", "cmd.rotateRight"],
  ["edit.flipH", "cmd.flipH"],
  ["edit.flipV", "cmd.flipV"],
];

/** The angle field: whole degrees −360..360, applied on Enter or when the field is left. */
function AngleField({ piece }: { readonly piece: PieceView }) {
  const { core } = useEditor();
  const t = core.t;
  const [text, setText] = useState<string | null>(null);
  const apply = (): void => {
    const value = Number(text);
    if (text !== null && text.trim() !== "" && Number.isFinite(value))
      setPieceAngle(core, Math.max(-360, Math.min(360, value)));
    setText(null);
  };
  return (
    <div className="vqe-piece-angle">
      <label>
        {t("piece.angle")}{" "}
        <input
          type="number"
          min={-360}
          max={360}
          step={1}
          value={text ?? String(piece.angle)}
          disabled={!canEdit(core)}
          onChange={(e) => setText(e.currentTarget.value)}
          onBlur={apply}
          onKeyDown={(e) => {
            if (e.key === "Enter") apply();
          }}
        />
        <span aria-hidden="true">°</span>
      </label>
      <button type="button" disabled={piece.angle === 0 || !canEdit(core)} onClick={() => setPieceAngle(core, 0)}>
        {t("piece.resetAngle")}
      </button>
    </div>
  );
}

/** The inspector's page while a layer piece floats: its name, how to move it, turns and flips, its angle, what lies off the chart, and placing it. */
export function PiecePanel({ piece }: { readonly piece: PieceView }) {
  const { core } = useEditor();
  useUiState(core);
  useViewRevision(core);
  const t = core.t;
  const craft = core.pattern.craft;
  return (
    <section className="vqe-selection-panel vqe-piece-panel" aria-labelledby="vqe-piece-title">
      <h2 id="vqe-piece-title">{piece.name}</h2>
      <p className="vqe-piece-note">{t(piece.reopen ? "piece.noteReopen" : "piece.note")}</p>
      <p>{t(piece.reopen ? "piece.helpReopen" : "piece.help", { cell: cellNoun(t, craft) })}</p>
      <div className="vqe-selection-grid">
        <span className="vqe-command">
          <button type="button" disabled>
            {t("piece.enhance")}
          </button>
          <span className="vqe-reason">{t(missingKey("pieceEnhance"))}</span>
        </span>
        {TURNS.map(([id, key]) => (
          <CommandButton key={id} id={id} label={plain(t(key))} />
        ))}
      </div>
      <AngleField key={piece.angle} piece={piece} />
      {piece.offChart > 0 ? (
        <p className="vqe-piece-off" role="status">
          {t("piece.offChart", { count: cellsCount(t, craft, piece.offChart) })}
        </p>
      ) : null}
      <div className="vqe-selection-float">
        <CommandButton id="edit.escape" label={t("selection.cancel")} />
        <CommandButton id="edit.commitFloat" label={t(piece.reopen ? "piece.done" : "selection.placeIt")} />
      </div>
    </section>
  );
}
