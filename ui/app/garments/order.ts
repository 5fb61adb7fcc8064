/** The suffix of a bust short-row chart's piece id: the chart of its piece's passes. */
const BUST_SUFFIX = "_bust";

/**
 * Where a piece sorts among the drafted pieces: its place in the drafted
 * list; a bust chart half a place after its piece; an id the list does not
 * know after every drafted piece.
 */
export function pieceOrder(drafted: readonly { readonly id: string }[], pieceId: string): number {
  const at = drafted.findIndex((p) => p.id === pieceId);
  if (at >= 0) return at;
  if (pieceId.endsWith(BUST_SUFFIX)) {
    const piece = drafted.findIndex((p) => p.id === pieceId.slice(0, -BUST_SUFFIX.length));
    if (piece >= 0) return piece + 0.5;
  }
  return drafted.length;
}
