// The document core: the chart record, colours, cell areas, document
// commands and edits, and the chart document with its history. Imports
// nothing of the screens.
export * from "./color/index";
export * from "./cells/index";
export * from "./pattern/index";
export * from "./edits/index";
export * from "./features/index";
export * from "./layer-commands/index";
export * from "./commands/index";
export * from "./chart-document/index";
export * from "./lettering/index";
export * from "./restructure/index";
export * from "./selection/index";
export * from "./format/index";
export * from "./archive/index";
export * from "./serializer/index";
export * from "./embroidery/index";
export * from "./chart-files/index";
export * from "./timelapse/index";
