// One conversion in a fresh process, as a user's first conversion would run:
// load the raw picture, convert it, report the process's peak memory.
// Bundled by the benchmark before it runs. Arguments: raw file, width,
// height, settings as JSON.
import { convertPicture } from "../convert/convert-picture";
import type { ConversionSettings } from "../convert/settings";
import { runSteps } from "../types";
import { readPhoto } from "./photos";

const [raw, width, height, settings] = process.argv.slice(2);
const picture = readPhoto({ name: raw, source: raw, raw, width: Number(width), height: Number(height) });
runSteps(convertPicture(picture, JSON.parse(settings) as ConversionSettings));
console.log(JSON.stringify({ peak: process.resourceUsage().maxRSS }));
