// Notes stored as RTF, HTML or plain text, as plain text.
import { sanitizeNotes } from "../format/import-safety";
import { windows1252Char } from "./text";

/** Longest input looked at. */
const SCAN_LIMIT = 4_194_304;
/** Deepest group nesting read; deeper text is not read. */
const MAX_DEPTH = 256;
const HTML_TAG = /<\/?[A-Za-z][^<>]*>/;
/** Destinations whose text is not part of the notes. */
const IGNORED_GROUPS = new Set(["fonttbl", "colortbl", "stylesheet", "info", "pict", "header", "footer"]);
const LINE_BREAKS = new Set(["par", "line", "row", "sect", "page"]);
const TABS = new Set(["tab", "cell"]);

const isLetter = (c: string | undefined): boolean =>
  c !== undefined && ((c >= "a" && c <= "z") || (c >= "A" && c <= "Z"));
const isDigit = (c: string | undefined): boolean => c !== undefined && c >= "0" && c <= "9";
const isHex = (c: string | undefined): boolean => c !== undefined && /^[0-9a-fA-F]$/.test(c);

function finish(text: string, maxChars: number): string {
  return text.trim().slice(0, maxChars);
}

/**
 * Plain text of at most `maxChars` characters. Reading is bounded: at most
 * 4 MiB characters are looked at, groups nest at most 256 deep, and the
 * reader stops once the output is full.
 */
export function richTextToPlain(text: string, maxChars = 8_192): string {
  const src = text.slice(0, SCAN_LIMIT);
  if (!src.startsWith("{\\rtf")) {
    return finish(sanitizeNotes(src, HTML_TAG.test(src) ? "html" : "plain", src.length), maxChars);
  }
  const plain = readRtf(src, maxChars);
  const tidy = sanitizeNotes(plain, "plain", plain.length)
    .replace(/[ \t]+\n/g, "\n")
    .replace(/\n{3,}/g, "\n\n");
  return finish(tidy, maxChars);
}

function readRtf(src: string, maxChars: number): string {
  const out: string[] = [];
  const skipStack: number[] = [];
  let depth = 0;
  let skipCount = 1;
  let pending = 0;
  let ignoreFrom = -1;

  const append = (ch: string) => {
    if (ignoreFrom < 0 && out.length < maxChars) out.push(ch);
  };
  const emit = (ch: string) => {
    if (ignoreFrom >= 0) return;
    if (pending > 0) pending--;
    else append(ch);
  };
  const ignore = () => {
    if (ignoreFrom < 0) ignoreFrom = depth;
  };

  let i = 0;
  const n = src.length;
  while (i < n && out.length < maxChars) {
    const c = src[i];
    if (c === "{") {
      if (depth >= MAX_DEPTH) break;
      skipStack.push(skipCount);
      depth++;
      i++;
    } else if (c === "}") {
      if (depth === 0) break;
      skipCount = skipStack.pop() ?? 1;
      depth--;
      if (ignoreFrom >= 0 && depth < ignoreFrom) ignoreFrom = -1;
      i++;
    } else if (c === "\r" || c === "\n") {
      i++;
    } else if (c !== "\\") {
      emit(c);
      i++;
    } else {
      const next = src[i + 1];
      if (next === "\\" || next === "{" || next === "}") {
        emit(next);
        i += 2;
      } else if (next === "*") {
        ignore();
        i += 2;
      } else if (next === "'") {
        if (isHex(src[i + 2]) && isHex(src[i + 3])) {
          emit(windows1252Char(Number.parseInt(src.slice(i + 2, i + 4), 16)));
          i += 4;
        } else {
          i += 2;
        }
      } else if (!isLetter(next)) {
        i += 2;
      } else {
        // A control word: letters, an optional signed parameter, at most one space.
        let j = i + 1;
        while (isLetter(src[j])) j++;
        const word = src.slice(i + 1, j);
        let param: number | undefined;
        const numberStart = j;
        if (src[j] === "-" && isDigit(src[j + 1])) j++;
        if (isDigit(src[j])) {
          while (isDigit(src[j])) j++;
          param = Number(src.slice(numberStart, j));
        } else {
          j = numberStart;
        }
        if (src[j] === " ") j++;
        i = j;
        if (word === "uc") {
          if (ignoreFrom < 0 && param !== undefined && param >= 0 && param <= 16) skipCount = param;
        } else if (word === "u") {
          if (ignoreFrom < 0 && param !== undefined && param >= -32768 && param <= 65535) {
            append(String.fromCharCode(((param % 65536) + 65536) % 65536));
            pending = skipCount;
          }
        } else if (word === "bin") {
          if (param === undefined || param < 0 || i + param > n) break;
          i += param;
        } else if (IGNORED_GROUPS.has(word)) {
          ignore();
        } else if (LINE_BREAKS.has(word)) {
          append("\n");
        } else if (TABS.has(word)) {
          append("\t");
        }
      }
    }
  }
  return out.join("");
}
