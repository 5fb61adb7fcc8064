// What a chart is made for and how big it becomes: project kinds, size
// presets, yarn weights, the gauge of a project and the size plan.
export * from "./kinds";
export * from "./sizes";
export * from "./plan";
export * from "./size-field";
export * from "./new-chart";
