// Prices and project cost: price keys, the chosen money, typed amounts,
// the chart's hours and what a project costs.
export * from "./currency";
export * from "./keys";
export * from "./hours";
export * from "./project-cost";
export * from "./money-input";
export * from "./price-book";
