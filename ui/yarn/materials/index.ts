// The materials of a chart: amounts, stock, what to buy and cost per colour.
export * from "./materials";
export { chartWeight, weightGauge } from "./weight";
