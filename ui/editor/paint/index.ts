// The paint tools' sessions: draw and erase strokes, fill, shapes and pick,
// from a pointer contact or from the keyboard.
export * from "./fill";
export * from "./keyboard";
export * from "./labels";
export * from "./paint-state";
export * from "./pick";
export * from "./session";
export * from "./shapes";
export * from "./strings";
export * from "./stroke-session";
