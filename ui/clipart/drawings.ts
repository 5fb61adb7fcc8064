// The drawings' SVG texts by path ("sets/<folder>/<file>.svg"), built into
// the interface. Shown only as pictures (blob or data addresses in an img),
// never put into the page as markup.
const files = import.meta.glob<string>("./sets/*/*.svg", { eager: true, query: "?raw", import: "default" });

const table = new Map(Object.entries(files).map(([key, text]) => [key.slice(2), text]));

/** The SVG text of a path in the table, or undefined. */
export function clipArtSvg(path: string): string | undefined {
  return table.get(path);
}

export function clipArtPaths(): string[] {
  return [...table.keys()];
}
