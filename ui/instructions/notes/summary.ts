import type { CornerId, DirectionId, EdgeId, InstructionResult } from "../model/types";
import { selectTerms } from "../terms/stitch-terms";
import type { InstructionWording } from "../wording/build";

const OPPOSITE_EDGE: Readonly<Record<EdgeId, EdgeId>> = { top: "bottom", bottom: "top", left: "right", right: "left" };
const OPPOSITE_CORNER: Readonly<Record<CornerId, CornerId>> = {
  bottomRight: "topLeft",
  topLeft: "bottomRight",
  bottomLeft: "topRight",
  topRight: "bottomLeft",
};

/** Where rows start and which way the first two go, read from the header and Rows 1 and 2. */
export function rowFacts(result: InstructionResult) {
  const { header, rows } = result;
  const startEdge: EdgeId = header.settings.rowNumbering === "topDown" ? "top" : "bottom";
  const first = rows[0]?.direction ?? (header.settings.rowOrder === "leftToRight" ? "leftToRight" : "rightToLeft");
  const second = rows.length > 1 && rows[1].direction !== first ? rows[1].direction : null;
  const rowOneSide: EdgeId = first === "leftToRight" ? "left" : "right";
  return { startEdge, endEdge: OPPOSITE_EDGE[startEdge], first, second, rowOneSide };
}

/** The stitch abbreviation of a crochet header in its terms. */
export const stitchAbbr = (result: InstructionResult, wording: InstructionWording) =>
  termsOf(result, wording).abbr[result.header.stitch];
export const termsOf = (result: InstructionResult, wording: InstructionWording) =>
  result.header.settings.terms ? wording.termsFor(result.header.settings.terms) : selectTerms(undefined);

/** The plain summary: where the chart starts and which way its rows go. */
export function plainSummary(result: InstructionResult, wording: InstructionWording): string[] {
  const { header } = result;
  const { startEdge, endEdge, first, second, rowOneSide } = rowFacts(result);
  const single = header.cellStitches === 1 && header.cellRows === 1;
  const starts = wording.plainChartStartsRows(startEdge, rowOneSide);
  const rowsGo = wording.plainRowsGo(first, second);
  const towards = wording.plainWorkingTowards(startEdge, endEdge);
  const out: string[] = [];
  const cellMeans = (text: string) => {
    if (!single) out.push(text);
  };
  switch (header.kind) {
    case "c2c": {
      if (!header.c2c || header.c2c.shapingMethodMissing) return [];
      const corner = header.settings.startCorner;
      out.push(wording.plainChartStartsC2C(corner));
      if (header.rowCount > 1)
        out.push(
          wording.plainC2CRows(header.c2c.rowTwoStartEdge, header.c2c.rowThreeStartEdge),
          wording.plainC2CWorking(corner, OPPOSITE_CORNER[corner]),
        );
      if (header.chartCols > 1 && header.chartRows > 1)
        out.push(wording.plainC2CShaping(header.chartCols === header.chartRows));
      return out;
    }
    case "knit": {
      const round = header.knit?.construction === "inTheRound";
      out.push(wording.plainChartStartsRows(startEdge, "right"));
      out.push(
        ...(round ? [wording.plainKnitRound] : [wording.plainKnitFlatDirections, wording.plainKnitFlatStitches]),
      );
      if (header.chartRows > 1) out.push(towards);
      cellMeans(wording.knitCellMeans(header.cellStitches, header.cellRows, round));
      return out;
    }
    case "tunisian": {
      const back: DirectionId = first === "leftToRight" ? "rightToLeft" : "leftToRight";
      out.push(starts, wording.plainTunisianRows, wording.tunisianNoTurn(first, back), towards);
      cellMeans(wording.tunisianCellMeans(header.cellStitches, header.cellRows, termsOf(result, wording)));
      return out;
    }
    case "granny":
      return [starts, wording.plainGrannyRows, rowsGo, towards];
    case "peyote":
      out.push(
        starts,
        wording.plainPeyoteRows(result.rows[0]?.columnParity === 0 ? "even" : "odd"),
        wording.peyoteEveryOtherSpace,
        rowsGo,
        towards,
      );
      cellMeans(wording.beadCellMeans(header.cellStitches, header.cellRows));
      return out;
    case "brick":
      out.push(starts, wording.plainBrickRows, rowsGo, towards);
      cellMeans(wording.beadCellMeans(header.cellStitches, header.cellRows));
      return out;
    case "beads":
    case "weaving": {
      const weaving = header.kind === "weaving";
      out.push(
        starts,
        rowsGo,
        weaving
          ? wording.plainWeavingPicks
          : header.beads?.needsWarp
            ? wording.plainBeadLoomRows
            : wording.plainBeadSquareRows,
        towards,
      );
      cellMeans(
        weaving
          ? wording.weavingCellMeans(header.cellStitches, header.cellRows)
          : wording.beadCellMeans(header.cellStitches, header.cellRows),
      );
      return out;
    }
    case "rows":
    case "filet": {
      const sideways = header.sideToSide;
      if (sideways) {
        const firstDir = result.rows[0]?.direction ?? (sideways.from === "bottom" ? "bottomToTop" : "topToBottom");
        const otherDir = result.rows.find((row) => row.direction !== firstDir)?.direction ?? null;
        out.push(
          wording.plainChartStartsRows(sideways.from, sideways.startEdge),
          wording.plainSideToSide,
          wording.plainRowsGo(firstDir, otherDir),
        );
        if (header.chartCols > 1)
          out.push(wording.plainWorkingTowards(sideways.startEdge, OPPOSITE_EDGE[sideways.startEdge]));
      } else {
        out.push(starts, rowsGo, towards);
      }
      if (header.kind === "rows")
        cellMeans(wording.cellMeans(header.cellStitches, header.cellRows, stitchAbbr(result, wording)));
      return out;
    }
  }
}
