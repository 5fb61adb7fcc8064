// The written row chosen in the instructions panel, as the view aids mark
// it on the chart: a row worked across is the row numbers' current row, a
// row worked down a column is the column the tag names.
import type { EditorCore } from "../core/core";

/** Where the chosen written row lies in the chart; none when no row is chosen. */
export interface InstructionsLine {
  readonly chartRow?: number;
  readonly chartCol?: number;
}

export function setInstructionsLine(core: EditorCore, line: InstructionsLine | undefined): void {
  const row = line?.chartRow ?? null;
  const column = line?.chartCol ?? null;
  if (core.view.instructionsRow === row && core.view.instructionsColumn === column) return;
  core.view.instructionsRow = row;
  core.view.instructionsColumn = column;
  core.markViewDirty();
}
