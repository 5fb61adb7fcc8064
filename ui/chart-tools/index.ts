// The chart tools the editor runs on a chart: the colour check and Tidy rows
// and colors (the enhance planner), with the clients of their worker.
export * from "./color-check";
export * from "./clients";
export * from "./protocol";
export * from "./enhance/settings";
export * from "./enhance/metrics";
export * from "./enhance/review";
export * from "./enhance/place-table";
export * from "./enhance/types";
export { planEnhance } from "./enhance/planner";
export * from "./close-lines/index";
export * from "./shading/index";
export * from "./outline/index";
export * from "./gradient";
