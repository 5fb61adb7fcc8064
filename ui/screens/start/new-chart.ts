// What lazy-views.ts loads.
export { NewChartScreen } from "./NewChartScreen";
export { SizeSheets } from "./SizeSheets";
