// The select tool's shape "A thing": the editor's use of SmartSelectSession.
// The session lives as long as the editor and is made on first use; its
// status is copied into the view state for the tool options.
import { toAiToolError } from "../../base/services/errors";
import type { CellMask } from "../../document";
import type { CellPoint } from "../../render";
import type { EditorCore } from "../core/core";
import type { SelectMode } from "../core/tool-state";
import { canEdit } from "../gateway/editability";
import { combineSelection } from "./combine";
import { SmartSelectSession, type ThingPoint } from "./smart-select";

interface ThingLive {
  readonly session: SmartSelectSession;
  /** The selection this shape made last: a further click in mode "new" refines that thing. */
  selection: CellMask | undefined;
}

declare module "../core/slices" {
  interface FeatureSlice {
    thing?: ThingLive;
  }
}

/** The host offers Smart Select (its AI tools, with the switch on). */
export const thingOffered = (core: EditorCore): boolean => core.props.smartSelect !== undefined;

/** The select tool is current with the shape "A thing", and the host offers it. */
export const thingActive = (core: EditorCore): boolean =>
  core.ui.tool === "select" && core.ui.selectShape === "thing" && thingOffered(core);

function thingOf(core: EditorCore): ThingLive | null {
  const tools = core.props.smartSelect?.tools;
  if (!tools) return null;
  core.features.thing ??= {
    session: new SmartSelectSession(tools, () => {
      const status = core.features.thing?.session.status ?? "off";
      if (core.ui.thingStatus !== status) core.store.set({ thingStatus: status });
    }),
    selection: undefined,
  };
  return core.features.thing;
}

/** Gets the session ready for the chart and for what it looks at. */
export function prepareThing(core: EditorCore): void {
  if (!thingActive(core)) return;
  thingOf(core)?.session.ensure(core.pattern, core.ui.thingLooksAt);
}

/** Gives back the prepared picture and the models' claim, and clears the preview. */
export function releaseThing(core: EditorCore): void {
  core.features.thing?.session.release();
  core.renderer?.setSelectionPreview(null);
  if (core.ui.thingStatus !== "off") core.store.set({ thingStatus: "off" });
}

/** The hovered cell's thing as the selection preview, or none. */
export function thingHover(core: EditorCore, cell: CellPoint | null): void {
  const live = core.features.thing;
  if (!live || !thingActive(core)) return;
  const renderer = core.renderer;
  if (!cell || core.live.session || live.session.status !== "ready") {
    renderer?.setSelectionPreview(null);
    return;
  }
  const { cols, rows } = core.pattern.grid;
  live.session.hover(cell.col, cell.row, cols, rows, core.ui.thingGrow, (mask) => {
    // An answer that comes after the pointer left, or after a press began, shows nothing.
    if (!core.pointer.hoverCell || core.live.session || !thingActive(core)) mask = null;
    core.renderer?.setSelectionPreview(mask && { bounds: mask, mask: mask.mask });
  });
}

/**
 * A click with the shape: waits for the picture, asks for the thing under
 * the cell and sets the selection. An answer for a chart or a selection that
 * changed meanwhile is dropped.
 */
export function thingClick(core: EditorCore, cell: CellPoint, mode: SelectMode): Promise<void> {
  const live = thingOf(core);
  if (!live) return Promise.resolve();
  const { session } = live;
  session.ensure(core.pattern, core.ui.thingLooksAt);
  const before = core.doc.selection;
  const generation = core.live.editGeneration;
  const stale = () => core.live.editGeneration !== generation || !canEdit(core);
  return (async () => {
    if (!(await session.whenReady()) || stale()) return;
    const { cols, rows } = core.pattern.grid;
    const p = session.point(cell.col, cell.row, cols, rows, true);
    if (!p) return;
    const refining = mode === "new" && before !== undefined && before === live.selection && session.points.length > 0;
    const points: ThingPoint[] = refining ? [...session.points, p] : [p];
    let found: CellMask | null;
    try {
      found = await selectRetrying(core, session, points, cols, rows);
    } catch {
      core.store.set({ thingStatus: "unavailable" });
      return;
    }
    if (!found || stale() || core.doc.selection !== before) return;
    const next = mode === "new" ? found : combineSelection(before, found, mode);
    session.points = mode === "new" ? points : [];
    core.doc.setSelection(next);
    live.selection = core.doc.selection;
    core.renderer?.setSelectionPreview(null);
  })();
}

/** One retry after "invalid" (the host no longer holds the picture): prepare again and ask again. */
async function selectRetrying(
  core: EditorCore,
  session: SmartSelectSession,
  points: ThingPoint[],
  cols: number,
  rows: number,
): Promise<CellMask | null> {
  try {
    return await session.select(points, cols, rows, core.ui.thingGrow);
  } catch (error) {
    if (toAiToolError(error).kind !== "invalid") throw error;
    session.invalidate();
    session.ensure(core.pattern, core.ui.thingLooksAt);
    if (!(await session.whenReady())) throw error;
    // The same chart gives a picture of the same size, so the points still hold.
    return session.select(points, cols, rows, core.ui.thingGrow);
  }
}
