// The memory of a program and every process it started (the web engine's
// processes are its children), read from /proc.
import { readFileSync, readdirSync } from "node:fs";

/** The process and all its descendants. */
export function processTree(root) {
  const parents = new Map();
  for (const name of readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, "utf8");
      parents.set(Number(name), Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]));
    } catch {
      // the process ended meanwhile
    }
  }
  const tree = [root];
  for (let i = 0; i < tree.length; i++) for (const [pid, parent] of parents) if (parent === tree[i]) tree.push(pid);
  return tree;
}

/**
 * One figure of /proc/<pid>/status for each process of the tree, in bytes, by
 * process name: "VmRSS" for resident memory now, "VmHWM" for its peak so far.
 */
export function memoryOf(root, field = "VmRSS") {
  const pattern = new RegExp(`${field}:\\s+(\\d+) kB`);
  const out = [];
  for (const pid of processTree(root)) {
    try {
      const status = readFileSync(`/proc/${pid}/status`, "utf8");
      out.push({ pid, name: /Name:\s+(\S+)/.exec(status)[1], rss: Number(pattern.exec(status)?.[1] ?? 0) * 1024 });
    } catch {
      // the process ended meanwhile
    }
  }
  return out;
}

/** Processor time the process and all its descendants have used so far, in seconds. */
export function cpuSecondsOf(root) {
  let ticks = 0;
  for (const pid of processTree(root)) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      // utime and stime, the 14th and 15th fields of the line
      ticks += Number(fields[11]) + Number(fields[12]);
    } catch {
      // the process ended meanwhile
    }
  }
  return ticks / CLOCK_TICKS;
}

/** /proc counts processor time in clock ticks of 1/100 s on Linux. */
const CLOCK_TICKS = 100;

/**
 * Waits until the process tree has used less than `busy` seconds of
 * processor time over `quietMs` (the program has worked off its input and
 * its timers), polling every half second; throws after `timeoutMs`.
 */
export async function untilQuiet(root, { quietMs = 3_000, busy = 0.1, timeoutMs = 300_000 } = {}) {
  const step = 500;
  const readings = [cpuSecondsOf(root)];
  const window = Math.ceil(quietMs / step);
  for (let waited = 0; waited < timeoutMs; waited += step) {
    await new Promise((done) => setTimeout(done, step));
    readings.push(cpuSecondsOf(root));
    if (readings.length > window && readings[readings.length - 1] - readings[readings.length - 1 - window] < busy)
      return;
  }
  throw new Error(`the program was still busy after ${timeoutMs / 1000} s`);
}
