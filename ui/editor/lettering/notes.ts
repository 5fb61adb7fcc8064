// What the Text panel says about the chosen font at the chosen size, in
// plain words and in a fixed order, with the one-tap fixes it offers.
import { builtinFont, checkTextSize, isOutlineFontId, type StitchAlphabet } from "../../fonts";
import { builtinAlphabet, type TextSpec } from "../../lettering";

export const TINY_SANS = "vq.tiny-sans";
export const SAMPLER_BLOCK = "vq.sampler-block";

/** What the notes read of the chart, the font and the open draft. */
export interface NoteFacts {
  readonly spec: Pick<TextSpec, "alphabetId" | "sizeRows" | "quarterTurns">;
  readonly name: string;
  readonly alphabet?: StitchAlphabet;
  /** Outline fonts: the readable minimum and the pixel grid's cap cells. */
  readonly minRows: number | null;
  readonly capCells: number | null;
  /** The draft's letters are the font's own squares. */
  readonly exact: boolean;
  readonly staggered: boolean;
  readonly squareCells: boolean;
  /** The alphabet is one the user drew (not one of the program's own). */
  readonly userAlphabet: boolean;
  readonly missing: readonly string[];
}

export interface NoteAction {
  readonly labelKey: string;
  readonly vars: Readonly<Record<string, string | number>>;
  readonly change: Partial<TextSpec>;
}

export interface TextNote {
  readonly key: string;
  readonly vars: Readonly<Record<string, string | number>>;
  readonly actions: readonly NoteAction[];
}

const note = (key: string, vars: TextNote["vars"] = {}, actions: readonly NoteAction[] = []): TextNote => ({
  key,
  vars,
  actions,
});

/** The stitch alphabet to try below a font's readable size: Tiny Sans up to 6 rows, else Sampler Block. */
export function smallSizeSuggestion(size: number): { readonly id: string; readonly name: string } {
  const id = size <= 6 ? TINY_SANS : SAMPLER_BLOCK;
  return { id, name: builtinAlphabet(id)?.name ?? id };
}

const LOWERCASE = "abcdefghijklmnopqrstuvwxyz";
const PRINTABLE = Array.from({ length: 95 }, (_, i) => String.fromCharCode(32 + i)).filter((c) => c !== " ");

/** The warnings and notes under the size, in the panel's order. */
export function textNotes(f: NoteFacts): TextNote[] {
  const out: TextNote[] = [];
  const size = f.spec.sizeRows;
  const outline = isOutlineFontId(f.spec.alphabetId) && !f.alphabet;
  if (outline) {
    const check = checkTextSize(size, f.minRows, f.capCells);
    if (check.kind === "too small") {
      const s = smallSizeSuggestion(size);
      out.push(
        note("text.warn.small", { name: f.name, min: check.minimum, size, suggestion: s.name }, [
          { labelKey: "text.warn.use", vars: { name: s.name }, change: { alphabetId: s.id } },
        ]),
      );
    } else if (check.kind === "in between" && !f.exact && f.capCells) {
      const g = f.capCells;
      const sizes = [check.below, check.above].filter((v): v is number => v !== null && v >= g);
      out.push(
        note(
          "text.warn.grid",
          { name: f.name, a: g, b: 2 * g, c: 3 * g, size },
          sizes.map((v) => ({ labelKey: "text.warn.useSize", vars: { size: v }, change: { sizeRows: v } })),
        ),
      );
    }
  }
  if (f.alphabet && f.staggered) out.push(note("text.warn.stagger", { name: f.name }));
  if (!f.squareCells) out.push(f.alphabet ? note("text.warn.notSquare", { name: f.name }) : note("text.warn.shaped"));
  const capitals = f.alphabet
    ? ![...LOWERCASE].some((c) => c in f.alphabet!.glyphs)
    : builtinFont(f.spec.alphabetId)?.capitalsOnly === true;
  if (capitals) out.push(note("text.warn.capitals"));
  if (f.alphabet && f.userAlphabet) {
    const drawn = PRINTABLE.filter((c) => c in f.alphabet!.glyphs).length;
    if (drawn < PRINTABLE.length) {
      out.push(note("text.warn.drawn", { rows: f.alphabet.height, drawn, total: PRINTABLE.length }));
    }
  }
  if (f.missing.length > 0) {
    const chars = f.missing.join(" ");
    out.push(
      f.alphabet
        ? note("text.warn.missingAlphabet", { chars })
        : note("text.warn.missingOutline", { name: f.name, chars }),
    );
  }
  return out;
}

/** The hint under the size. */
export function sizeHint(f: NoteFacts): TextNote {
  const size = f.spec.sizeRows;
  if (f.spec.quarterTurns % 2 === 1) return note("text.hint.turned", { size });
  if (f.alphabet) {
    const h = f.alphabet.height;
    return note("text.hint.alphabet", { name: f.name, a: h, b: 2 * h, c: 3 * h });
  }
  if (f.minRows !== null) return note("text.hint.outline", { name: f.name, min: f.minRows });
  return note("text.hint.capitals");
}

/** The edges stepper: value / 10 stored, 0 to 10. */
export const EDGES_STEPS = { min: 0, max: 10 } as const;

/** The next quarter turn: one more, round the four. */
export const nextQuarterTurn = (quarterTurns: number): number => (quarterTurns + 1) % 4;
