import { lazy } from "react";

// The new-chart screen and the size sheets, with the size controls and the
// templates under them: one chunk, loaded in idle time after the start
// screen is up (StartScreen), or when one is first shown.
export const loadNewChart = () => import("./new-chart");
export const NewChartScreen = lazy(() => loadNewChart().then((module) => ({ default: module.NewChartScreen })));
export const SizeSheets = lazy(() => loadNewChart().then((module) => ({ default: module.SizeSheets })));
