// The procedural yarn models of the finished look.
export * from "./primitives";
export { HALF, HALF2, LIGHT } from "./shading";
export * from "./mask";
export * from "./colour";
export * from "./model";
export * from "./models/cross";
export * from "./models/crochet-rows";
export * from "./models/tunisian";
export * from "./models/c2c";
export * from "./models/filet";
export * from "./models/granny";
export * from "./models/knit";
export * from "./models/beads";
export * from "./models/weave";
export * from "./edges";
export * from "./looks";
