import type { StitchTerms, TermsLabel } from "../terms/stitch-terms";
import { MESSAGE_ARGUMENTS, type MessageKey, type RawKey } from "./catalog";

export type ArgValue = string | number | boolean;

type ArgumentsOf<K extends MessageKey> = (typeof MESSAGE_ARGUMENTS)[K];

/** Exactly the arguments the code passes to the key's message. */
export type MessageArgsOf<K extends MessageKey> = { readonly [A in ArgumentsOf<K>[number]]: ArgValue };

/** The keys whose message takes exactly the one argument A. */
export type KeysTaking<A extends string> = {
  [K in MessageKey]: ArgumentsOf<K> extends readonly [A] ? K : never;
}[MessageKey];

/** What the member groups of a wording are made from. */
export interface WordingContext {
  readonly locale: string;
  /** The key's message formatted with its arguments; booleans are passed as "yes" or "no". */
  message<K extends MessageKey>(key: K, ...args: ArgumentsOf<K> extends readonly [] ? [] : [MessageArgsOf<K>]): string;
  raw(key: RawKey): string;
  /** Names joined as a list: "a, b and c". */
  joinNames(items: readonly string[]): string;
  /** Row numbers, the first ten of them, then how many more. */
  rowList(rows: readonly number[]): string;
  /** The full name of the stitch with this abbreviation, else the abbreviation. */
  stitchName(abbr: string): string;
  termsFor(label: TermsLabel): StitchTerms;
}

/** Keys made of a prefix and an identifier, whose messages take no arguments. */
type PlainKey = { [K in MessageKey]: ArgumentsOf<K> extends readonly [] ? K : never }[MessageKey];

/** A table of the message texts of `prefix` + each id. */
export function messageTable<Id extends string>(
  ctx: WordingContext,
  prefix: string,
  ids: readonly Id[],
): Readonly<Record<Id, string>> {
  const table = {} as Record<Id, string>;
  for (const id of ids) {
    const key = `${prefix}.${id}`;
    if (!(key in MESSAGE_ARGUMENTS) || MESSAGE_ARGUMENTS[key as MessageKey].length > 0)
      throw new Error(`No plain message ${key}.`);
    table[id] = ctx.message(key as PlainKey);
  }
  return table;
}
