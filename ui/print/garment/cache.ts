// The checks as the print dialog runs them: each check's last answer is
// kept with the pieces it was given, by their identities and revisions,
// so the checks draft the garment again only when a piece changes.
import { checkOtherSizes, type OtherSizesSource } from "./other-sizes";
import type { SavedPiece } from "./pieces";
import { checkSavedGarment, type SavedGarmentCheck, type SavedGarmentOptions } from "./saved-check";

/** A saved piece and the revision of its document: a piece whose revision moved has changed. */
export interface PieceRevision {
  readonly chart: SavedPiece;
  readonly revision: number;
}

export interface GarmentChecks {
  /** The answers are shared between calls: callers read them and never change them. */
  savedGarment(pieces: readonly PieceRevision[], options?: SavedGarmentOptions): SavedGarmentCheck | null;
  otherSizes(pieces: readonly PieceRevision[]): OtherSizesSource;
}

const samePieces = (a: readonly PieceRevision[], b: readonly PieceRevision[]) =>
  a.length === b.length && a.every((piece, i) => piece.chart === b[i].chart && piece.revision === b[i].revision);

/** A check that answers again from its last run while it is given the same pieces. */
function lastAnswer<T>(check: (charts: readonly SavedPiece[]) => T): (pieces: readonly PieceRevision[]) => T {
  let last: { readonly pieces: readonly PieceRevision[]; readonly answer: T } | undefined;
  return (pieces) => {
    if (!last || !samePieces(last.pieces, pieces)) {
      const given = pieces.map(({ chart, revision }) => ({ chart, revision }));
      last = { pieces: given, answer: check(given.map(({ chart }) => chart)) };
    }
    return last.answer;
  };
}

/** Both checks, each keeping its last answer (the saved garment's one per set of options). */
export function garmentChecks(): GarmentChecks {
  const saved = new Map<string, (pieces: readonly PieceRevision[]) => SavedGarmentCheck | null>();
  const otherSizes = lastAnswer(checkOtherSizes);
  return {
    savedGarment(pieces, options = {}) {
      const flags: SavedGarmentOptions = {
        allowPartial: options.allowPartial === true,
        allowRemovedPieces: options.allowRemovedPieces === true,
        allowQuantityEdits: options.allowQuantityEdits === true,
      };
      const key = JSON.stringify(flags);
      let check = saved.get(key);
      if (!check) saved.set(key, (check = lastAnswer((charts) => checkSavedGarment(charts, flags))));
      return check(pieces);
    },
    otherSizes,
  };
}
