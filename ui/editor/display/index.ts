// Display modes and their toggles, the colour-vision lens and the gradient
// fill: pure rules the editor's view commands, canvas and tools share.
export * from "./gradient";
export * from "./lens";
export * from "./memory";
export * from "./modes";
export * from "./strings";
