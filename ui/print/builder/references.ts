import type { ChartPage } from "../pages/chart/types";
import { roundsText } from "../pages/chart/ranges";
import type { PrintPage } from "../pages/document";
import type { PrintWording } from "../wording/wording";
import type { InstructionsPage } from "../pages/written/pages";

const pageNumbers = (pages: readonly PrintPage[], test: (p: PrintPage) => boolean, offset: number): number[] =>
  pages.flatMap((p, i) => (test(p) ? [i + 1 + offset] : []));

const isBwSheet = (p: PrintPage): boolean => p.kind === "chart" && (p as ChartPage).bw === true;
const hasRows = (p: PrintPage): boolean => p.kind === "instructions" && (p as InstructionsPage).range !== null;

/**
 * Writes the cross references once page numbers are final: colour sheets
 * point at the black-and-white sheets and the written rows, black-and-white
 * sheets at the written rows alone, and each instruction page at the rows
 * (or the garment pieces) on its neighbours, the rows named as rounds when
 * the written rows are worked in the round.
 */
export function linkPageReferences(
  pages: readonly PrintPage[],
  wording: PrintWording,
  offset: number,
  rounds = false,
): PrintPage[] {
  const bw = pageNumbers(pages, isBwSheet, offset);
  const written = pageNumbers(
    pages,
    (p) => p.kind === "instructions" && (p as InstructionsPage).blocks.length > 0,
    offset,
  );
  const rowsRef = written.length > 0 ? wording.writtenRowsRef(written[0], written[written.length - 1]) : "";
  const bwRef = bw.length > 0 ? wording.bwSheetRef(bw[0], bw[bw.length - 1]) : "";
  const withRows = pages.flatMap((p, i) => (hasRows(p) ? [i] : []));
  return pages.map((page, i) => {
    if (page.kind === "chart") {
      const refs = isBwSheet(page) ? [rowsRef] : [bwRef, rowsRef];
      return { ...page, refs: refs.filter((r) => r !== "") };
    }
    const at = withRows.indexOf(i);
    if (page.kind !== "instructions" || withRows.length < 2 || at < 0) return page;
    const refs = [withRows[at - 1], withRows[at + 1]]
      .filter((j): j is number => j !== undefined)
      .map((j) => {
        const { range, pieceRange } = pages[j] as InstructionsPage;
        const page = j + 1 + offset;
        if (pieceRange) return wording.piecesOnPageRef(pieceRange.first, pieceRange.last, page);
        return rounds
          ? wording.roundsOnPageRef(roundsText(range!.first, range!.last), page)
          : wording.rowsOnPageRef(range!.first, range!.last, page);
      });
    return { ...page, refs };
  });
}
