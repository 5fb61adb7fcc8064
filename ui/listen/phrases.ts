import type { HeardConfidence, ListenCommand, ListenOutcome } from "../base/services/types";

/** The word the recogniser gives for speech outside its grammar. */
export const UNKNOWN_WORD = "[unk]";

/** One word the recogniser heard, with its confidence from 0 to 1. */
export interface WordRecord {
  readonly word: string;
  readonly conf: number;
}

/** Trimmed, lower-cased, every run of white space one space. */
export const normalForm = (text: string): string => text.trim().toLowerCase().replace(/\s+/g, " ");

/** Every command's phrases in their normal form, each once, then the unknown word. */
export function buildListenGrammar(commands: readonly ListenCommand[]): string[] {
  const taken = new Set<string>();
  for (const command of commands) {
    for (const phrase of command.phrases) {
      const normal = normalForm(phrase);
      if (normal !== "") taken.add(normal);
    }
  }
  return [...taken, UNKNOWN_WORD];
}

interface Candidate {
  readonly id: string;
  readonly words: readonly string[];
}

interface Found {
  readonly id: string;
  readonly phrase: string;
  readonly confidence: number;
}

/** Every phrase as words, longest first; equal lengths keep command and phrase order. */
function candidates(commands: readonly ListenCommand[]): Candidate[] {
  const all = commands.flatMap((command) =>
    command.phrases.map((phrase) => ({ id: command.id, words: normalForm(phrase).split(" ").filter(Boolean) })),
  );
  // Array sort is stable, so equal lengths stay in their order.
  return all.filter((c) => c.words.length > 0).sort((a, b) => b.words.length - a.words.length);
}

function tokenConfidences(tokens: readonly string[], words: readonly WordRecord[]): number[] {
  if (words.length === tokens.length) return words.map((w) => w.conf);
  const smallest = Math.min(1, ...words.map((w) => w.conf));
  return tokens.map(() => smallest);
}

/**
 * What recognised text says: `heard` when every phrase found in it belongs
 * to one command, `missed` otherwise, and null for text without words.
 * Confidence is `low` below 0.6, `high` only for one phrase alone at 0.9
 * or more, else `medium`.
 */
export function matchListenPhrases(
  text: string,
  words: readonly WordRecord[],
  commands: readonly ListenCommand[],
): ListenOutcome | null {
  const normal = normalForm(text);
  const tokens = normal === "" ? [] : normal.split(" ");
  if (tokens.length === 0) return null;
  const confidence = tokenConfidences(tokens, words);
  const phrases = candidates(commands);
  const found: Found[] = [];
  let skipped = false;
  for (let i = 0; i < tokens.length; ) {
    const match =
      tokens[i] === UNKNOWN_WORD ? undefined : phrases.find((c) => c.words.every((word, k) => tokens[i + k] === word));
    if (!match) {
      skipped = true;
      i += 1;
      continue;
    }
    const span = confidence.slice(i, i + match.words.length);
    found.push({ id: match.id, phrase: match.words.join(" "), confidence: Math.min(...span) });
    i += match.words.length;
  }
  if (found.length === 0 || new Set(found.map((f) => f.id)).size > 1) return { type: "missed" };
  const least = Math.min(...found.map((f) => f.confidence));
  const level: HeardConfidence =
    least < 0.6 ? "low" : !skipped && found.length === 1 && least >= 0.9 ? "high" : "medium";
  return { type: "heard", id: found[0].id, phrase: found[0].phrase, confidence: level };
}
