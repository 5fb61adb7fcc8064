import { MessageFormatError } from "../errors";
import { parseMessage, type MessagePart } from "./parse";

/** Values a message reads: numbers, or texts (choice identifiers are texts). */
export type MessageArgs = Readonly<Record<string, string | number>>;

export interface MessageFormatter {
  readonly locale: string;
  format(message: string, args?: MessageArgs): string;
  /** A number as messages print it: plain integers, else up to 6 fraction digits, no grouping. */
  number(value: number): string;
}

// Parsed messages are shared by every formatter: the parse does not depend on the locale.
const parsed = new Map<string, readonly MessagePart[]>();

function partsOf(message: string): readonly MessagePart[] {
  let parts = parsed.get(message);
  if (!parts) {
    parts = parseMessage(message);
    parsed.set(message, parts);
  }
  return parts;
}

/** A formatter for the locale's plural and ordinal categories and number format. */
export function createMessageFormatter(locale: string): MessageFormatter {
  const cardinal = new Intl.PluralRules(locale, { type: "cardinal" });
  const ordinal = new Intl.PluralRules(locale, { type: "ordinal" });
  const numbers = new Intl.NumberFormat(locale, { useGrouping: false, maximumFractionDigits: 6 });
  const number = (value: number) => (Number.isInteger(value) ? String(value) : numbers.format(value));

  function render(parts: readonly MessagePart[], args: MessageArgs, message: string, count: number): string {
    let out = "";
    for (const part of parts) {
      if (part.type === "text") {
        out += part.value;
      } else if (part.type === "pound") {
        out += number(count);
      } else {
        if (!Object.prototype.hasOwnProperty.call(args, part.name) || args[part.name] === undefined) {
          throw new MessageFormatError(`Missing argument "${part.name}" for: ${message}`);
        }
        const value = args[part.name];
        if (part.type === "argument") {
          out += typeof value === "number" ? number(value) : value;
        } else if (part.choice === "select") {
          out += render(part.cases.get(String(value)) ?? part.cases.get("other")!, args, message, count);
        } else {
          const n = Number(value);
          if (!Number.isFinite(n))
            throw new MessageFormatError(`Argument "${part.name}" is not a number for: ${message}`);
          const rules = part.choice === "plural" ? cardinal : ordinal;
          const chosen = exactCase(part.cases, n) ?? part.cases.get(rules.select(n)) ?? part.cases.get("other")!;
          out += render(chosen, args, message, n);
        }
      }
    }
    return out;
  }

  return {
    locale,
    number,
    format: (message, args = {}) => render(partsOf(message), args, message, NaN),
  };
}

function exactCase(cases: ReadonlyMap<string, readonly MessagePart[]>, n: number): readonly MessagePart[] | undefined {
  for (const [selector, parts] of cases) {
    if (selector.startsWith("=") && Number(selector.slice(1)) === n) return parts;
  }
  return undefined;
}
