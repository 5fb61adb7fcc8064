// Pieces of a shaped chart: which segments continue one another, the order
// pieces are worked in, and their names.
import type { PieceName } from "../../document";
import type { InstructionWording } from "../wording/build";
import { overlaps, type Segment, type Step } from "./segments";

/** A piece while it is built: its steps and the pieces around it. */
export interface PieceDraft {
  /** Step indices and their segments, in working order. */
  readonly steps: { readonly step: number; readonly segment: Segment }[];
  readonly parents: number[];
  readonly children: number[];
}

/** Groups the segments of every step into pieces (unordered: draft indices). */
export function pieceGraph(steps: readonly Step[]): PieceDraft[] {
  const drafts: PieceDraft[] = [];
  let previous: { segment: Segment; piece: number }[] = [];
  for (let s = 0; s < steps.length; s++) {
    const current: { segment: Segment; piece: number }[] = [];
    for (const segment of steps[s].segments) {
      const below = previous.filter((p) => overlaps(p.segment, segment));
      const only = below.length === 1 ? below[0] : undefined;
      if (only && steps[s].segments.filter((other) => overlaps(only.segment, other)).length === 1) {
        drafts[only.piece].steps.push({ step: s, segment });
        current.push({ segment, piece: only.piece });
        continue;
      }
      const parents = [...new Set(below.map((p) => p.piece))];
      const index = drafts.length;
      drafts.push({ steps: [{ step: s, segment }], parents, children: [] });
      for (const parent of parents) drafts[parent].children.push(index);
      current.push({ segment, piece: index });
    }
    previous = current;
  }
  return drafts;
}

/**
 * The order pieces are worked in: pieces without parents by first step and
 * start position, each followed depth first by its children in the same
 * order, a child only once all its parents are done. `position` gives a
 * segment's place in working order at a step.
 */
export function workingOrder(
  drafts: readonly PieceDraft[],
  position: (step: number, segment: Segment) => number,
): number[] {
  const key = (d: number) => [drafts[d].steps[0].step, position(drafts[d].steps[0].step, drafts[d].steps[0].segment)];
  const sorted = (list: readonly number[]) =>
    [...list].sort((a, b) => {
      const [sa, pa] = key(a);
      const [sb, pb] = key(b);
      return sa - sb || pa - pb;
    });
  const order: number[] = [];
  const done = new Set<number>();
  const visit = (d: number) => {
    done.add(d);
    order.push(d);
    for (const child of sorted(drafts[d].children))
      if (!done.has(child) && drafts[child].parents.every((p) => done.has(p))) visit(child);
  };
  for (const root of sorted(drafts.map((_, i) => i).filter((d) => drafts[d].parents.length === 0))) visit(root);
  return order;
}

/** A to Z, then two letters. */
export function pieceTag(index: number): string {
  const letter = (n: number) => String.fromCharCode(65 + n);
  return index < 26 ? letter(index) : letter(Math.floor(index / 26) - 1) + letter(index % 26);
}

/**
 * Default names of pieces given in working order (parents and children as
 * ordered indices): "Main piece" or numbered roots, sides by their place
 * among their parent's children, "Joined piece" for joins; repeats numbered.
 */
export function defaultNames(
  pieces: readonly { parents: readonly number[]; children: readonly number[]; lo: number }[],
  wording: InstructionWording,
): string[] {
  const roots = pieces.filter((p) => p.parents.length === 0).length;
  let rootNumber = 0;
  const names = pieces.map((piece, index) => {
    if (piece.parents.length === 0) return roots === 1 ? wording.pieceMain : wording.pieceNumbered(++rootNumber);
    if (piece.parents.length > 1) return wording.pieceJoined;
    const siblings = [...pieces[piece.parents[0]].children].sort((a, b) => pieces[a].lo - pieces[b].lo);
    const at = siblings.indexOf(index);
    if (siblings.length === 1) return wording.pieceNumbered(index + 1);
    if (at === 0) return wording.pieceLeft;
    if (at === siblings.length - 1) return wording.pieceRight;
    return siblings.length === 3 ? wording.pieceMiddle : wording.pieceMiddleNumbered(at);
  });
  const uses = new Map<string, number>();
  return names.map((name) => {
    const count = (uses.get(name) ?? 0) + 1;
    uses.set(name, count);
    return count > 1 ? wording.pieceRepeat(name, count) : name;
  });
}

/** The last user name whose anchor lies on a stitched cell of the piece. */
export function userName(
  names: readonly PieceName[],
  spans: readonly { chartRow: number; segment: Segment }[],
): PieceName | undefined {
  let found: PieceName | undefined;
  for (const name of names) {
    const { row, col } = name.anchor;
    const on = spans.some(
      ({ chartRow, segment }) =>
        chartRow === row &&
        col >= segment.lo &&
        col <= segment.hi &&
        !segment.holes.some(([a, b]) => col >= a && col <= b),
    );
    if (on) found = name;
  }
  return found;
}
