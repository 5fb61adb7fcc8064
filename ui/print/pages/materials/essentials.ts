// The materials footnotes a making or materials essentials document adds:
// each material spelled out on one line, the written labels, the strands,
// which amounts are unknown and the total amount.
import { weightOf } from "../../legend/legend";
import type { LegendRow, PrintLegend } from "../../legend/types";
import type { PrintWording } from "../../wording/wording";

export interface EssentialsNotesOptions {
  /** Amounts are printed (false in documents that list them per size). */
  readonly withAmounts: boolean;
  /** Replaces the note for a material whose amount cannot be worked out. */
  readonly amountsUnavailableNote?: string;
  /** Printed in place of the total when amounts are left out. */
  readonly amountsWithheldNote?: string;
}

const keyOf = (row: LegendRow): string => (row.letter !== "" ? row.letter : row.label);

/** One key row as a line: key, name, material, code, no longer made, yarn weight and lot, blanks dropped. */
function materialLine(row: LegendRow, wording: PrintWording): string {
  const code = row.code === "" ? "" : row.itemCode ? wording.itemCode(row.code) : `#${row.code}`;
  const weight = weightOf(row.entry?.yarn);
  return [
    keyOf(row),
    row.name,
    row.material,
    code,
    row.noLongerMade ? wording.noLongerMade : "",
    weight === null ? "" : wording.yarnWeight(weight),
    row.lot ? wording.lotNumber(row.lot) : "",
  ]
    .filter((part) => part.trim() !== "")
    .join(" · ");
}

/** The essentials footnotes in their fixed order, one paragraph each. */
export function essentialsFootnotes(
  legend: PrintLegend,
  wording: PrintWording,
  options: EssentialsNotesOptions,
): string[] {
  const { rows } = legend;
  const unavailable = options.amountsUnavailableNote ?? wording.amountUnavailable;
  const notes = rows.map((row) => materialLine(row, wording));
  for (const row of rows)
    for (const label of row.writtenLabels ?? []) notes.push(`${label} = ${[row.letter, row.name].join(" · ")}`);
  const stranded = rows.filter((row) => row.strands !== undefined);
  if (stranded.length > 0)
    notes.push(
      stranded.map((row) => `${keyOf(row)} · ${row.name}: ${wording.strands(row.strands as number)}`).join("; "),
    );
  const unknown = rows.filter((row) => row.estimate === "");
  const namedUnknown = unknown.length > 0 && options.withAmounts;
  if (namedUnknown) notes.push(`${unknown.map((r) => r.name).join(", ")}: ${unavailable}`);
  const withheld = options.withAmounts ? undefined : options.amountsWithheldNote;
  if (legend.totalAmount !== undefined) notes.push(wording.totalAmount(legend.totalAmount));
  else if (withheld !== undefined) notes.push(withheld);
  // the unavailable note once: after the colours it names, no second line for the missing total
  else if (!namedUnknown) notes.push(unavailable);
  return notes;
}
