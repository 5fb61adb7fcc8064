// The buyers of the dialog's entry modes, as the batch takes them.
import {
  buyersFromRows,
  duplicateBuyerRows,
  parsePastedBuyers,
  type Buyer,
  type BuyerColumns,
  type BuyerList,
} from "../../seller";

export type EntryMode = "type" | "paste" | "file";

/** A typed row as its fields hold it. */
export interface TypedRow {
  readonly key: number;
  readonly name: string;
  readonly order: string;
}

/** The orders file read so far: its name, rows and the columns chosen or guessed. */
export interface OrdersFile {
  readonly name: string;
  readonly rows: readonly (readonly string[])[];
  readonly columns: BuyerColumns;
  /** The column choices show: no name column, or no heading recognised. */
  readonly choose: boolean;
}

export interface EntryState {
  readonly mode: EntryMode;
  readonly typed: readonly TypedRow[];
  readonly pasted: string;
  readonly file: OrdersFile | "unreadable" | null;
}

/** Typed rows with their names and orders trimmed, the rows without a name left out. */
export function typedBuyers(rows: readonly TypedRow[]): Buyer[] {
  return rows.map((r) => ({ name: r.name.trim(), order: r.order.trim() })).filter((b) => b.name !== "");
}

/** The indexes of typed rows that repeat an earlier row's buyer. */
export function duplicateTypedRows(rows: readonly TypedRow[]): Set<number> {
  const named = rows.map((r, i) => ({ i, name: r.name.trim(), order: r.order.trim() })).filter((r) => r.name !== "");
  return new Set([...duplicateBuyerRows(named)].map((k) => named[k].i));
}

/** The list of the current mode: only its buyers are made. */
export function entryList(state: EntryState): BuyerList {
  if (state.mode === "type") return { buyers: typedBuyers(state.typed), unreadable: [] };
  if (state.mode === "paste") return parsePastedBuyers(state.pasted);
  if (state.file === null || state.file === "unreadable") return { buyers: [], unreadable: [] };
  return buyersFromRows(state.file.rows, state.file.columns);
}
