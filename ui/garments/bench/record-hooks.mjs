// Module hooks for the scene painter's bench: the scene painter's modules get
// the recording render package in place of the render package, so that the
// fills of one painting can be written out for the yardstick to replay.
const RECORDER = new URL("../../video/garment/testing/recording-render.ts", import.meta.url).href;
const PAINTER = new URL("../../video/garment/", import.meta.url).href;

export async function resolve(specifier, context, next) {
  const resolved = await next(specifier, context);
  const parent = context.parentURL ?? "";
  const fromPainter = parent.startsWith(PAINTER) && parent !== RECORDER;
  return fromPainter && resolved.url.endsWith("/ui/render/index.ts") ? { url: RECORDER, shortCircuit: true } : resolved;
}
