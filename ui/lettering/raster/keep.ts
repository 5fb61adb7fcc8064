// What drawing outline text keeps from one drawing to the next, so that a
// letter typed redraws only the letters near it. Every piece is exact:
// a group of letters far enough from the others is coloured, counted and
// closed the same alone as among them, so the kept pieces add up to what
// drawing everything afresh gives.
import type { OutlineFont } from "../../fonts";

/** Kept entries of one kind; past the limit the older half goes. */
class Kept<V> {
  private now = new Map<string, V>();
  private before = new Map<string, V>();

  constructor(private readonly limit: number) {}

  get(key: string): V | undefined {
    const hit = this.now.get(key);
    if (hit !== undefined) return hit;
    const old = this.before.get(key);
    if (old !== undefined) this.set(key, old);
    return old;
  }

  set(key: string, value: V): void {
    if (this.now.size >= this.limit) {
      this.before = this.now;
      this.now = new Map();
    }
    this.now.set(key, value);
  }
}

/**
 * The kept work of outline lettering: the last layouts, coverage counts
 * of letter groups, shape counts of picture pieces at each threshold and
 * the shape counts of letter groups' reference pictures. One per text
 * being edited; drawing without one does everything afresh.
 */
export class LetteringKeep {
  readonly coverage = new Kept<Uint8Array>(1024);
  readonly shapes = new Kept<Map<number, { readonly components: number; readonly holes: number }>>(2048);
  readonly references = new Kept<{ readonly components: number; readonly holes: number }>(1024);
  private layouts: { readonly font: OutlineFont; readonly key: string; readonly layout: unknown }[] = [];

  /** The layout of the text with the options, laid out again only when they changed (the last two are kept). */
  layout<L>(font: OutlineFont, text: string, options: object, cellW: number, lay: () => L): L {
    const key = JSON.stringify([text, options, cellW]);
    const hit = this.layouts.find((l) => l.font === font && l.key === key);
    if (hit) return hit.layout as L;
    const layout = lay();
    this.layouts = [{ font, key, layout }, ...this.layouts.slice(0, 1)];
    return layout;
  }
}
