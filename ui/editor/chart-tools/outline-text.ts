/**
 * What the Outline panel says of a draft: its lede and what the plan would
 * do, as catalogue keys with their values, so the wording follows the plan
 * without the panel deciding it.
 */
import type { GridOffset } from "../../base/vocabulary";
import { outlineShape, shapePartCount, type OutlineDraft, type OutlineGrid, type OutlinePlan } from "../../chart-tools";

export interface Line {
  readonly key: string;
  readonly values?: Readonly<Record<string, string | number>>;
}

/** The lede: every shape, the selected shape(s), or everything on the background. */
export function outlineLede(grid: OutlineGrid, draft: OutlineDraft, offset?: GridOffset): Line {
  if (draft.scope === "shapes") return { key: "outline.lede.shapes" };
  if (!draft.selection || draft.selection.length !== grid.cols * grid.rows) return { key: "outline.lede.design" };
  const count = shapePartCount(outlineShape(grid, draft, offset), grid.cols, grid.rows);
  return count > 1 ? { key: "outline.lede.selectedMany", values: { count } } : { key: "outline.lede.selectedOne" };
}

/**
 * What applying would do, then the notes: where the band stops at another
 * colour, a part left off the chart, an outline that matches its shape.
 * `cells` and `color` are the texts of the changed cells and the colour.
 */
export function outlineResult(
  draft: OutlineDraft,
  plan: OutlinePlan,
  texts: { readonly cells: string; readonly color: string },
): Line[] {
  const changes = plan.changes.length;
  if (draft.scope !== "shapes" && plan.shapeCells === 0) return [{ key: "outline.result.justBackground" }];
  if (changes === 0) {
    const filled = draft.scope !== "shapes" && draft.side === "outside" && !draft.selection && plan.blocked.length > 0;
    return [{ key: filled ? "outline.result.filled" : "outline.result.nothing" }];
  }
  const what = draft.scope === "shapes" ? "shapes" : draft.side;
  const lines: Line[] = [{ key: `outline.result.${what}`, values: texts }];
  if (plan.blocked.length > 0) lines.push({ key: "outline.result.blocked", values: { count: plan.blocked.length } });
  if (draft.scope !== "shapes" && draft.side === "outside" && plan.offChart)
    lines.push({ key: "outline.result.offChart" });
  if (plan.touchesSameColor) lines.push({ key: "outline.result.sameColor" });
  return lines;
}
