import { letterLabel } from "../../base/letters";
import type { ChartKeyEntry, ChartRead, Quad, RgbaPicture } from "../types";

/** One read of a key entry's label area. */
export interface OcrLabelResult {
  readonly index: number;
  readonly text: string;
  readonly confidence: number;
}

/**
 * Copies of the key entries, each result whose index lies within the list,
 * whose confidence reaches `minConfidence` and whose trimmed text is not
 * empty giving its entry that text as `label` (a later result for the same
 * index wins).
 */
export function applyOcrLabels(
  entries: readonly ChartKeyEntry[],
  results: readonly OcrLabelResult[],
  options: { readonly minConfidence?: number } = {},
): ChartKeyEntry[] {
  const minConfidence = options.minConfidence ?? 0.5;
  const labelled = entries.map((entry) => ({ ...entry }));
  for (const result of results) {
    const text = result.text.trim();
    if (!Number.isInteger(result.index) || result.index < 0 || result.index >= labelled.length) continue;
    if (!(result.confidence >= minConfidence) || text === "") continue;
    labelled[result.index] = { ...labelled[result.index], label: text };
  }
  return labelled;
}

/**
 * A label without the key letter printed before the name ("A Tan", read as
 * "ATan", is "Tan"): the letter goes when a space, a capital or a digit
 * follows it and something is left. "Amber" for the key's "A" stays.
 */
export function withoutKeyLetter(label: string, letter: string): string {
  if (!label.startsWith(letter)) return label;
  const rest = label.slice(letter.length);
  return /^(\s+\S|[\p{Lu}\p{N}])/u.test(rest) ? rest.trim() : label;
}

/**
 * The frame's pixels under a label area: the whole pixels its four points
 * span, cut to the frame; null when nothing of it lies inside.
 */
export function cropLabel(frame: RgbaPicture, quad: Quad): RgbaPicture | null {
  const xs = quad.map((p) => p.x);
  const ys = quad.map((p) => p.y);
  const x0 = Math.max(0, Math.floor(Math.min(...xs)));
  const y0 = Math.max(0, Math.floor(Math.min(...ys)));
  const x1 = Math.min(frame.width, Math.ceil(Math.max(...xs)));
  const y1 = Math.min(frame.height, Math.ceil(Math.max(...ys)));
  if (!(x1 - x0 > 0 && y1 - y0 > 0)) return null;
  const width = x1 - x0;
  const height = y1 - y0;
  const data = new Uint8Array(width * height * 4);
  for (let y = 0; y < height; y++) {
    const from = ((y0 + y) * frame.width + x0) * 4;
    data.set(frame.data.subarray(from, from + width * 4), y * width * 4);
  }
  return { width, height, data };
}

/** A key row of the chart being made, as the label reader sees it. */
export interface KeyLabelRow {
  readonly name: string;
  readonly nameTouched: boolean;
  readonly empty?: boolean;
}

export interface KeyLabelReaderOptions {
  /** Text recognition of one crop (`services.ocr`); null on any failure. */
  readonly ocr: {
    readTextCrop(picture: RgbaPicture): Promise<{ readonly text: string; readonly confidence: number } | null>;
  };
  /** The row at `index` as it is now, when an answer arrives. */
  readonly currentRow: (index: number) => KeyLabelRow | undefined;
  /** Gives the row at `index` the read name; its name stays untouched. */
  readonly setName: (index: number, name: string) => void;
}

export interface KeyLabelReader {
  /** Sends the label of every row not yet sent for this result, all at once. */
  read(result: ChartRead, rows: readonly KeyLabelRow[], frame: RgbaPicture): void;
  /** Later answers are dropped (the screen has gone). */
  dispose(): void;
}

/**
 * Reads the printed labels beside a chart's key squares and names the key
 * rows after them while their names are untouched. Each row is sent at most
 * once per result, so a row whose read failed is tried again only after a
 * new result; answers may come in any order and each one looks its row up
 * when it arrives, so a name typed meanwhile is never overwritten.
 */
export function createKeyLabelReader(options: KeyLabelReaderOptions): KeyLabelReader {
  let sentFor: ChartRead | null = null;
  const sent = new Set<number>();
  let disposed = false;

  const answer = (index: number, entry: ChartKeyEntry, read: { text: string; confidence: number } | null) => {
    if (disposed || !read) return;
    const [labelled] = applyOcrLabels([{ ...entry, label: undefined }], [{ index: 0, ...read }]);
    const row = options.currentRow(index);
    if (labelled.label === undefined || !row || row.nameTouched) return;
    // Key entries come in the key's reading order, lettered A, B, ... as a print letters them.
    options.setName(index, withoutKeyLetter(labelled.label, letterLabel(index)));
  };

  return {
    read(result, rows, frame) {
      if (result !== sentFor) {
        sentFor = result;
        sent.clear();
      }
      rows.forEach((row, index) => {
        if (row.empty || row.nameTouched || sent.has(index)) return;
        const entry = result.key[index];
        if (!entry?.labelQuad) return;
        const crop = cropLabel(frame, entry.labelQuad);
        if (!crop) return;
        sent.add(index);
        void options.ocr.readTextCrop(crop).then(
          (read) => answer(index, entry, read),
          () => undefined,
        );
      });
    },
    dispose() {
      disposed = true;
    },
  };
}
