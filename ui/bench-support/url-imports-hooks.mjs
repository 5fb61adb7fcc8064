// The loader hooks of url-imports.mjs.
const SUFFIX = "?url";

export async function resolve(specifier, context, next) {
  if (!specifier.endsWith(SUFFIX)) return next(specifier, context);
  const file = await next(specifier.slice(0, -SUFFIX.length), context);
  return { url: `${file.url}${SUFFIX}`, format: "module", shortCircuit: true };
}

export async function load(url, context, next) {
  if (!url.endsWith(SUFFIX)) return next(url, context);
  return {
    format: "module",
    source: `export default ${JSON.stringify(url.slice(0, -SUFFIX.length))};`,
    shortCircuit: true,
  };
}
