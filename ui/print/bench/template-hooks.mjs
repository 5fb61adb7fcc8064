// Lets node load the size templates, which reach the clip-art library: the
// drawings the bundler lists (import.meta.glob) are none here; the
// templates' preview check needs no drawing.
export async function load(url, context, next) {
  const loaded = await next(url, context);
  if (!url.endsWith("/ui/clipart/drawings.ts")) return loaded;
  return { ...loaded, source: String(loaded.source).replace(/import\.meta\.glob(<[^>]*>)?\(/g, "(() => ({}))(") };
}
