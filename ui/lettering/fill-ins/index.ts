export * from "./dates";
export * from "./letters";
export { readTextSettings, renderWords, drawnSize, type FillChart } from "./render";
export * from "./fit";
