// The open text draft on the canvas: its cells as the ghost, its frame with
// handles and label, and the quiet frames of the other texts.
import { readLayers, textOf } from "../../document";
import type { CellRect } from "../../base/vocabulary";
import { frameQuad, type CellPoint, type ObjectDraft } from "../../lettering";
import type { FrameOverlay } from "../../render";
import type { EditorCore } from "../core/core";
import { letteringOf } from "./state";
import { draftLayoutMap, typingFrame } from "./caret";

type CellGroups = { readonly key: number; readonly cells: number[] }[];

/** The chart cells a draft covers, grouped by palette key (cells off the chart left out). */
export function draftCellGroups(
  draft: Pick<ObjectDraft, "col" | "row" | "stamp">,
  cols: number,
  rows: number,
): CellGroups {
  const groups = new Map<number, number[]>();
  const { stamp } = draft;
  // neighbouring cells mostly share a key: the last list found is tried first
  let [lastKey, list] = [0, [] as number[]];
  const c0 = Math.max(0, -draft.col);
  const c1 = Math.min(stamp.cols, cols - draft.col);
  for (let r = 0; r < stamp.rows; r++) {
    const row = draft.row + r;
    if (row < 0 || row >= rows) continue;
    for (let c = c0; c < c1; c++) {
      const key = stamp.cells[r * stamp.cols + c]!;
      if (key === 0) continue;
      if (key !== lastKey) {
        const found = groups.get(key);
        if (found) list = found;
        else groups.set(key, (list = []));
        lastKey = key;
      }
      list.push(row * cols + draft.col + c);
    }
  }
  return [...groups].map(([key, cells]) => ({ key, cells }));
}

/** The box of an empty text draft: sizeRows tall, max(4, round(2 × size / cellAspect)) wide, swapped for odd quarter turns. */
export function emptyTextBox(size: number, cellAspect: number, quarterTurns: number): { cols: number; rows: number } {
  const cols = Math.max(4, Math.round((2 * size) / (cellAspect || 1)));
  return quarterTurns % 2 === 1 ? { cols: size, rows: cols } : { cols, rows: size };
}

/** The draft's stamp rectangle, or the empty box at its anchor. */
export function draftBox(core: EditorCore, draft: ObjectDraft): CellRect {
  if (draft.stamp.cols > 0) return { col: draft.col, row: draft.row, cols: draft.stamp.cols, rows: draft.stamp.rows };
  const spec = draft.spec;
  const box = emptyTextBox(spec.sizeRows, core.pattern.grid.cellAspect, spec.quarterTurns);
  const at = draft.anchor ?? { col: draft.col, row: draft.row };
  return { col: at.col, row: at.row, ...box };
}

/**
 * The open draft's frame corners in chart cells, top-left first and
 * clockwise: the stamp grown by a cell, or the turned box for words turned
 * by a free angle. None without a draft.
 */
export function draftCorners(core: EditorCore): readonly CellPoint[] | null {
  const d = letteringOf(core).draft;
  if (!d) return null;
  const map = d.spec.angle ? draftLayoutMap(core) : null;
  if (map) {
    const a = d.anchor ?? { col: d.col, row: d.row };
    return frameQuad(map, 1).map((p) => ({ col: p.x + a.col, row: p.y + a.row }));
  }
  const r = draftBox(core, d);
  const [c0, r0, c1, r1] = [r.col - 1, r.row - 1, r.col + r.cols + 1, r.row + r.rows + 1];
  return [
    { col: c0, row: r0 },
    { col: c1, row: r0 },
    { col: c1, row: r1 },
    { col: c0, row: r1 },
  ];
}

const grow = (r: CellRect): CellRect => ({ col: r.col - 1, row: r.row - 1, cols: r.cols + 2, rows: r.rows + 2 });

function frameLabel(core: EditorCore, draft: ObjectDraft): string {
  if (draft.stamp.cols === 0) return core.t("text.typeHere");
  return core.t("text.bubble", {
    size: draft.spec.sizeRows,
    cellsPlural: core.t(`noun.cellsPlural.${core.pattern.craft}`),
    cols: draft.stamp.cols,
    rows: draft.stamp.rows,
  });
}

/** The rectangle of a placed text's stamp on the chart. */
export function textLayerRect(core: EditorCore, id: string): CellRect | undefined {
  const text = textOf(core.pattern, id);
  if (!text) return undefined;
  const { stamp, dx, dy } = text.render;
  return { col: text.col + dx, row: text.row + dy, cols: stamp.cols, rows: stamp.rows };
}

/**
 * While a text layer is open, the cells its stored words draw as the other
 * visible layers leave them (0, the empty chart, where none has a stitch),
 * so the old words go from the chart while the new ones show. Kept until
 * the chart changes.
 */
export function uncoveredGroups(core: EditorCore, id: string): Readonly<CellGroups> {
  const st = letteringOf(core);
  const revision = core.doc.revision;
  if (st.uncovered?.id === id && st.uncovered.revision === revision) return st.uncovered.groups;
  const text = textOf(core.pattern, id);
  const stack = readLayers(core.pattern);
  const groups = new Map<number, number[]>();
  if (text && stack) {
    const { cols, rows } = core.pattern.grid;
    const { stamp, dx, dy } = text.render;
    for (const { cells } of draftCellGroups({ col: text.col + dx, row: text.row + dy, stamp }, cols, rows)) {
      for (const cell of cells) {
        const key = stack.valueWithout(id, cell);
        const list = groups.get(key);
        if (list) list.push(cell);
        else groups.set(key, [cell]);
      }
    }
  }
  const found = [...groups].map(([key, cells]) => ({ key, cells }));
  st.uncovered = { id, revision, groups: found };
  return found;
}

/** Draws the ghost and the frames of the open draft, or clears them. */
export function showDraft(core: EditorCore): void {
  const renderer = core.renderer;
  const draft = letteringOf(core).draft;
  if (!renderer) return;
  if (draft) {
    const { cols, rows } = core.pattern.grid;
    const id = draft.spec.layerId;
    // The old words' cells first, so the new words are drawn over them.
    const groups = [...(id ? uncoveredGroups(core, id) : []), ...draftCellGroups(draft, cols, rows)];
    renderer.setGhost(groups.length > 0 ? { key: draft.spec.key, groups } : null);
  } else renderer.setGhost(null);
  showDraftFrames(core);
}

/** Draws the open draft's frames alone (its caret and selection moved, its cells did not), or clears them. */
export function showDraftFrames(core: EditorCore): void {
  const renderer = core.renderer;
  const draft = letteringOf(core).draft;
  if (!renderer) return;
  if (!draft) {
    renderer.setFrames(null);
    return;
  }
  const frames: FrameOverlay[] = [
    {
      rect: grow(draftBox(core, draft)),
      ...(draft.spec.angle ? { quad: draftCorners(core) ?? undefined } : {}),
      handles: true,
      label: frameLabel(core, draft),
      ...typingFrame(core, draft),
    },
  ];
  // The stack itself, not the layers' summaries: those scan every cell of every layer.
  for (const layer of readLayers(core.pattern)?.layers ?? []) {
    if (layer.kind !== "text" || !layer.visible || layer.id === draft.spec.layerId) continue;
    const rect = textLayerRect(core, layer.id);
    if (rect && rect.cols > 0) frames.push({ rect: grow(rect), handles: false, tone: "quiet" });
  }
  renderer.setFrames(frames);
  core.queueFrame();
}
