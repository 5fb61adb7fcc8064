// Lists of buyers: pasted lines and shop orders files, read into names and
// order numbers. Everything here is pure; the dialog reads the file.

/** One buyer of a pattern: trimmed words; the name is never empty, the order may be. */
export interface Buyer {
  readonly name: string;
  readonly order: string;
}

/** The buyers a list gives, and the 1-based numbers of the lines or rows it could not read. */
export interface BuyerList {
  readonly buyers: readonly Buyer[];
  readonly unreadable: readonly number[];
}

/** Which columns of an orders file hold the name and the order (−1 for none), and whether row 1 is headings. */
export interface BuyerColumns {
  readonly name: number;
  readonly order: number;
  readonly header: boolean;
}

const ORDER_LIKE = /^#?(?=[A-Za-z0-9-]*\d)[A-Za-z0-9-]+$/;
const MAX_ORDER = 40;
const looksLikeOrder = (text: string) => text.length <= MAX_ORDER && ORDER_LIKE.test(text);
/** No spaces, one "@", and a dot after it. */
export const looksLikeEmail = (text: string): boolean => /^[^\s@]+@[^\s@]*\.[^\s@]*$/.test(text);

/**
 * Pasted text, one buyer per line: the parts split at tabs, else semicolons,
 * else commas; a last part that looks like an order number is the order,
 * e-mail addresses are dropped and the rest, joined by ", ", is the name.
 */
export function parsePastedBuyers(text: string): BuyerList {
  const buyers: Buyer[] = [];
  const unreadable: number[] = [];
  text.split(/\r\n|\r|\n/).forEach((raw, i) => {
    const line = raw.trim();
    if (line === "") return;
    const separator = line.includes("\t") ? "\t" : line.includes(";") ? ";" : ",";
    const parts = line
      .split(separator)
      .map((part) => part.trim())
      .filter((part) => part !== "");
    const order = parts.length >= 2 && looksLikeOrder(parts[parts.length - 1]) ? parts.pop()! : "";
    const name = parts.filter((part) => !looksLikeEmail(part)).join(", ");
    if (name === "") unreadable.push(i + 1);
    else buyers.push({ name, order });
  });
  return { buyers, unreadable };
}

function separatorOf(text: string): string {
  const end = text.indexOf("\n");
  const first = end < 0 ? text : text.slice(0, end);
  const count = (c: string) => first.split(c).length - 1;
  if (count(";") > count(",")) return ";";
  return first.includes("\t") && !first.includes(",") ? "\t" : ",";
}

/**
 * An orders file's text as rows of cells: the separator guessed from the
 * first line, double-quoted stretches keeping separators, line breaks and
 * doubled quotes, and rows of blank cells dropped.
 */
export function parseDelimitedText(input: string): string[][] {
  const text = input.startsWith("\ufeff") ? input.slice(1) : input;
  const separator = separatorOf(text);
  const rows: string[][] = [];
  let row: string[] = [];
  let cell = "";
  let quoted = false;
  const endRow = () => {
    row.push(cell);
    if (row.some((c) => c.trim() !== "")) rows.push(row);
    row = [];
    cell = "";
  };
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (quoted) {
      if (c !== '"') cell += c;
      else if (text[i + 1] === '"') {
        cell += '"';
        i++;
      } else quoted = false;
    } else if (c === '"') quoted = true;
    else if (c === separator) {
      row.push(cell);
      cell = "";
    } else if (c === "\n" || c === "\r") {
      if (c === "\r" && text[i + 1] === "\n") i++;
      endRow();
    } else cell += c;
  }
  if (cell !== "" || row.length > 0) endRow();
  return rows;
}

/** The heading words the orders file's columns are recognised by. */
export interface BuyerHeaders {
  readonly name: readonly string[];
  readonly order: readonly string[];
}

const headingWord = (text: string) =>
  text
    .trim()
    .toLowerCase()
    .replace(/[_\s]+/g, " ");

/** The name and order columns by their headings; without either, a first row of words without digits still counts as headings. */
export function guessBuyerColumns(rows: readonly (readonly string[])[], headers: BuyerHeaders): BuyerColumns {
  const first = (rows[0] ?? []).map(headingWord);
  const names = new Set(headers.name.map(headingWord));
  const orders = new Set(headers.order.map(headingWord));
  const name = first.findIndex((cell) => names.has(cell));
  const order = first.findIndex((cell) => orders.has(cell));
  if (name >= 0 || order >= 0) return { name, order, header: true };
  const header = (rows[0] ?? []).some((cell) => /\p{L}/u.test(cell) && !/\d/.test(cell));
  return { name: -1, order: -1, header };
}

/** The buyers of an orders file's rows; a row without a name, or with an e-mail address for one, is unreadable. */
export function buyersFromRows(rows: readonly (readonly string[])[], columns: BuyerColumns): BuyerList {
  if (columns.name < 0) return { buyers: [], unreadable: [] };
  const buyers: Buyer[] = [];
  const unreadable: number[] = [];
  rows.forEach((row, i) => {
    if (i === 0 && columns.header) return;
    const name = (row[columns.name] ?? "").trim();
    const order = columns.order >= 0 ? (row[columns.order] ?? "").trim() : "";
    if (name === "" || looksLikeEmail(name)) unreadable.push(i + 1);
    else buyers.push({ name, order });
  });
  return { buyers, unreadable };
}

/** The indexes of buyers that repeat an earlier one: the same name, case ignored, and the same order. */
export function duplicateBuyerRows(buyers: readonly Buyer[]): Set<number> {
  const seen = new Set<string>();
  const repeats = new Set<number>();
  buyers.forEach((buyer, i) => {
    const key = `${buyer.name.trim().toLowerCase()}\u0000${buyer.order.trim()}`;
    if (seen.has(key)) repeats.add(i);
    else seen.add(key);
  });
  return repeats;
}

/** The most bytes an orders file may have; a bigger one is refused unread. */
export const MAX_ORDERS_FILE_BYTES = 16 * 1024 * 1024;

/** An orders file's bytes as rows (UTF-8, bad sequences replaced, a byte-order mark dropped); no rows gives null. */
export function readOrdersFile(bytes: Uint8Array): string[][] | null {
  if (bytes.length > MAX_ORDERS_FILE_BYTES) return null;
  const rows = parseDelimitedText(new TextDecoder("utf-8").decode(bytes));
  return rows.length > 0 ? rows : null;
}
