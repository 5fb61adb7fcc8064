// Lets node run modules that import assets the way the bundler does: an
// import ending in "?url" answers the file's own URL.
export async function resolve(specifier, context, next) {
  if (!specifier.endsWith("?url")) return next(specifier, context);
  const resolved = await next(specifier.slice(0, -4), context);
  return { url: `${resolved.url}?url`, shortCircuit: true };
}

export async function load(url, context, next) {
  if (!url.endsWith("?url")) return next(url, context);
  return { format: "module", source: `export default ${JSON.stringify(url.slice(0, -4))};`, shortCircuit: true };
}
