// What turns a photo conversion into a chart: the photo import command, the
// palette built from converted colours, and the names the system gives
// colours by itself.
export * from "./color-names";
export * from "./palette";
export * from "./command";
export * from "./source-photo";
