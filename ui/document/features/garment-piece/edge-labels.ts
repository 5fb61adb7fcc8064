// The construction labels drawn around a chart drawn as worn: where the
// work starts and ends, which edge is sewn on and which stays free, and
// where a band folds.
import type { ConstructionDirection, ConstructionEdge } from "./direction";

export interface ConstructionEdgeLabel {
  readonly edge: ConstructionEdge | "fold";
  /** Along the edge from its top or left end, 0 to 1; for the fold line, where it crosses its axis. */
  readonly position: number;
  /** The text's catalogue key. */
  readonly label: string;
  /** The fold line's axis. */
  readonly axis?: "rows" | "columns";
}

const OPPOSITE: Readonly<Record<ConstructionEdge, ConstructionEdge>> = {
  top: "bottom",
  bottom: "top",
  left: "right",
  right: "left",
};

/**
 * The labels of a direction, none without one: the start at the edge rows
 * start from, then the end at the far edge (a folded band's visible face
 * instead), the attached and free edges, and the fold line. Labels sharing
 * an edge stand evenly along it, a lone one in its middle.
 */
export function constructionEdgeLabels(direction: ConstructionDirection | undefined): ConstructionEdgeLabel[] {
  if (!direction) return [];
  const { rowsFrom, fold, attachEdge } = direction;
  type Draft = Omit<ConstructionEdgeLabel, "position"> & { readonly position?: number };
  const drafts: Draft[] = [{ edge: rowsFrom, label: `construction.start.${direction.startLabel}` }];
  if (fold) {
    drafts.push({
      edge: fold.axis === "rows" ? "right" : "bottom",
      position: fold.visible === "first" ? fold.at / 2 : (1 + fold.at) / 2,
      label: "construction.visible",
    });
  } else {
    const far = rowsFrom === "top" ? "bottom" : rowsFrom === "bottom" ? "top" : "right";
    drafts.push({ edge: far, label: `construction.edge.${direction.endLabel}` });
  }
  if (attachEdge) {
    drafts.push({ edge: attachEdge, label: "construction.edge.attach" });
    drafts.push({ edge: OPPOSITE[attachEdge], label: "construction.edge.free" });
  }
  if (fold) drafts.push({ edge: "fold", position: fold.at, label: "construction.fold", axis: fold.axis });
  const spaced = drafts.filter((draft) => draft.position === undefined);
  return drafts.map(({ edge, position, label, axis }, i) => {
    if (position !== undefined) return { edge, position, label, ...(axis ? { axis } : {}) };
    const sharing = spaced.filter((other) => other.edge === edge);
    return { edge, position: (sharing.indexOf(drafts[i]) + 1) / (sharing.length + 1), label };
  });
}
