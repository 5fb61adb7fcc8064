// Photo-to-chart conversion: pictures, masks and outlines in, chart cells and
// colours out. Pure TypeScript with no DOM, so the same code runs in the
// photo engine worker and on the interface thread.
export * from "./errors";
export * from "./types";
export * from "./color/oklab";
export * from "./picture/check";
export * from "./picture/geometry";
export * from "./picture/tone";
export * from "./picture/analysis";
export * from "./picture/sample";
export * from "./masks/mask";
export * from "./masks/edit-layer";
export * from "./masks/lasso";
export * from "./masks/keep-details";
export * from "./masks/keep-cells";
export * from "./masks/subject";
export * from "./cleanup/edge-settings";
export * from "./cleanup/edge-pass";
export * from "./cleanup/key-passes";
export * from "./cleanup/islands";
export * from "./convert/settings";
export * from "./convert/progress";
export * from "./convert/result";
export * from "./convert/catalog";
export * from "./convert/palette";
export * from "./convert/assign";
export * from "./convert/background";
export * from "./convert/line-color";
export * from "./convert/recommend";
export * from "./convert/convert-picture";
export * from "./art/defaults";
export * from "./art/layout";
export * from "./art/resolve";
export * from "./art/convert-art";
export * from "./project/index";
