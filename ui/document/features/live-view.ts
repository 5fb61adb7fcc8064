/**
 * Live views of decoded feature records. While a chart is open a readable
 * record lives decoded, and its entry in `extensions` is a view whose
 * enumerable fields compute the stored form when read. So every copy of the
 * chart (JSON, structured clone, worker messages) carries the stored form,
 * and every reader inside the open document gets the same decoded object.
 */
export class LiveViews<T extends object> {
  /** Held weakly: dropping the chart frees both the view and its object. */
  private readonly decodedByView = new WeakMap<object, T>();

  /** A view whose fields are computed from `decoded` on every read. */
  create(decoded: T, fields: Readonly<Record<string, () => unknown>>): object {
    const view = {};
    for (const [name, get] of Object.entries(fields)) {
      Object.defineProperty(view, name, { get, enumerable: true });
    }
    this.decodedByView.set(view, decoded);
    return view;
  }

  /** The decoded object behind a view made here, if `value` is one. */
  decoded(value: unknown): T | undefined {
    return value && typeof value === "object" ? this.decodedByView.get(value) : undefined;
  }
}
