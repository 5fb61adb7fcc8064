// The object library: border patterns, motifs, the built-in items and the
// user's library file.
export * from "./borders";
export * from "./items";
export * from "./library";
export * from "./specs";
