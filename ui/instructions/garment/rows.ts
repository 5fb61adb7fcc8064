// A garment piece's rows as the pattern prints them: piece headings and
// foundations, each row after its prefix, plain rows folded into one line
// for a run of them, and two rows worked in turn folded into a repeat.
import type { InstructionRow, PieceRecord } from "../model/types";
import { bustCheck, bustPassPrefix } from "./constructions/bust";
import { ponchoLead } from "./constructions/poncho";
import type { GarmentContext } from "./context";
import { inchesAt, piecesOf } from "./row-ends";
import { garmentRowWording, turningChain, type RowWordingRecord } from "./row-words";

/** One printed line of a garment piece's rows. */
export interface GarmentRowItem {
  readonly kind: "heading" | "lead" | "row";
  readonly text: string;
  /** Rows only: what the line starts with. */
  readonly prefix?: string;
  /** The row indices the line covers: the first, and one past the last. */
  readonly rowSpan: readonly [number, number];
}

/** The format's row prefix with a place for the qualifiers right after the number when it has none. */
const prefixPattern = (ctx: GarmentContext) => {
  const prefix = ctx.format.rowPrefix;
  return prefix.includes("{q}") ? prefix : prefix.replace("{n}", "{n}{q}");
};

/**
 * A row's prefix: the format's, with the line word, the number and only the
 * side, when the format shows it and rows are worked back and forth (a
 * round's and a bust pass's are their own); a mark goes before the closing
 * colon.
 */
export function garmentRowPrefix(ctx: GarmentContext, row: InstructionRow, mark: string): string {
  const { format, wording, result, garment } = ctx;
  if (garment.bust?.passes) return bustPassPrefix(ctx, garment.bust, row.number - 1);
  const side =
    format.showSide && row.side && result.header.settings.rowOrder === "alternating" ? [wording.side[row.side]] : [];
  const prefix = row.round
    ? ctx.say("round.prefix", { n: row.number })
    : prefixPattern(ctx)
        .replaceAll("{R}", wording.lineWord(result.header.kind, false))
        .replaceAll("{n}", String(row.number))
        .replaceAll("{q}", wording.qualifierList(side));
  return mark ? prefix.replace(/:?\s*$/, (tail) => ` - ${mark}${tail}`) : prefix;
}

/** The prefix of a line of several rows: "Rows 2-40" and what the format's prefix has after the number. */
export function garmentRangePrefix(ctx: GarmentContext, from: number, to: number): string {
  const prefix = prefixPattern(ctx);
  const after = prefix.slice(prefix.indexOf("{n}") + 3).replace(/^\{q\}/, "");
  return ctx.say("range.rows", { from, to }) + (after || ": ");
}

/** A piece's heading: its name, its rows and its stitch counts. */
export function garmentPieceHeading(ctx: GarmentContext, piece: PieceRecord): string {
  const { say } = ctx;
  const rows =
    piece.fromRow === piece.toRow
      ? say("piece.row", { row: piece.fromRow })
      : say("piece.rows", { from: piece.fromRow, to: piece.toRow });
  const sts =
    piece.firstTotal === piece.lastTotal
      ? say("piece.sts", { n: piece.firstTotal })
      : say("piece.stsRange", { first: piece.firstTotal, last: piece.lastTotal });
  return say("piece.heading", { name: ctx.name(piece.name), rows, sts });
}

const single = (words: RowWordingRecord) => words.clauses + (words.count ? ` ${words.count}` : "") + words.after;

/** The sentence of the row at `index`, with its count and what follows it, for a line of its own. */
export function garmentRowSentence(ctx: GarmentContext, index: number): string {
  return single(garmentRowWording(ctx, index));
}

/**
 * The garment rows of the context's result: for each piece (with a heading
 * when there are several) its foundation and its rows; a result without
 * pieces starts on its foundation chain and ends fastened off. Rows fold
 * into range and repeat lines unless `unfold` asks for every row alone.
 */
export function garmentRows(ctx: GarmentContext, unfold = false): GarmentRowItem[] {
  const { result, say } = ctx;
  const { rows, header } = result;
  const pieces = piecesOf(ctx);
  const items: GarmentRowItem[] = [];
  const words = (i: number) => garmentRowWording(ctx, i);
  const rowItem = (i: number): GarmentRowItem => ({
    kind: "row",
    prefix: garmentRowPrefix(ctx, rows[i], words(i).mark),
    text: single(words(i)),
    rowSpan: [i, i + 1],
  });

  /** Rows from..to-1, folded; `last` when they end the result and nothing follows them. */
  const fold = (from: number, to: number, last: boolean) => {
    for (let i = from; i < to; ) {
      if (unfold) {
        items.push(rowItem(i++));
        continue;
      }
      const here = words(i);
      const next = i + 1 < to ? words(i + 1) : undefined;
      if (here.repeatable && next?.plain && next.sig !== here.sig) {
        let j = i + 2;
        while (j < to && words(j).plain && words(j).sig === ((j - i) % 2 === 0 ? here.sig : next.sig)) j++;
        const count = (j - i) % 2 === 0 ? j - i : j - i - 1;
        if (count >= 4) {
          const end = rows[i + count - 1];
          const repeat = {
            from: rows[i].number,
            to: rows[i + 1].number,
            third: rows[i + 2].number,
            rows: end.number,
            n: turningChain(ctx),
            side: ctx.wording.side[end.side ?? "WS"],
          };
          const fromFoundation = rows[i].lead?.kind === "foundation" || (i === 0 && !rows[i].lead);
          items.push(rowItem(i), rowItem(i + 1), {
            kind: "lead",
            text: say(fromFoundation ? "range.repeatFromFoundation" : "range.repeat", repeat),
            rowSpan: [i + 2, i + count],
          });
          i += count;
          continue;
        }
      }
      if (here.plain) {
        let j = i + 1;
        while (j < to && words(j).plain && words(j).sig === here.sig) j++;
        if (j - i >= 2) {
          const closing = say("range.endTurn");
          const text =
            last && j === to && here.rangeClauses.endsWith(`${closing}.`)
              ? `${here.rangeClauses.slice(0, -closing.length - 1)}.`
              : here.rangeClauses;
          items.push({
            kind: "row",
            prefix: garmentRangePrefix(ctx, rows[i].number, rows[j - 1].number),
            text,
            rowSpan: [i, j],
          });
          i = j;
          continue;
        }
      }
      items.push(rowItem(i++));
    }
  };

  if (pieces.length === 0) {
    if (rows.length === 0) return items;
    const chains = header.foundation?.chains;
    const start = ponchoLead(ctx) || (chains !== undefined ? say("lead.foundation", { chains }) : "");
    if (start && !ctx.garment.cardiganBand) items.push({ kind: "lead", text: start, rowSpan: [0, 1] });
    fold(0, rows.length, true);
    const lastRow = rows[rows.length - 1];
    const inches = inchesAt(ctx, lastRow.number);
    const reached =
      inches === undefined
        ? ""
        : ` ${ctx.garment.worked === "folded" ? say("landmark.stripLast", { inches }) : say("landmark.last", { inches, ending: "" })}`;
    // An attached rib's and a poncho panel's last rows say how they are fastened off; bust passes end on the row's check.
    const { bust, ribAttachment, instructionConstruction } = ctx.garment;
    const ownEnd = ribAttachment || instructionConstruction === "ponchoPanel";
    const closing = bust?.passes ? bustCheck(ctx, bust) : ownEnd ? "" : say("end.fasten") + reached;
    if (closing) items.push({ kind: "lead", text: closing, rowSpan: [rows.length - 1, rows.length] });
    return items;
  }
  for (const piece of pieces) {
    if (pieces.length >= 2)
      items.push({
        kind: "heading",
        text: garmentPieceHeading(ctx, piece),
        rowSpan: [piece.rowStart, piece.rowEnd + 1],
      });
    const lead = rows[piece.rowStart]?.lead;
    // A band is picked up around the fronts: it has no chain of its own.
    if (lead?.kind === "foundation" && !ctx.garment.cardiganBand)
      items.push({
        kind: "lead",
        text: say("lead.foundation", { chains: lead.chains }),
        rowSpan: [piece.rowStart, piece.rowStart + 1],
      });
    fold(piece.rowStart, piece.rowEnd + 1, false);
  }
  const bust = ctx.garment.bust;
  if (bust?.passes) items.push({ kind: "lead", text: bustCheck(ctx, bust), rowSpan: [rows.length - 1, rows.length] });
  return items;
}
