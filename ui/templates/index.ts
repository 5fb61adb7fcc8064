// Project templates: the record and its checks, chart sizes from template
// sizes, the recipe a blank chart keeps, and the built-in size sheets.
export * from "./template";
export * from "./sizes";
export * from "./builtin";
export * from "./generic";
