import { maskBounds, maskIndices } from "../../document";
import { useEditor } from "../view-kit/context";
import { useDocumentRevision, useUiState } from "../view-kit/use-store";
import { cellsCount, cellsNoun } from "../helpers";
import { pieceView } from "../selection/piece";
import { CommandButton, plain } from "../view-kit/CommandButton";
import { PiecePanel } from "./PiecePanel";

/** The selection's commands, in the panel's grid, with their labels. */
const GRID: readonly (readonly [string, string])[] = [
  ["edit.copy", "cmd.copy"],
  ["edit.cut", "cmd.cut"],
  ["edit.paste", "cmd.paste"],
  ["edit.clear", "cmd.clear"],
  ["edit.flipH", "cmd.flipH"],
  ["edit.flipV", "cmd.flipV"],
  ["edit.rotateLeft", "cmd.rotateLeft"],
  ["edit.rotateRight", "cmd.rotateRight"],
];

const COLUMN: readonly (readonly [string, string])[] = [
  ["edit.fillSelection", "cmd.fillSelection"],
  ["chart.cropToSelection", "cmd.cropToSelection"],
  ["view.zoomSelection", "cmd.zoomSelection"],
  ["edit.deselect", "cmd.deselect"],
];

/** Each key in the selected cells with its count, most cells first. */
function colorsIn(cells: ArrayLike<number>, indices: ArrayLike<number>): [number, number][] {
  const counts = new Map<number, number>();
  for (let i = 0; i < indices.length; i++) counts.set(cells[indices[i]], (counts.get(cells[indices[i]]) ?? 0) + 1);
  return [...counts].sort((a, b) => b[1] - a[1]);
}

/** The inspector's page while something is selected or floats (a layer piece has its own page): its size, what can be done with it and its colours. */
export function SelectionPanel() {
  const { core } = useEditor();
  const ui = useUiState(core);
  useDocumentRevision(core.doc);
  const t = core.t;
  const piece = pieceView(core);
  if (piece) return <PiecePanel piece={piece} />;
  const selection = core.doc.selection;
  const bounds = selection ? maskBounds(selection) : undefined;
  const { cols, rows } = core.pattern.grid;
  const colors = selection ? colorsIn(core.pattern.cells, maskIndices(selection, cols, rows)) : [];
  const button = ([id, key]: readonly [string, string]) => <CommandButton key={id} id={id} label={plain(t(key))} />;
  return (
    <section className="vqe-selection-panel" aria-labelledby="vqe-selection-title">
      <h2 id="vqe-selection-title">
        {bounds
          ? t("selection.title", {
              cols: bounds.cols,
              rows: bounds.rows,
              cellsPlural: cellsNoun(t, core.pattern.craft),
            })
          : t("tool.select.name")}
      </h2>
      {ui.floating !== null ? (
        <div className="vqe-selection-float">
          <CommandButton id="edit.commitFloat" label={t("selection.placeIt")} />
          <CommandButton id="edit.escape" label={t("selection.cancel")} />
        </div>
      ) : null}
      <div className="vqe-selection-grid">{GRID.map(button)}</div>
      <div className="vqe-selection-column">{COLUMN.map(button)}</div>
      {colors.length > 0 ? (
        <>
          <h3>{t("selection.colorsHere")}</h3>
          <ul className="vqe-selection-colors">
            {colors.map(([key, count]) => {
              const entry = core.entry(key);
              const name = entry
                ? entry.abbrev
                  ? `${entry.name} (${entry.abbrev})`
                  : entry.name
                : t("selection.noStitch");
              const rgb = entry?.rgb;
              return (
                <li key={key}>
                  <span
                    className="vqe-chip"
                    style={rgb ? { background: `rgb(${rgb.r} ${rgb.g} ${rgb.b})` } : undefined}
                    aria-hidden="true"
                  />
                  <span>{name}</span>
                  <span>{cellsCount(t, core.pattern.craft, count)}</span>
                </li>
              );
            })}
          </ul>
        </>
      ) : null}
    </section>
  );
}
