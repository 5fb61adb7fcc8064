// Display modes and their toggles and the colour-vision lens: pure rules
// the editor's view commands, canvas and tools share.
export * from "./lens";
export * from "./memory";
export * from "./modes";
export * from "./strings";
