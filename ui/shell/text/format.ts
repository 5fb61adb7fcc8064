/**
 * The message formatter: placeholders, plural and select forms in a small
 * ICU-like syntax. It never throws: malformed braces are copied through, and
 * missing values leave their placeholder as written.
 */

/** Values a caller passes to a message, by name. */
export type MessageValues = Readonly<Record<string, string | number>>;

/** What one translator fixes once: the built-in values and the number format. */
export interface FormatContext {
  readonly builtIns: MessageValues;
  readonly formatNumber: (value: number) => string;
}

/**
 * English number format: thousands grouped with ",", at most three decimals.
 * The format is made at the first number: the first one of a page loads the
 * locale data, and most tables are made long before they show a number.
 */
export function createEnglishNumberFormat(): (value: number) => string {
  let format: Intl.NumberFormat | undefined;
  return (value) => (format ??= new Intl.NumberFormat("en-US", { maximumFractionDigits: 3 })).format(value);
}

const has = (values: MessageValues, name: string): boolean => Object.prototype.hasOwnProperty.call(values, name);

/** Index of the "}" that closes the "{" at `open`, or -1. */
function matchingBrace(text: string, open: number): number {
  let depth = 0;
  for (let i = open; i < text.length; i++) {
    const ch = text[i];
    if (ch === "{") depth++;
    else if (ch === "}" && --depth === 0) return i;
  }
  return -1;
}

/**
 * Option lists already read, by their text. Plural and select messages are
 * formatted at every frame (the status texts), and their lists come from
 * the message tables, so each is read once; the bound only guards against
 * callers that format texts of their own.
 */
const readLists = new Map<string, ReadonlyMap<string, string>>();
const MAX_READ_LISTS = 1024;

/** Selectors with their braced messages, read once per text. */
function optionsOf(text: string): ReadonlyMap<string, string> {
  let options = readLists.get(text);
  if (!options) {
    if (readLists.size >= MAX_READ_LISTS) readLists.clear();
    options = readOptions(text);
    readLists.set(text, options);
  }
  return options;
}

/** Selectors with their braced messages; reading stops at the first malformed option. */
function readOptions(text: string): Map<string, string> {
  const options = new Map<string, string>();
  let i = 0;
  const skipSpace = (): void => {
    while (i < text.length && /\s/.test(text[i])) i++;
  };
  for (;;) {
    skipSpace();
    const start = i;
    while (i < text.length && text[i] !== "{" && !/\s/.test(text[i])) i++;
    const selector = text.slice(start, i);
    if (selector === "") break;
    skipSpace();
    if (text[i] !== "{") break;
    const close = matchingBrace(text, i);
    if (close < 0) break;
    if (!options.has(selector)) options.set(selector, text.slice(i + 1, close));
    i = close + 1;
  }
  return options;
}

function valueText(value: string | number, ctx: FormatContext): string {
  return typeof value === "number" ? ctx.formatNumber(value) : value;
}

function pluralBranch(
  options: ReadonlyMap<string, string>,
  raw: string | number | undefined,
  values: MessageValues,
  ctx: FormatContext,
): string {
  const n = typeof raw === "number" ? raw : Number(raw);
  const category = Number.isFinite(n) && n === 1 ? "one" : "other";
  const branch = options.get(`=${String(n)}`) ?? options.get(category) ?? options.get("other") ?? "";
  const current = Number.isFinite(n) ? ctx.formatNumber(n) : raw === undefined ? "" : String(raw);
  return formatWith(branch, values, ctx, current);
}

function typedPlaceholder(
  inside: string,
  comma: number,
  values: MessageValues,
  ctx: FormatContext,
  current: string | null,
): string {
  const name = inside.slice(0, comma).trim();
  const rest = inside.slice(comma + 1);
  const second = rest.indexOf(",");
  const type = (second < 0 ? rest : rest.slice(0, second)).trim();
  const optionText = second < 0 ? "" : rest.slice(second + 1);
  const value = has(values, name) ? values[name] : undefined;
  if (type === "plural") return pluralBranch(optionsOf(optionText), value, values, ctx);
  if (type === "select") {
    const options = optionsOf(optionText);
    const branch = (value !== undefined ? options.get(String(value)) : undefined) ?? options.get("other") ?? "";
    return formatWith(branch, values, ctx, current);
  }
  return value === undefined ? "" : valueText(value, ctx);
}

/** Where the plain text from `from` ends: at the next "{", or "#" in a plural branch. */
function plainEnd(message: string, from: number, hash: boolean): number {
  const brace = message.indexOf("{", from);
  const end = brace < 0 ? message.length : brace;
  if (!hash) return end;
  const at = message.indexOf("#", from);
  return at >= 0 && at < end ? at : end;
}

function formatWith(message: string, values: MessageValues, ctx: FormatContext, current: string | null): string {
  let out = "";
  let i = 0;
  while (i < message.length) {
    // Plain text is copied a run at a time: status texts are formatted at every frame.
    const end = plainEnd(message, i, current !== null);
    if (end > i) {
      out += message.slice(i, end);
      i = end;
      continue;
    }
    if (current !== null && message[i] === "#") {
      out += current;
      i++;
      continue;
    }
    const close = matchingBrace(message, i);
    if (close < 0) return out + message.slice(i);
    const inside = message.slice(i + 1, close);
    const comma = inside.indexOf(",");
    if (comma >= 0) {
      out += typedPlaceholder(inside, comma, values, ctx, current);
    } else {
      const name = inside.trim();
      if (has(values, name)) out += valueText(values[name], ctx);
      else if (has(ctx.builtIns, name)) out += valueText(ctx.builtIns[name], ctx);
      else out += `{${name}}`;
    }
    i = close + 1;
  }
  return out;
}

/** Formats one message with the caller's values. */
export function formatMessage(message: string, values: MessageValues, ctx: FormatContext): string {
  return formatWith(message, values, ctx, null);
}
