// The font browser's previews: each family's font fetched once per sample
// (the store's preview subset for the sample's script where it has one),
// opened and kept in the 240-preview cache, failures remembered; and the
// preview words stitched in it at the chosen size.
import { PreviewCache, type OutlineFont } from "../../fonts";
import { openOutlineFont } from "../../fonts/parser";
import { previewSubsetName, type WebFontStore } from "../../fonts/stores";
import { defaultTextSpec, offsetGeometry, StampTooBig, textToCells, type CellStamp } from "../../lettering";

const SQUARE = offsetGeometry(1, "none", { col: 0, row: 0 });

/** What a preview is while it loads, once it failed, or once it is opened. */
export type PreviewFont = OutlineFont | "failed" | undefined;

export class BrowserPreviews {
  private readonly cache = new PreviewCache<OutlineFont>();
  private readonly loading = new Map<string, Promise<void>>();

  /**
   * `loaded` hears of every font fetched for a preview (the browser measures
   * it), with the family's id and the bytes.
   */
  constructor(
    private readonly store: WebFontStore,
    private readonly loaded: (familyId: string, bytes: Uint8Array) => void = () => undefined,
  ) {}

  /** The sample a preview is kept under: the preview subset the words ask for, when the store fetches subsets. */
  private sample(words: string): string {
    return this.store.previewFont ? (previewSubsetName(words) ?? "") : "";
  }

  get(familyId: string, words: string): PreviewFont {
    return this.cache.get(familyId, this.sample(words));
  }

  /** Fetches and opens the family's preview font unless it is kept; `done` runs once it is kept (or failed). */
  load(familyId: string, words: string, done: () => void): void {
    const sample = this.sample(words);
    if (this.cache.get(familyId, sample) !== undefined) return done();
    const key = `${familyId}\n${sample}`;
    let running = this.loading.get(key);
    if (!running) {
      const bytes = this.store.previewFont
        ? this.store.previewFont(familyId, words)
        : this.store.preview(familyId, false).then((p) => p.regular);
      running = bytes
        .then((b) => {
          this.cache.set(familyId, sample, openOutlineFont(b, { id: `browser:${familyId}` }));
          this.loaded(familyId, b);
        })
        .catch(() => this.cache.set(familyId, sample, "failed"))
        .finally(() => this.loading.delete(key));
      this.loading.set(key, running);
    }
    void running.then(done);
  }
}

/** The words stitched in the font at `size` rows, on square cells; stitched cells are not 0. Too big gives null. */
export function stitchWords(font: OutlineFont, words: string, size: number): CellStamp | null {
  const settings = defaultTextSpec({ text: words, sizeRows: size, key: 1 });
  try {
    return textToCells({ outline: font }, settings, SQUARE).stamp;
  } catch (error) {
    if (error instanceof StampTooBig) return null;
    throw error;
  }
}
