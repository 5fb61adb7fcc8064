/** The path text of a symbol id in a 100-unit box, or nothing for an id it does not know. */
export interface SymbolProvider {
  getPath(id: string): { readonly d: string; readonly viewBox: number } | null | undefined;
}

/** Something the 2D context can fill; a platform Path2D by default. */
export type DrawablePath = Path2D;
export type PathFactory = (d: string) => DrawablePath | null;

/** Parses path text into a platform path; null without a path object or for text that does not parse. */
export const defaultPathFactory: PathFactory = (d) => {
  if (typeof Path2D === "undefined") return null;
  try {
    return new Path2D(d);
  } catch {
    return null;
  }
};

/** Parsed symbol paths, one parse per id (failures remembered too). */
export class SymbolPathCache {
  private readonly paths = new Map<string, DrawablePath | null>();

  constructor(
    private provider: SymbolProvider | null,
    private readonly pathFactory: PathFactory = defaultPathFactory,
  ) {}

  path(id: string): DrawablePath | null {
    if (this.paths.has(id)) return this.paths.get(id) ?? null;
    const source = id ? this.provider?.getPath(id) : null;
    const path = source ? this.pathFactory(source.d) : null;
    this.paths.set(id, path);
    return path;
  }

  setProvider(provider: SymbolProvider | null): void {
    this.provider = provider;
    this.paths.clear();
  }
}
