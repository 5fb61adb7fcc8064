// One conversion in a fresh process, as a user's first conversion would run:
// the raw picture is read into shared memory, the band threads start once it
// is there (as the program's band workers start when its engine is given a
// large picture), and the conversion runs with its pixel passes worked out
// ahead by the pool when the engine would use it (only once the threads have
// warmed up, so a first conversion right after the read runs on its own
// thread, as the program's does); then the process's peak memory. Bundled by the
// benchmark before it runs, beside band-thread. Arguments: raw file, width,
// height, settings as JSON.
import { convertPicture } from "../convert/convert-picture";
import type { ConversionSettings } from "../convert/settings";
import { BAND_POOL_MIN_PIXELS, passesAhead } from "../engine/band-pool";
import { runSteps } from "../types";
import { readPhoto } from "./photos";
import { threadPool } from "./threads";

const [raw, width, height, json] = process.argv.slice(2);
const picture = readPhoto({ name: raw, source: raw, raw, width: Number(width), height: Number(height) }, true);
const pool = threadPool(new URL("./band-thread.mjs", import.meta.url));
if (picture.width * picture.height >= BAND_POOL_MIN_PIXELS) pool.start();
const settings = JSON.parse(json) as ConversionSettings;
const passes = await passesAhead(pool, picture, settings, null);
runSteps(convertPicture(picture, settings, passes ? { passes } : {}));
pool.end();
console.log(JSON.stringify({ peak: process.resourceUsage().maxRSS }));
