// Module hooks for reading the interface's modules on Node: pdf.js's build
// for older engines in place of the page's, and no asset listing (the
// build tool's import.meta.glob) for pdf.js's data files, which reading a
// document's structure and pages does not fetch.
export async function resolve(specifier, context, next) {
  return next(specifier === "pdfjs-dist" ? "pdfjs-dist/legacy/build/pdf.mjs" : specifier, context);
}

export async function load(url, context, next) {
  const loaded = await next(url, context);
  if (!url.endsWith("/ui/pdf/data.ts")) return loaded;
  const source = String(loaded.source).replace(/import\.meta\.glob(<[^>]*>)?\(/g, "(() => ({}))(");
  return { ...loaded, source };
}
