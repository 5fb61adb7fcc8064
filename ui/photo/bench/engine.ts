// The engine as the benchmark times it in process: bundled into one script
// first, as the program ships it, so the figures hold no cost of loading
// modules one by one through a development loader.
export { convertPicture } from "../convert/convert-picture";
export { runSteps } from "../types";
