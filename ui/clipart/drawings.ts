// The drawings' SVG texts by path ("sets/<folder>/<file>.svg"), built into
// the interface. Shown only as pictures (blob or data addresses in an img),
// never put into the page as markup.
const files = import.meta.glob<string>("./sets/*/*.svg", { eager: true, query: "?raw", import: "default" });

// Made on first use, so that a bundle which only reaches this module through
// the folder's index (the start screen's templates) leaves the drawings out.
let table: Map<string, string> | undefined;

function drawings(): Map<string, string> {
  table ??= new Map(Object.entries(files).map(([key, text]) => [key.slice(2), text]));
  return table;
}

/** The SVG text of a path in the table, or undefined. */
export function clipArtSvg(path: string): string | undefined {
  return drawings().get(path);
}

export function clipArtPaths(): string[] {
  return [...drawings().keys()];
}
