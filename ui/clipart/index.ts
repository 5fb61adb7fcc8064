// The built-in clip art: its registry, the drawing table, the credits, and
// the dialog's filtering and silhouettes, and the checks and sanitiser for
// the user's own graphics.
export * from "./registry";
export * from "./drawings";
export * from "./search";
export * from "./convert/converter";
export * from "./import/errors";
export * from "./import/files";
export { isPlainSvg, sanitiseSvg } from "./import/sanitise";
export * from "./image-url";
export * from "./packs/reader";
export * from "./packs/block";
export * from "./packs/logo";
export * from "./packs/library";
