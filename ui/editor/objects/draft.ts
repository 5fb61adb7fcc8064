// The border and motif drafts: drawn from the border tool's settings or a
// library motif, shown as the ghost with a frame, dragged into place, and
// placed as one undoable step ("Added a border", "Added a motif").
import { stampCells } from "../../document";
import type { CellRect } from "../../base/vocabulary";
import type { BorderPattern, CellPoint, MotifItem, ObjectContext, ObjectDraft } from "../../lettering";
import type { EditorCore } from "../core/core";
import { blockedEdit } from "../gateway/editability";
import { showToast } from "../gateway/notices";
import { performCommand } from "../gateway/run";
import { defaultAnchor } from "../lettering/draft";
import { draftCellGroups } from "../lettering/overlay";
import { draftTouchesChart } from "../lettering/place";
import type { PointerSession } from "../paint";
import { objectRasterizer, objectsOf, type ObjectToolSpec } from "./state";

function selectionRect(core: EditorCore): CellRect | null {
  const sel = core.doc.selection;
  return sel && sel.cols > 0 && sel.rows > 0 ? { col: sel.col, row: sel.row, cols: sel.cols, rows: sel.rows } : null;
}

function contextFor(
  core: EditorCore,
  anchor: CellPoint,
  extra: { border?: BorderPattern | undefined; motif?: MotifItem | undefined },
): ObjectContext {
  const { cols, rows, cellAspect, offset } = core.pattern.grid;
  return {
    cols,
    rows,
    anchor,
    selection: selectionRect(core),
    palette: core.pattern.palette,
    cellAspect,
    offset: offset ?? "none",
    ...(extra.border ? { border: extra.border } : {}),
    ...(extra.motif ? { motif: extra.motif } : {}),
  };
}

function showObjectDraft(core: EditorCore): void {
  const d = objectsOf(core).draft;
  const renderer = core.renderer;
  if (renderer) {
    if (d) {
      const { cols, rows } = core.pattern.grid;
      const groups = draftCellGroups(d, cols, rows);
      renderer.setGhost(groups.length > 0 ? { key: groups[0]!.key, groups } : null);
      renderer.setFrames(
        d.stamp.cols > 0
          ? [
              {
                rect: { col: d.col - 1, row: d.row - 1, cols: d.stamp.cols + 2, rows: d.stamp.rows + 2 },
                handles: false,
                label: core.t("objects.draft.size", { cols: d.stamp.cols, rows: d.stamp.rows }),
              },
            ]
          : null,
      );
    } else {
      renderer.setGhost(null);
      renderer.setFrames(null);
    }
    core.queueFrame();
  }
  core.store.set({
    objectDraft: d ? { kind: d.spec.kind, cols: d.stamp.cols, rows: d.stamp.rows, warning: d.warning ?? null } : null,
  });
}

function setObjectDraft(core: EditorCore, draft: ObjectDraft<ObjectToolSpec>): void {
  const st = objectsOf(core);
  const open = core.live.draft;
  if (open && open.kind !== draft.spec.kind) core.finishDraft();
  st.draft = draft;
  if (core.live.draft?.kind !== draft.spec.kind) {
    core.setDraft({
      kind: draft.spec.kind,
      commit: () => void placeObjectDraft(core),
      cancel: () => closeObjectDraft(core),
    });
  }
  showObjectDraft(core);
}

/** Draws the border or motif settings at the anchor (a large border in the objects worker) and opens or updates the draft with it. */
export function requestObjectDraft(
  core: EditorCore,
  spec: ObjectToolSpec,
  anchor: CellPoint,
  extra: { border?: BorderPattern | undefined; motif?: MotifItem | undefined } = {},
): boolean {
  if (blockedEdit(core)) return false;
  const st = objectsOf(core);
  const ticket = ++st.ticket;
  objectRasterizer(core).request(spec, contextFor(core, anchor, extra), (draft) => {
    if (ticket === st.ticket) setObjectDraft(core, draft);
  });
  return true;
}

/** Opens a motif draft at the usual anchor (the last tapped cell, the keyboard cursor or the middle of the view). */
export function startMotifDraft(core: EditorCore, motif: MotifItem): boolean {
  return requestObjectDraft(core, { kind: "motif", itemId: motif.id }, defaultAnchor(core), { motif });
}

/** Forgets the open border or motif draft; its ghost and frame go. */
export function closeObjectDraft(core: EditorCore): void {
  const st = objectsOf(core);
  st.ticket++;
  if (!st.draft) return;
  const kind = st.draft.spec.kind;
  st.draft = null;
  if (core.live.draft?.kind === kind) core.setDraft(null);
  showObjectDraft(core);
}

/** Places the open draft as one step; false when nothing was placed ("Nothing to place here." when no cell lands on the chart). */
export function placeObjectDraft(core: EditorCore): boolean {
  const d = objectsOf(core).draft;
  if (!d || d.stamp.cols === 0 || blockedEdit(core)) return false;
  const { cols, rows } = core.pattern.grid;
  if (!draftTouchesChart(d, cols, rows)) {
    showToast(core, core.t("objects.nothingToPlace"));
    return false;
  }
  const label = core.t(d.spec.kind === "border" ? "history.border" : "history.motif");
  const placed = performCommand(core, stampCells(d.stamp, d.col, d.row, { label }), label);
  if (placed) closeObjectDraft(core);
  return placed;
}

/** Moves the open draft's top-left cell there, keeping at least one of its cells on the chart; a motif is drawn again at its new anchor. */
export function moveObjectDraft(core: EditorCore, col: number, row: number): void {
  const st = objectsOf(core);
  const d = st.draft;
  if (!d) return;
  const { cols, rows } = core.pattern.grid;
  // A motif stays whole on the chart; a border keeps at least one cell on it.
  const whole = d.spec.kind === "motif";
  const w = Math.max(1, d.stamp.cols);
  const h = Math.max(1, d.stamp.rows);
  const c = whole
    ? Math.max(0, Math.min(cols - w, Math.round(col)))
    : Math.max(1 - w, Math.min(cols - 1, Math.round(col)));
  const r = whole
    ? Math.max(0, Math.min(rows - h, Math.round(row)))
    : Math.max(1 - h, Math.min(rows - 1, Math.round(row)));
  if (c === d.col && r === d.row) return;
  st.ticket++;
  setObjectDraft(core, { ...d, col: c, row: r, anchor: { col: c, row: r } });
}

/** A drag of the open draft from the pressed cell; a cancelled contact puts it back. */
export function objectDraftDrag(core: EditorCore, from: CellPoint): PointerSession {
  const d = objectsOf(core).draft!;
  const start = { col: d.col, row: d.row };
  return {
    sample(col: number, row: number, _fx: number, _fy: number, _inside: boolean, predicted: boolean) {
      if (!predicted) moveObjectDraft(core, start.col + col - from.col, start.row + row - from.row);
    },
    flush: () => undefined,
    end: () => undefined,
    cancel: () => moveObjectDraft(core, start.col, start.row),
  };
}
