// Behaviours of the chart size and settings commands.
import type { Craft } from "../../base/vocabulary";
import { maskBounds } from "../../document";
import type { CommandArgs } from "../../shell/commands";
import type { EditorCore } from "../core/core";
import { guarded, type Behaviours, type Rule } from "../gateway/behaviour";
import { editable, targetCell } from "../gateway/conditions";
import { canEdit, editBlockedReasonKey } from "../gateway/editability";
import { requestAddRowsColumns } from "./add-edges";
import { requestInsertLine, type InsertEdge } from "./insert-line";
import { deleteLine, insertLine, insertLineMax, trimEdges, type LineKind } from "./size";
import { setCraft } from "./settings";

/** Opens the inspector on the chart section ("show"), or on its resize form ("size"). */
export function openChartSection(core: EditorCore, focus: "show" | "size"): void {
  core.store.set({ chartFocus: focus, inspectorOpen: true, inspectorHidden: false });
}

/** Editable, and a line of `kind` still fits: a chart at its limit offers no insert at all. */
const roomFor =
  (core: EditorCore, kind: LineKind): Rule =>
  () =>
    editable(core)() ??
    (insertLineMax(core, kind) > 0 ? null : kind === "row" ? "cp.disabled.rowsFull" : "cp.disabled.colsFull");

/** Editable, and more than one line of `kind` is left. */
const moreThanOne =
  (core: EditorCore, kind: LineKind): Rule =>
  () => {
    if (!canEdit(core)) return editBlockedReasonKey(core);
    const g = core.pattern.grid;
    return (kind === "row" ? g.rows : g.cols) > 1 ? null : "cp.disabled.lastLine";
  };

/** `moreThanOne`, and a selection whose top-left square names the line. */
const selectedLine =
  (core: EditorCore, kind: LineKind): Rule =>
  () => {
    if (!canEdit(core)) return editBlockedReasonKey(core);
    return lineOfSelection(core, kind) === null ? "cp.disabled.lineNeedsSelection" : moreThanOne(core, kind)();
  };

/** The row or column of the selection's top-left square; null without a selection. */
function lineOfSelection(core: EditorCore, kind: LineKind): number | null {
  const selection = core.doc.selection;
  const box = selection ? maskBounds(selection) : undefined;
  if (!box) return null;
  return kind === "row" ? box.row : box.col;
}

const INSERTS: readonly [id: string, kind: LineKind, edge: InsertEdge, after: 0 | 1][] = [
  ["chart.insertRowAbove", "row", "above", 0],
  ["chart.insertRowBelow", "row", "below", 1],
  ["chart.insertColLeft", "col", "left", 0],
  ["chart.insertColRight", "col", "right", 1],
];

const ADDS: readonly [id: string, kind: LineKind, atEnd: boolean][] = [
  ["chart.addRowTop", "row", false],
  ["chart.addRowBottom", "row", true],
  ["chart.addColLeft", "col", false],
  ["chart.addColRight", "col", true],
];

function craftArgument(args?: CommandArgs): Craft | null {
  const value = typeof args?.craft === "string" ? args.craft : typeof args?.id === "string" ? args.id : null;
  return value as Craft | null;
}

/** The size and settings commands; `addLineLabel` gives the add-line commands their labels. */
export function chartSizeBehaviours(
  core: EditorCore,
  addLineLabel: (id: string) => ReturnType<NonNullable<Behaviours[string]["dynamicLabel"]>>,
): Behaviours {
  const inserts = INSERTS.map(([id, kind, edge, after]) => [
    id,
    guarded(roomFor(core, kind), (args) => {
      const cell = targetCell(core, args);
      if (cell) requestInsertLine(core, kind, (kind === "row" ? cell.row : cell.col) + after, edge);
    }),
  ]);
  const adds = ADDS.map(([id, kind, atEnd]) => [
    id,
    guarded(
      roomFor(core, kind),
      () => insertLine(core, kind, atEnd ? (kind === "row" ? core.pattern.grid.rows : core.pattern.grid.cols) : 0, 1),
      { dynamicLabel: () => addLineLabel(id) },
    ),
  ]);
  const deletes = (["row", "col"] as const).map((kind) => [
    kind === "row" ? "chart.deleteRowHere" : "chart.deleteColHere",
    guarded(moreThanOne(core, kind), (args) => {
      const cell = targetCell(core, args);
      if (cell) deleteLine(core, kind, kind === "row" ? cell.row : cell.col);
    }),
  ]);
  const selectionDeletes = (["row", "col"] as const).map((kind) => [
    kind === "row" ? "chart.deleteRow" : "chart.deleteCol",
    guarded(selectedLine(core, kind), () => {
      const line = lineOfSelection(core, kind);
      if (line !== null) deleteLine(core, kind, line);
    }),
  ]);
  return {
    "chart.settings": { run: () => openChartSection(core, "show") },
    "chart.changeSize": guarded(editable(core), () => openChartSection(core, "size")),
    "chart.craft": guarded(editable(core), (args) => {
      const craft = craftArgument(args);
      if (craft) setCraft(core, craft);
      else openChartSection(core, "show");
    }),
    "chart.trim": guarded(editable(core), () => trimEdges(core)),
    "chart.addRowsColumns": guarded(editable(core), () => requestAddRowsColumns(core)),
    ...Object.fromEntries(inserts),
    ...Object.fromEntries(adds),
    ...Object.fromEntries(deletes),
    ...Object.fromEntries(selectionDeletes),
  };
}
