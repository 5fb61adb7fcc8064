// "Work it": the direction a chart is worked in, kept in its instruction
// settings. Graphghan and tapestry may be worked side to side; the panels
// ask once before showing their rows.
import type { Craft } from "../../base/vocabulary";
import { withLabel, type ChartDocument, type InstructionSettings, type Pattern } from "../../document";
import { setInstructionSettingsCommand } from "../../instructions";
import { NO_WRITTEN_ROWS } from "./rows";

export type WorkIt = "bottomUp" | "topDown" | "sideToSide";

export const WORK_IT_CHOICES: readonly WorkIt[] = ["bottomUp", "topDown", "sideToSide"];

const SIDE_CAPABLE: ReadonlySet<Craft> = new Set<Craft>(["graphghan", "tapestry"]);

export const isSideCapable = (craft: Craft): boolean => SIDE_CAPABLE.has(craft);

export function workItChoices(craft: Craft): readonly WorkIt[] {
  if (craft === "c2c" || NO_WRITTEN_ROWS.has(craft)) return [];
  return isSideCapable(craft) ? WORK_IT_CHOICES : ["bottomUp", "topDown"];
}

export function currentWorkIt(chart: Pattern): WorkIt | null {
  const { workDirection, rowNumbering } = chart.instructions;
  if (workDirection === undefined) return null;
  if (workDirection === "sideToSide" && isSideCapable(chart.craft)) return "sideToSide";
  return rowNumbering === "topDown" ? "topDown" : "bottomUp";
}

export const suggestedWorkIt = (chart: Pattern): WorkIt =>
  currentWorkIt(chart) ?? (chart.instructions.rowNumbering === "topDown" ? "topDown" : "bottomUp");

export function workItPatch(choice: WorkIt, craft: Craft): Partial<InstructionSettings> {
  if (choice === "sideToSide") return { workDirection: "sideToSide" };
  if (!isSideCapable(craft)) return { rowNumbering: choice };
  return { workDirection: "rows", rowNumbering: choice };
}

/** Stores a choice as one undo step with `label`; a read-only chart is left as it is. Answers whether it ran. */
export function setWorkIt(doc: ChartDocument, choice: WorkIt, label: string): boolean {
  if (doc.readOnly) return false;
  return doc.execute(withLabel(setInstructionSettingsCommand(workItPatch(choice, doc.pattern.craft)), label));
}

/** Asked only of an editable side-capable chart with no direction yet, or side to side with the turned look unanswered. */
export function needsWorkItQuestion(chart: Pattern, canEdit: boolean): boolean {
  if (!canEdit || !isSideCapable(chart.craft)) return false;
  const { workDirection, stitchesTurned } = chart.instructions;
  return workDirection === undefined || (workDirection === "sideToSide" && stitchesTurned === undefined);
}

/** The side the finished look turns the stitches to, for a side-to-side chart that asked for it. */
export function turnedSide(chart: Pattern): "left" | "right" | null {
  const { workDirection, stitchesTurned, startCorner } = chart.instructions;
  if (!isSideCapable(chart.craft) || workDirection !== "sideToSide" || stitchesTurned !== true) return null;
  return startCorner === "bottomRight" || startCorner === "topRight" ? "left" : "right";
}
