import { MessageFormatError } from "../errors";

export type ChoiceType = "plural" | "selectordinal" | "select";

/**
 * A parsed message: plain text, the number of the enclosing plural (`#`),
 * an argument printed as it is, or a choice among cases keyed by selector
 * ("one", "other", "=0", a select value).
 */
export type MessagePart =
  | { readonly type: "text"; readonly value: string }
  | { readonly type: "pound" }
  | { readonly type: "argument"; readonly name: string }
  | {
      readonly type: "choice";
      readonly name: string;
      readonly choice: ChoiceType;
      readonly cases: ReadonlyMap<string, readonly MessagePart[]>;
    };

const CHOICE_TYPES: readonly string[] = ["plural", "selectordinal", "select"];
const EXACT_SELECTOR = /^=-?\d+(\.\d+)?$/;

/** Parses a message of the instruction catalogues (a subset of ICU message syntax). */
export function parseMessage(text: string): MessagePart[] {
  const parser = new Parser(text);
  return parser.message(false, false);
}

/** Characters that end an argument name, a type or a selector. */
function isStop(ch: string): boolean {
  return ch === "," || ch === "{" || ch === "}" || /\s/.test(ch);
}

class Parser {
  private pos = 0;

  constructor(private readonly text: string) {}

  private fail(problem: string): never {
    throw new MessageFormatError(`${problem} in: ${this.text}`);
  }

  /** The character at the current position ("" at the end). */
  private peek(): string {
    return this.text[this.pos] ?? "";
  }

  private get atEnd(): boolean {
    return this.pos >= this.text.length;
  }

  private skipSpace(): void {
    while (!this.atEnd && /\s/.test(this.peek())) this.pos++;
  }

  private word(): string {
    const start = this.pos;
    while (!this.atEnd && !isStop(this.peek())) this.pos++;
    return this.text.slice(start, this.pos);
  }

  /**
   * Text and placeholders up to the end, or (nested) up to the `}` that
   * closes the enclosing case, which is left for the caller.
   */
  message(inPlural: boolean, nested: boolean): MessagePart[] {
    const parts: MessagePart[] = [];
    let buffer = "";
    const flush = () => {
      if (buffer) parts.push({ type: "text", value: buffer });
      buffer = "";
    };
    while (!this.atEnd) {
      const ch = this.peek();
      if (ch === "'") {
        buffer += this.apostrophe(inPlural);
      } else if (ch === "{") {
        flush();
        parts.push(this.placeholder(inPlural));
      } else if (ch === "}") {
        if (nested) break;
        this.fail(`Unmatched "}" at ${this.pos}`);
      } else if (ch === "#" && inPlural) {
        flush();
        parts.push({ type: "pound" });
        this.pos++;
      } else {
        buffer += ch;
        this.pos++;
      }
    }
    flush();
    return parts;
  }

  /** An apostrophe pair, quoted text, or a literal apostrophe. */
  private apostrophe(inPlural: boolean): string {
    const next = this.text[this.pos + 1];
    if (next === "'") {
      this.pos += 2;
      return "'";
    }
    if (next !== "{" && next !== "}" && !(inPlural && next === "#")) {
      this.pos++;
      return "'";
    }
    let quoted = "";
    this.pos++;
    while (!this.atEnd) {
      if (this.peek() === "'") {
        if (this.text[this.pos + 1] !== "'") {
          this.pos++;
          return quoted;
        }
        this.pos++;
      }
      quoted += this.peek();
      this.pos++;
    }
    return quoted;
  }

  private placeholder(inPlural: boolean): MessagePart {
    const open = this.pos;
    this.pos++;
    this.skipSpace();
    const name = this.word();
    if (!name) this.fail(`Empty argument at ${open}`);
    this.skipSpace();
    if (this.peek() === "}") {
      this.pos++;
      return { type: "argument", name };
    }
    if (this.peek() !== ",") this.fail(`Expected "," or "}" after {${name}`);
    this.pos++;
    this.skipSpace();
    const type = this.word();
    if (!type && this.peek() === "}") this.fail(`Unexpected "}" at ${this.pos}`);
    this.skipSpace();
    if (type === "number") {
      if (this.peek() !== "}") this.fail(`Unsupported number style in {${name}, number…}`);
      this.pos++;
      return { type: "argument", name };
    }
    if (!CHOICE_TYPES.includes(type)) this.fail(`Unsupported argument type "${type}"`);
    if (this.peek() !== ",") this.fail(`Expected "," after {${name}, ${type}`);
    this.pos++;
    const choice = type as ChoiceType;
    return { type: "choice", name, choice, cases: this.cases(name, choice, choice === "select" ? inPlural : true) };
  }

  private cases(name: string, type: ChoiceType, inPlural: boolean): Map<string, MessagePart[]> {
    const cases = new Map<string, MessagePart[]>();
    for (;;) {
      this.skipSpace();
      if (this.peek() === "}") {
        this.pos++;
        break;
      }
      const selector = this.word();
      if (selector.startsWith("offset:")) this.fail(`"offset:" is not supported`);
      if (!selector || (selector.startsWith("=") && !EXACT_SELECTOR.test(selector))) {
        this.fail(`Expected a case name in {${name}, ${type}}`);
      }
      this.skipSpace();
      if (this.peek() !== "{") this.fail(`Expected "{" after case "${selector}"`);
      this.pos++;
      const parts = this.message(inPlural, true);
      if (this.atEnd) this.fail(`Unclosed case "${selector}"`);
      this.pos++;
      if (cases.has(selector)) this.fail(`Duplicate case "${selector}"`);
      cases.set(selector, parts);
    }
    if (!cases.has("other")) this.fail(`{${name}, ${type}} has no "other" case`);
    return cases;
  }
}
