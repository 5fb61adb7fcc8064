// The print preview lays the same document out again at every settings
// change, and wrapping hundreds of written rows is the costly part of it.
// The blocks depend only on the written rows, the width, the section words
// and the fonts, so the last few results are kept and handed out again
// while those are unchanged. The cache belongs to the thread that builds
// the document; nothing here is shared between threads.
import type { Steps } from "../../core/steps";
import type { PrintFontSet } from "../../fonts/print-fonts";
import type { PrintWording } from "../../wording/wording";
import { instructionBlockSteps } from "./blocks";
import type { InstructionBlock, WrittenInstructions } from "./types";

const KEPT = 6;

interface Entry {
  readonly key: string;
  readonly fonts: PrintFontSet;
  readonly blocks: InstructionBlock[];
}

/** Most recently used last. */
const entries: Entry[] = [];

/** Everything the blocks are made from except the fonts, which are compared by identity. */
function blockKey(written: WrittenInstructions, wording: PrintWording, width: number): string {
  const words = [wording.sectionIncrease, wording.sectionDecrease, wording.sectionShaping];
  return JSON.stringify([width.toFixed(3), words, written.rows, written.pieces ?? [], written.text]);
}

/**
 * `instructionBlockSteps` through the cache: a hit returns the kept blocks
 * at once (and makes them the most recent), a miss wraps them in steps and
 * keeps them, dropping the oldest beyond six.
 */
export function* cachedInstructionBlockSteps(
  written: WrittenInstructions,
  fonts: PrintFontSet,
  wording: PrintWording,
  width: number,
): Steps<InstructionBlock[]> {
  const key = blockKey(written, wording, width);
  const at = entries.findIndex((e) => e.key === key && e.fonts === fonts);
  if (at >= 0) {
    const [hit] = entries.splice(at, 1);
    entries.push(hit);
    return hit.blocks;
  }
  const blocks = yield* instructionBlockSteps(written, fonts, wording, width);
  entries.push({ key, fonts, blocks });
  if (entries.length > KEPT) entries.shift();
  return blocks;
}
