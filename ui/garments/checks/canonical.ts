// One text for a value wherever it is written: JSON with every object's keys
// sorted, typed arrays written as arrays, and numbers in the language's own
// number-to-text form (the shortest text that reads back as the same number,
// which the language standard fixes to the digit), so that two runtimes write
// the same value as the same text; −0 keeps its sign and a number that is not
// finite is written as its name in quotes. Otherwise it follows JSON: `toJSON`
// is honoured, and a property that is undefined, a function or a symbol is
// left out (null in an array).

function numberText(value: number): string {
  if (Object.is(value, -0)) return "-0";
  return Number.isFinite(value) ? String(value) : `"${String(value)}"`;
}

const skipped = (value: unknown) => value === undefined || typeof value === "function" || typeof value === "symbol";

function write(value: unknown, out: string[]): void {
  if (value !== null && typeof value === "object" && typeof (value as { toJSON?: unknown }).toJSON === "function") {
    value = (value as { toJSON: () => unknown }).toJSON();
  }
  if (typeof value === "number") out.push(numberText(value));
  else if (typeof value === "string" || typeof value === "boolean" || value === null) out.push(JSON.stringify(value));
  else if (typeof value === "bigint") throw new TypeError("A bigint has no JSON form");
  else if (ArrayBuffer.isView(value) && !(value instanceof DataView)) {
    out.push(`[${Array.from(value as unknown as ArrayLike<number>, numberText).join(",")}]`);
  } else if (Array.isArray(value)) {
    out.push("[");
    value.forEach((item, i) => {
      if (i > 0) out.push(",");
      if (skipped(item)) out.push("null");
      else write(item, out);
    });
    out.push("]");
  } else {
    const record = value as Record<string, unknown>;
    out.push("{");
    let first = true;
    for (const key of Object.keys(record).sort()) {
      if (skipped(record[key])) continue;
      out.push(first ? "" : ",", JSON.stringify(key), ":");
      first = false;
      write(record[key], out);
    }
    out.push("}");
  }
}

/** The canonical JSON of `value`. */
export function canonicalJson(value: unknown): string {
  const out: string[] = [];
  write(value, out);
  return out.join("");
}

/** SHA-256 of a text's UTF-8 bytes, in lower-case hexadecimal. */
export async function sha256Hex(text: string): Promise<string> {
  const digest = await crypto.subtle.digest("SHA-256", new TextEncoder().encode(text));
  return Array.from(new Uint8Array(digest), (byte) => byte.toString(16).padStart(2, "0")).join("");
}
