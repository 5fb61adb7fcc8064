// Canvas input: the gesture recogniser's vocabulary and public surface.
export * from "./types";
