// The leak check's peak memory on one file, in a process of its own so that
// nothing else the bench did is counted: the peak resident size while the
// file is read and checked, less the size before it was read, over the
// file's size. Started by run.ts with the file's path.
import { readFileSync } from "node:fs";
import { checkLeakedCopy } from "../check";

const before = process.memoryUsage().rss;
const file = new Uint8Array(readFileSync(process.argv[2]));
await checkLeakedCopy(file, []);
const peak = process.resourceUsage().maxRSS * 1024;
console.log(((peak - before) / file.length).toFixed(2));
