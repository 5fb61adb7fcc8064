export * from "./rle1";
export * from "./live-view";
export * from "./no-stitch/index";
export * from "./filet";
export * from "./color-check";
